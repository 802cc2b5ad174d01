// SPDX-License-Identifier: Apache-2.0
#include "functions/MaintenanceWait.h"

#include "platform/Clock.h"
#include "platform/Trace.h"

#include <QThread>

namespace {

// Waits for a running printer action by polling, and reports how the wait ended. TimesOf gives the
// opening delays and the status byte that means "still running"; MaintenanceWait loops over
// passes, drives the progress object and fills a TWaitResult; WaitSucceeded later turns that
// result into a yes or no. Both sleeping and time measurement go through Clock, so the two stay
// consistent.
constexpr uint32_t kPassMs = 1000;

struct TWaitTimes
{
    uint32_t nBeforeWindowMs;
    uint32_t nBeforePassesMs;
    unsigned char byRunningStatus;
};

TWaitTimes TimesOf(TWaitKind kind)
{
    switch (kind) {
    case TWaitKind::Cleaning: return {1000, 4000, PortStatus::Cleaning};
    case TWaitKind::HeadChange: return {0, 2000, PortStatus::HeadChange};
    case TWaitKind::BoxChange: return {0, 2000, PortStatus::BoxChange};
    }
    // Reached only for a value outside the enumeration; with 0 as the running status, just a zero
    // or busy byte keeps such a wait going.
    return {0, 2000, 0};
}

} // namespace

bool WaitSucceeded(const TWaitResult &wait)
{
    if (wait.bStatusLost || wait.bStopped)
        return false;
    // With no status ever read, having been neither stopped nor lost is enough. If the passes run
    // out while the printer still reports its action, the last status is not Ready and the wait
    // counts as failed.
    return !wait.bStatusRead || wait.byLastStatus == PortStatus::Ready;
}

TWaitResult MaintenanceWait(TWaitKind kind, const QString &portName, bool bUSBPort,
                            IPortStatusReader &status, IWaitProgress &progress)
{
    const TWaitTimes times = TimesOf(kind);
    TWaitResult result;
    // The waiting window is up over every sleep, the opening one included.
    progress.Begin();
    if (times.nBeforeWindowMs)
        Clock::Sleep(times.nBeforeWindowMs);
    // Taken after the first sleep, so that one is not in the seconds shown: a cleaning sleeps 1000
    // ms, then 4000 ms, and its first pass reports about 4 seconds.
    const uint64_t started = Clock::TickCount();
    Clock::Sleep(times.nBeforePassesMs);
    while (result.nPasses < kMaintenanceWaitPasses) {
        ++result.nPasses;
        QThread::yieldCurrentThread();
        progress.Pass(int((Clock::TickCount() - started) / 1000), result.bStatusRead,
                      result.byLastStatus);
        // Asked after Pass, which may just have processed the user's request, and before the
        // sleep, so that a stop does not cost another second.
        if (progress.StopRequested()) {
            result.bStopped = true;
            PS_TRACE("maintenance wait: stopped by the user");
            break;
        }
        Clock::Sleep(kPassMs);
        if (!bUSBPort)
            continue;
        result.bStatusRead = status.ReadStatus(portName, result.byLastStatus);
        if (!result.bStatusRead) {
            result.bStatusLost = true;
            PS_TRACE("maintenance wait: the status of %s can no longer be read", qUtf8Printable(portName));
            break;
        }
        // A printer still at work (its action, or busy on the way back to
        // ready) is waited for; any other state ends the wait.
        if (result.byLastStatus != times.byRunningStatus && result.byLastStatus != PortStatus::Busy)
            break;
    }
    PS_TRACE("maintenance wait: %d passes, last status %02X", result.nPasses,
             unsigned(result.byLastStatus));
    // Every way out of the loop is a break, so Begin is always matched by this End.
    progress.End();
    return result;
}
