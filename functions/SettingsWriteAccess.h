// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a settings write from outside a window (printer-settings-cli's set
// and restore) checks and holds before the first byte, as the dialogs do:
// the spooler knows the printer, it is on line, its port status is not
// busy (1F), no print job waits in its queue (unless forced), and the
// per-printer lock, held until the write is over.

#include "platform/PrinterLock.h"

#include <QString>

enum class TWriteAccess {
    Granted,
    NotReady,      // not known, off line or busy: Refusal says which
    JobsQueued,    // a print job waits; only a forced write goes on
    InUse          // another process holds the printer: Refusal names it
};

struct TWriteAccessResult
{
    TWriteAccess Access = TWriteAccess::Granted;
    QString Refusal;   // the reason, for the user
};

namespace SettingsWriteAccess {

// Checks the printer and takes `lock` exclusively for `action` (the
// lock's action code: "restore", "set"; the lock adds origin, program,
// user and process id). `allowQueuedJobs`: a waiting print job does not refuse.
TWriteAccessResult Acquire(const QString &printerName, const QString &action, bool allowQueuedJobs,
                           TPrinterLock &lock);

} // namespace SettingsWriteAccess
