// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// Sleeps and tick counts go through the clock so tests can run long waits
// instantly (FakeClock advances time on Sleep without waiting).
class IClock
{
public:
    virtual ~IClock() = default;
    virtual uint64_t TickCount() = 0;          // milliseconds, monotonic
    virtual void Sleep(uint32_t milliseconds) = 0;
};

namespace Clock {
IClock &Current();
void SetClock(IClock *clock);   // nullptr restores the system clock; not owned
inline uint64_t TickCount() { return Current().TickCount(); }
inline void Sleep(uint32_t ms) { Current().Sleep(ms); }
} // namespace Clock
