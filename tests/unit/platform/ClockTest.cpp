// SPDX-License-Identifier: Apache-2.0
#include "platform/Clock.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the real clock and the fake one through the same Clock functions. The real one must wait
// at least as long as asked, while the fake moves only when told to. TFakeClockScope makes the
// fake current and puts the earlier clock back when it ends.
TEST(SystemClock, SleepPassesAtLeastTheTimeAsked)
{
    const uint64_t before = Clock::TickCount();
    Clock::Sleep(5);
    const uint64_t after = Clock::TickCount();
    EXPECT_GE(after - before, 5u);
    EXPECT_GE(Clock::TickCount(), after);
}

TEST(FakeClock, LongWaitsRunInstantlyAndTimeMovesOnlyBySleeping)
{
    IClock *system = &Clock::Current();
    {
        TFakeClockScope scope(5000);
        ASSERT_EQ(&Clock::Current(), &scope.clock());
        EXPECT_EQ(Clock::TickCount(), 5000u);
        EXPECT_EQ(Clock::TickCount(), 5000u);

        Clock::Sleep(15 * 60 * 1000);
        Clock::Sleep(8000);
        // In milliseconds: 5000 + 900000 + 8000 = 913000.
        EXPECT_EQ(Clock::TickCount(), 5000u + 15 * 60 * 1000 + 8000);
        EXPECT_EQ(scope.clock().SleepCount(), 2u);
        EXPECT_EQ(scope.clock().TotalSlept(), 15u * 60 * 1000 + 8000);

        scope.clock().Advance(50);
        EXPECT_EQ(Clock::TickCount(), 5000u + 15 * 60 * 1000 + 8050);
        // Advance moves the time without counting as a sleep.
        EXPECT_EQ(scope.clock().SleepCount(), 2u);
    }
    EXPECT_EQ(&Clock::Current(), system);
}

TEST(FakeClock, HookSeesEveryNewTime)
{
    TFakeClock clock(0);
    std::vector<uint64_t> seen;
    clock.SetOnAdvance([&seen](uint64_t now) { seen.push_back(now); });
    clock.Sleep(1000);
    clock.Sleep(1000);
    clock.Advance(500);
    // The hook receives the new time, not the step, and Advance calls it just as Sleep does.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1000, 2000, 2500}));
}

} // namespace
