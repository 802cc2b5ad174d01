// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli against emulated printer queues whose printer
// answers oddly: junk before its replies, replies to other commands, late
// replies that outlive the run that asked for them.

#include "tests/integration/EmulatedQueue.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class ExchangeCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }
};

} // namespace

// Junk before each reply, or a whole reply to another command before it:
// every command prints its own values.
TEST_F(ExchangeCli, JunkAndForeignRepliesAreNeverValues)
{
    for (const char *fault : {"garbage", "foreign"}) {
        SCOPED_TRACE(fault);
        const QString queue = m_Queues.Start(QString("odd-%1").arg(fault), "IJ-930",
                                             {"--fault", fault, "--ink-black", "80", "--ink-red", "35"});
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const TProgramRun set = Cli({"dry-time", queue, "--set", "1"});
        EXPECT_EQ(set.ExitCode, 0) << qPrintable(set.StandardError);
        EXPECT_EQ(set.StandardOutput, "dry-time=1\n");
        const TProgramRun counters = Cli({"counters", queue});
        EXPECT_EQ(counters.ExitCode, 0) << qPrintable(counters.StandardError);
        EXPECT_EQ(counters.StandardOutput,
                  "black-ink=80%\nred-ink=35%\nblack-pages=0\nred-pages=0\ntotal-pages=0\n");
        const TProgramRun clock = Cli({"clock", queue});
        EXPECT_EQ(clock.ExitCode, 0) << qPrintable(clock.StandardError);
        const QDateTime printer =
            QDateTime::fromString(clock.StandardOutput.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_LE(std::abs(printer.secsTo(QDateTime::currentDateTime())), 5) << qPrintable(clock.StandardOutput);
        const TProgramRun get = Cli({"get", queue, "0"});
        EXPECT_EQ(get.ExitCode, 0) << qPrintable(get.StandardError);
        EXPECT_TRUE(get.StandardOutput.startsWith("value=")) << qPrintable(get.StandardOutput);
        m_Queues.Stop(queue);
    }
}

// A reply that came after one run gave up waits in the printer; the next
// run, another process, reads it away and never prints it as its value.
TEST_F(ExchangeCli, LateReplyOfOneRunIsNotTheNextRunsValue)
{
    const QString queue = m_Queues.Start("late", "IJ-700", {"--fault", "delay=3300"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun dry = Cli({"dry-time", queue});
    EXPECT_EQ(dry.ExitCode, 1);
    EXPECT_TRUE(dry.StandardOutput.isEmpty()) << qPrintable(dry.StandardOutput);
    QThread::msleep(1000);   // the late dry-time reply is in the printer now
    const TProgramRun clock = Cli({"clock", queue});
    EXPECT_EQ(clock.ExitCode, 1) << qPrintable(clock.StandardOutput);
    EXPECT_TRUE(clock.StandardOutput.isEmpty()) << qPrintable(clock.StandardOutput);
}
