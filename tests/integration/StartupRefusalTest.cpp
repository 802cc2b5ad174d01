// SPDX-License-Identifier: Apache-2.0
// Start-up against a real CUPS queue: a queue with a held job refuses every
// run mode with the print-queue message and talks to no printer.

#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

class StartupRefusal : public TEmulatedQueuesTest
{
protected:
    // Queues a job that stays held, so the queue has one active job.
    static bool HoldJob(const QString &queue)
    {
        QProcess lp;
        lp.start("lp", {"-d", queue, "-H", "hold", "-o", "raw", "-"});
        if (!lp.waitForStarted())
            return false;
        lp.write("held job\f");
        lp.closeWriteChannel();
        return lp.waitForFinished(10000) && lp.exitCode() == 0;
    }

    static void CancelJobs(const QString &queue)
    {
        QProcess::execute("cancel", {"-a", queue});
    }
};

TEST_F(StartupRefusal, HeldJobRefusesWithPrintQueueMessageAndNoExchange)
{
    const QString queue = m_Queues.Start("held", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    ASSERT_TRUE(HoldJob(queue));

    for (const QString mode : {"101", "102"}) {
        const TProgramRun run = m_Queues.RunProgram({queue, mode});
        ASSERT_TRUE(run.Finished);
        EXPECT_TRUE(run.StandardError.contains(g_GlobalString.mPrintQueue))
            << qPrintable(run.StandardError);
        EXPECT_NE(run.ExitCode, 0) << qPrintable(mode);   // the silent job was not done
    }
    EXPECT_TRUE(m_Queues.ReadWorkFile(queue).isEmpty());       // no export written
    EXPECT_EQ(m_Queues.CountReceived(queue, "1B 1D 1E 05 03"), 0);   // no page read sent
    CancelJobs(queue);

    const TProgramRun run = m_Queues.RunProgram({queue, "101"});   // job gone: export works
    ASSERT_TRUE(run.Finished);
    EXPECT_FALSE(run.StandardError.contains(g_GlobalString.mPrintQueue));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(m_Queues.ReadWorkFile(queue).isEmpty());
}

} // namespace
