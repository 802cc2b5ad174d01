// SPDX-License-Identifier: Apache-2.0
// "printer-settings-cli group" against an emulated RV-218: each item of the
// sub-group with the value the printer holds and the title the group
// dialog preselects; refusals of sub-groups that have no page.

#include "tests/integration/EmulatedQueue.h"

#include <gtest/gtest.h>

namespace {

// Runs the group command on an emulated queue and checks its tab-separated rows: item number, item
// name, the value held by the printer and the title that belongs to it. The helper puts the word
// "group" in front, so tests pass only the queue and the sub-group. Refusals are told apart by
// exit code and message.
class GroupCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Group(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"),
                                QStringList{QStringLiteral("group")} + arguments);
    }
};

} // namespace

TEST_F(GroupCli, PrintsTheItemsWithTheirPreselectedValues)
{
    const QString queue = m_Queues.Start("group", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    TProgramRun run = Group({queue, "1"});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(run.StandardOutput, QStringLiteral("0\tBaud rate\t3\t9600\n"
                                                 "1\tParity\t0\tNone\n"
                                                 "2\tData bits\t1\t8 bits\n"
                                                 "3\tStop bits\t0\t1 bit\n"
                                                 "4\tHandshake\t0\tDTR/DSR\n"));
    // Counted before the next run on this queue, so it shows that a single run asks with this
    // frame just once for all five rows.
    EXPECT_EQ(m_Queues.CountReceived(queue, QStringLiteral("1B 1D 1E 05 03 05 40 41 42 43 44 1B 1D 1F")), 1);

    // Sub-group 64: the copy mode 7 is the first entry, "Auto".
    run = Group({queue, "64"});
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    // The third column is the value itself, not the position of the title: 7 is printed although
    // "Auto" comes first in the list. The tabs and the line end keep a longer value or title from
    // matching.
    EXPECT_TRUE(run.StandardOutput.contains(QStringLiteral("2\tCopy mode\t7\tAuto\n")))
        << qPrintable(run.StandardOutput);
}

TEST_F(GroupCli, RefusesSubGroupsWithoutAPage)
{
    const QString queue = m_Queues.Start("nogroup", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    struct Case { const char *subGroup; int exitCode; const char *message; };
    // 64 is accepted above, so 65 tests the upper edge. A number out of range and a word that is
    // no number both end with 2; sub-group 3 is within the range but empty, and ends with 1.
    const Case cases[] = {{"65", 2, "SubGroup out of index: 65"},
                          {"abc", 2, "usage:"},
                          {"3", 1, "sub-group 3 has no items"}};
    for (const Case &c : cases) {
        const TProgramRun run = Group({queue, c.subGroup});
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.subGroup;
        EXPECT_TRUE(run.StandardError.contains(QString::fromLatin1(c.message)))
            << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardOutput.isEmpty());
    }
}
