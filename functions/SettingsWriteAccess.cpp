// SPDX-License-Identifier: Apache-2.0
#include "functions/SettingsWriteAccess.h"

#include "functions/LockTexts.h"
#include "functions/PortStatusReader.h"
#include "functions/PrinterReadiness.h"

namespace SettingsWriteAccess {

TWriteAccessResult Acquire(const QString &printerName, const QString &action, bool allowQueuedJobs,
                           TPrinterLock &lock)
{
    TWriteAccessResult result;
    // The lock comes before the printer's state is asked: a second program
    // is told who holds the printer, not what the printer does for them. A
    // printer whose port is not found takes no lock; the checks say why.
    QString port;
    if (PrinterCheck::PortOnLine(printerName, port)) {
        TLockHolder holder;
        if (!lock.Acquire(port, action, holder)) {
            result.Access = TWriteAccess::InUse;
            result.Refusal = LockTexts::Refusal(holder);
            return result;
        }
    }
    TUSBStatusReader status;
    TReadinessChecks checks = ReadinessChecks::Write;
    checks.bQueuedJobs = !allowQueuedJobs;
    const TPrinterReadiness ready = CheckPrinterReady(printerName, status, checks);
    if (!ready.Ready()) {
        lock.Release();
        result.Access = ready.eResult == TReadiness::JobsQueued ? TWriteAccess::JobsQueued : TWriteAccess::NotReady;
        result.Refusal = ReadinessMessage(ready.eResult).simplified();
        return result;
    }
    if (!lock.IsHeld()) {
        // Found by the checks although not by the first port query.
        TLockHolder holder;
        if (!lock.Acquire(ready.PortName, action, holder)) {
            result.Access = TWriteAccess::InUse;
            result.Refusal = LockTexts::Refusal(holder);
        }
    }
    return result;
}

} // namespace SettingsWriteAccess
