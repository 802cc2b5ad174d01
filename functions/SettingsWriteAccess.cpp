// SPDX-License-Identifier: Apache-2.0
#include "functions/SettingsWriteAccess.h"

#include "functions/LockTexts.h"
#include "functions/PortStatusReader.h"
#include "functions/PrinterReadiness.h"

namespace SettingsWriteAccess {

TWriteAccessResult Acquire(const QString &printerName, const QString &action, bool allowQueuedJobs,
                           TPrinterLock &lock)
{
    TUSBStatusReader status;
    TReadinessChecks checks = ReadinessChecks::Write;
    checks.bQueuedJobs = !allowQueuedJobs;
    const TPrinterReadiness ready = CheckPrinterReady(printerName, status, checks);
    TWriteAccessResult result;
    if (!ready.Ready()) {
        result.Access = ready.eResult == TReadiness::JobsQueued ? TWriteAccess::JobsQueued : TWriteAccess::NotReady;
        result.Refusal = ReadinessMessage(ready.eResult).simplified();
        return result;
    }
    TLockHolder holder;
    if (!lock.Acquire(ready.PortName, action, holder)) {
        result.Access = TWriteAccess::InUse;
        result.Refusal = LockTexts::Refusal(holder);
    }
    return result;
}

} // namespace SettingsWriteAccess
