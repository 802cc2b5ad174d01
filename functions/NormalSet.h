// SPDX-License-Identifier: Apache-2.0
#pragma once

// Normal set: the menu item's own SetInstruction sent to the printer as it
// is, and on a USB printer the answer shown as hex bytes. Unlike the other
// functions it does not use the driver data channel: the command goes to
// the current port as a file (stand-alone mode), to a USB printer through
// the port library, or to the spooler as a raw job.
//
// On USB the command is sent once and its own reply is read afterwards
// (the reply stays in the printer until it is read), so a setting command
// is never obeyed twice.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TSchemeOptions2;

namespace NormalSet {

enum class TOutcome {
    PortWritten,     // stand-alone mode: written to the current port
    PortFailed,
    NotFound,        // printer missing or off-line: nothing sent
    SpoolerSent,     // not a USB printer: sent as a raw job, cannot be confirmed
    SpoolerFailed,
    UsbFailed,       // the USB write failed
    UsbSentOnly,     // alignment item: sent, never read back
    Replied,         // reply read (or not needed: AffirmReadDisable)
    NoReply,         // sent, but no reply came
};

struct TResult
{
    TOutcome Outcome = TOutcome::NotFound;
    QString ReplyText;   // for Replied: the bytes shown, "HH " each
};

// The reply bytes an item asks to see: RuleTitle entry 0 is the first
// byte, entry 1 the count. A missing or non-numeric first entry counts as
// 0, a missing or non-numeric count as "to the end"; the range is cut to
// the bytes received, so nothing past the reply is ever shown.
QString ReplyText(const QByteArray &reply, const TSettingItem &item);

// One press of the set button. `page` is the current page code (100: the
// stand-alone mode writes to `currentPort`).
TResult Run(TSchemeOptions2 &scheme, const QString &printerName, uint8_t page,
            const QString &currentPort, const TSettingItem &item);

// The message for an outcome other than Replied; `error` tells its icon.
QString OutcomeText(TOutcome outcome, bool &error);

} // namespace NormalSet
