// SPDX-License-Identifier: Apache-2.0
// The printer's model before the first write, for printer-settings-cli and
// the program's silent modes on emulated queues: a queue whose make and
// model is another model's writes nothing and names both models; a raw
// queue is served with the model its printer reports.

#include "tests/integration/EmulatedQueue.h"

#include <gtest/gtest.h>

namespace {

using ModelCli = TEmulatedQueuesTest;

// A queue made with another model's PPD (or a raw queue) for the model.
QString StartQueue(TEmulatedQueues &queues, const char *tag, const char *model, const char *variable,
                   const char *value)
{
    qputenv(variable, value);
    const QString queue = queues.Start(QLatin1String(tag), QLatin1String(model));
    qunsetenv(variable);
    return queue;
}

bool AnyWrite(const QStringList &received)
{
    for (const QString &transfer : received)
        if (transfer.contains(QStringLiteral("1B 1D 1E 05 01")))   // the enter frame of a write
            return true;
    return false;
}

TEST_F(ModelCli, QueueOfAnotherModelWritesNothingAndNamesBothModels)
{
    const QString queue = StartQueue(m_Queues, "wrongppd", "IJ-700", "PS_QUEUE_MODEL", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // RV-218 base item 4 is the print speed; on an IJ-700 those bytes set its cutter.
    const TProgramRun set = m_Queues.RunTool(QStringLiteral("printer-settings-cli"), {"set", queue, "4", "1"});
    ASSERT_TRUE(set.Finished);
    EXPECT_NE(set.ExitCode, 0);
    EXPECT_TRUE(set.StandardError.contains(QStringLiteral("is the model IJ-700"))
                && set.StandardError.contains(QStringLiteral("for the RV-218"))
                && set.StandardError.contains(QStringLiteral("Nothing was written")))
        << qPrintable(set.StandardError);
    EXPECT_FALSE(AnyWrite(m_Queues.Received(queue)));

    const TProgramRun counters = m_Queues.RunTool(QStringLiteral("printer-settings-cli"), {"counters", queue});
    EXPECT_NE(counters.ExitCode, 0);
    EXPECT_TRUE(counters.StandardError.contains(QStringLiteral("Nothing was written"))) << qPrintable(counters.StandardError);

    // The program's silent export says the same and ends unsuccessfully (the
    // offer of the IJ-700's settings is declined where nobody can answer).
    const TProgramRun run = m_Queues.RunProgram({queue, "101"});
    ASSERT_TRUE(run.Finished);
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.StandardError.contains(QStringLiteral("is the model IJ-700"))) << qPrintable(run.StandardError);
    EXPECT_FALSE(AnyWrite(m_Queues.Received(queue)));
}

TEST_F(ModelCli, RawQueueIsServedWithThePrintersOwnModel)
{
    const QString queue = StartQueue(m_Queues, "rawq", "IJ-700", "PS_QUEUE_DRIVER", "raw");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun counters = m_Queues.RunTool(QStringLiteral("printer-settings-cli"), {"counters", queue});
    ASSERT_TRUE(counters.Finished);
    EXPECT_EQ(counters.ExitCode, 0) << qPrintable(counters.StandardError);
    const TProgramRun run = m_Queues.RunProgram({queue, "101"});
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_FALSE(m_Queues.ReadWorkFile(queue).isEmpty());
}

} // namespace
