// SPDX-License-Identifier: Apache-2.0
#pragma once

// One advisory lock per printer, named by its port (the device URI), taken
// by every write and every maintenance action of any process: the windows,
// printer-settings-cli, a restore, the CUPS command filter. A second writer
// is refused at once and told who holds the printer; nothing is queued.
//
// The lock is flock() on a file in the user's private runtime folder, so
// the kernel frees it however the holder ends. Within one process the lock
// is counted: a function that takes it while its caller already holds it
// for the same port goes on (a dialog holds it across a whole guide while
// the function layer takes it for each step).

#include <QString>

class TPrinterLock
{
public:
    TPrinterLock() = default;
    ~TPrinterLock();
    TPrinterLock(const TPrinterLock &) = delete;
    TPrinterLock &operator=(const TPrinterLock &) = delete;

    // Takes the lock of the printer on `port` for `action` (a few words
    // saying what this process does, kept in the lock file for a refused
    // second writer). False when another process holds it: `holder` then
    // describes that process ("printer-settings-cli restore, pid 4711"),
    // or says that the lock file could not be used.
    bool Acquire(const QString &port, const QString &action, QString &holder);
    void Release();
    bool IsHeld() const { return !m_strPort.isEmpty(); }

    // The text for a refused writer: "The printer is in use by HOLDER;
    // nothing was sent." in plain English for logs and the CLI.
    static QString RefusalText(const QString &holder);

private:
    QString m_strPort;
};

// The lock file of `port` (for tests and diagnostics): in the private base,
// folder "printer-locks", one file per port name.
QString PrinterLockPath(const QString &port);
