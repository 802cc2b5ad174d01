// SPDX-License-Identifier: Apache-2.0
// The 901-pass maintenance wait on the fake clock: it ends when the status
// leaves the running code or cannot be read, and runs every pass where no
// status exists.

#include "tests/functions/MaintenanceTestSupport.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

const QString kUsbPort = QStringLiteral("vusb://Quillory/IJ-700?serial=1");

TEST(MaintenanceWait, CleaningEndsWhenTheStatusLeaves2AAfterTwentySeconds)
{
    TFakeClockScope clock;
    TTimedStatus status(0x2A, 20, 0x18);
    TRecordingUser user;
    const TWaitResult r = MaintenanceWait(TWaitKind::Cleaning, kUsbPort, true, status, user);
    // 1 s before the window, 4 s before the passes, then one pass a second.
    EXPECT_EQ(r.nPasses, 15);
    EXPECT_TRUE(r.bStatusRead);
    EXPECT_EQ(r.byLastStatus, 0x18);
    EXPECT_EQ(user.WaitsBegun, 1);
    EXPECT_EQ(user.WaitsEnded, 1);
    // The window counts the seconds since it appeared.
    ASSERT_EQ(user.Seconds.size(), 15);
    EXPECT_EQ(user.Seconds.first(), 4);
    EXPECT_EQ(user.Seconds.last(), 18);
}

TEST(MaintenanceWait, ChangeEndsOnItsOwnCodeOnly)
{
    TFakeClockScope clock;
    // A cleaning status (2A) does not keep a head-change wait (2C) going.
    TTimedStatus status(0x2A, 60, 0x18);
    TRecordingUser user;
    EXPECT_EQ(MaintenanceWait(TWaitKind::HeadChange, kUsbPort, true, status, user).nPasses, 1);

    TTimedStatus box(0x2E, 30, 0x39);
    const TWaitResult r = MaintenanceWait(TWaitKind::BoxChange, kUsbPort, true, box, user);
    EXPECT_EQ(r.nPasses, 28);   // 2 s before the passes
    EXPECT_EQ(r.byLastStatus, 0x39);
}

TEST(MaintenanceWait, NonUsbPortRunsAllPassesWithoutReading)
{
    TFakeClockScope clock;
    TTimedStatus status(0x2A, 1, 0x18);
    TRecordingUser user;
    const TWaitResult r = MaintenanceWait(TWaitKind::Cleaning, "socket://10.0.0.9", false, status, user);
    EXPECT_EQ(r.nPasses, kMaintenanceWaitPasses);
    EXPECT_EQ(status.Reads, 0);
    // About a quarter of an hour, measured on the injected clock.
    EXPECT_EQ(clock.clock().TotalSlept(), 1000u + 4000u + 901u * 1000u);
    EXPECT_EQ(user.Seconds.last(), 4 + 900);
}

TEST(MaintenanceWait, EndsAtOnceWhenTheStatusCannotBeRead)
{
    TFakeClockScope clock;
    TTimedStatus status(0x2C, 600, 0x18);
    status.Readable = false;
    TRecordingUser user;
    const TWaitResult r = MaintenanceWait(TWaitKind::HeadChange, kUsbPort, true, status, user);
    EXPECT_EQ(r.nPasses, 1);
    EXPECT_FALSE(r.bStatusRead);
    EXPECT_TRUE(r.bStatusLost);
}

TEST(MaintenanceWait, EndsAfter901PassesWhenTheStatusNeverChanges)
{
    TFakeClockScope clock;
    TTimedStatus status(0x2A, 100000, 0x18);
    TRecordingUser user;
    const TWaitResult r = MaintenanceWait(TWaitKind::Cleaning, kUsbPort, true, status, user);
    EXPECT_EQ(r.nPasses, kMaintenanceWaitPasses);
    EXPECT_EQ(r.byLastStatus, 0x2A);
    EXPECT_EQ(user.WaitsEnded, 1);
}

} // namespace
