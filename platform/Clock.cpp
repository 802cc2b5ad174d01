// SPDX-License-Identifier: Apache-2.0
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Supplies ticks and sleeps from a replaceable clock: Current() returns the one given to
// SetClock(), or the steady system clock when there is none.
class TSystemClock : public IClock
{
public:
    uint64_t TickCount() override
    {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }

    void Sleep(uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

TSystemClock g_SystemClock;
std::atomic<IClock *> g_Clock{nullptr};

} // namespace

namespace Clock {

IClock &Current()
{
    // Loaded once, so a SetClock(nullptr) from another thread cannot come between the test and the
    // dereference.
    IClock *replaced = g_Clock.load();
    return replaced ? *replaced : g_SystemClock;
}

void SetClock(IClock *clock) { g_Clock.store(clock); }

} // namespace Clock
