// SPDX-License-Identifier: Apache-2.0
#pragma once

// One advisory lock per printer for the whole machine, named by its port
// (the device URI): every process that talks to the printer takes it,
// whatever its user, session or environment — the windows,
// printer-settings-cli, a restore, the CUPS command filter. Writes and
// maintenance actions hold it exclusively until the printer is left as
// found; reads hold it shared. A second writer is refused at once and told
// who holds the printer; nothing is queued.
//
// The lock is flock() on a file in a folder every user can lock in
// (PrinterLockFolder), so the kernel frees it however the holder ends. The
// file says who holds it (action, origin, program, user, process id) so
// that a refused process can name the holder. Within one process the lock
// is counted: a function that takes it while its caller already holds it
// for the same port goes on (a dialog holds it across a whole guide while
// the function layer takes it for each step).

#include <QString>

enum class TLockMode { Shared, Exclusive };

// Where the actions of this process come from, for the holder's
// description; set once at start-up.
enum class TLockOrigin { Unknown, Window, CommandLine, CupsFilter };
void SetPrinterLockOrigin(TLockOrigin origin);
TLockOrigin PrinterLockOrigin();

// Who holds a printer, as its lock file says.
struct TLockHolder
{
    QString Action;     // a code word: "clean", "head-change", "set", "read", ...
    TLockOrigin Origin = TLockOrigin::Unknown;
    QString Program;
    QString User;
    long Pid = 0;
    bool Exclusive = true;
    QString Problem;    // set when the lock itself could not be used (English, for traces)
};

class TPrinterLock
{
public:
    // How long Acquire waits by default for another holder to let go: a
    // short exchange of another process ends within it; a long action
    // (a cleaning, a restore) does not, and the caller is refused.
    static constexpr int kDefaultWaitMs = 1500;

    TPrinterLock() = default;
    ~TPrinterLock();
    TPrinterLock(const TPrinterLock &) = delete;
    TPrinterLock &operator=(const TPrinterLock &) = delete;

    // Takes the lock of the printer on `port` for `action` (a code word
    // kept in the lock file for a refused second process). False when
    // another process holds it in a conflicting mode after `waitMs`:
    // `holder` then describes that process, or carries the Problem that
    // kept the lock file from being used.
    bool Acquire(const QString &port, const QString &action, TLockHolder &holder,
                 TLockMode mode = TLockMode::Exclusive, int waitMs = kDefaultWaitMs);
    void Release();
    bool IsHeld() const { return !m_strPort.isEmpty(); }

private:
    QString m_strPort;
};

// Whether this process holds the lock of `port` (in any mode).
bool HoldsPrinterLock(const QString &port);

// The holder in plain English, for traces and logs:
// "clean from the command line (printer-settings-cli, user alice, pid 4711)".
QString DescribeLockHolder(const TLockHolder &holder);

// The folder of the lock files: PRINTER_SETTINGS_LOCK_DIR when set, else
// /run/lock/printer-settings (the package creates it; a missing one is
// created sticky and open to all users when the parent allows). A folder
// that cannot be used that way falls back to the user's private base
// (locks then hold only among this user's processes; traced).
QString PrinterLockFolder();

// The lock file of `port` (for tests and diagnostics).
QString PrinterLockPath(const QString &port);
