// SPDX-License-Identifier: Apache-2.0
// The function commands of printer-settings-cli (counters, clock, dry-time)
// against emulated ink-jet printers behind the private CUPS server.

#include "tests/integration/EmulatedQueue.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs the settings tool as a separate process and checks three things: its exit code, what it
// printed, and the bytes the emulated printer logged. A test starts a queue first, with ink levels
// or a fault as options, and stops at once if the returned name is empty. The log of a queue adds
// up over the runs made on it, so a count of frames covers every command sent so far.
class FunctionsCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }
};

} // namespace

TEST_F(FunctionsCli, CountersPrintEveryFigureOfTheModel)
{
    struct Case { const char *model; const char *lines; };
    const Case cases[] = {
        // K1A1 with red ink: red ink, but no red box page count
        {"IJ-700", "black-ink=80%\nred-ink=35%\nblack-pages=0\ntotal-pages=0\n"},
        // K3E1 with red ink: both red figures
        {"IJ-930", "black-ink=80%\nred-ink=35%\nblack-pages=0\nred-pages=0\ntotal-pages=0\n"},
        // K1B2, black only
        {"IJ-520", "black-ink=80%\nblack-pages=0\ntotal-pages=0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        // The red level is passed for the black-only IJ-520 too, so its missing red line comes
        // from the model and not from a missing option.
        const QString queue = m_Queues.Start("counters", c.model, {"--ink-black", "80", "--ink-red", "35"});
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const TProgramRun run = Cli({"counters", queue});
        EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
        // The whole text is compared, so an extra figure or another order of lines fails as well.
        EXPECT_EQ(run.StandardOutput, QString::fromLatin1(c.lines));
        m_Queues.Stop(queue);
    }
}

TEST_F(FunctionsCli, CountersAsJson)
{
    const QString queue = m_Queues.Start("json", "IJ-700", {"--ink-black", "80", "--ink-red", "35"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = Cli({"counters", queue, "--json"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    const QJsonObject object = QJsonDocument::fromJson(run.StandardOutput.toUtf8()).object();
    EXPECT_EQ(object.value("black-ink").toInt(), 80);
    EXPECT_EQ(object.value("red-ink").toInt(), 35);
    // The default of -1 makes a missing key fail; a plain toInt() would turn it into the expected
    // 0.
    EXPECT_EQ(object.value("total-pages").toInt(-1), 0);
    // A figure the model lacks must be absent, not reported as 0.
    EXPECT_FALSE(object.contains("red-pages"));
}

TEST_F(FunctionsCli, ClockSetNowThenReadIsTheLocalTime)
{
    const QString queue = m_Queues.Start("clock", "IJ-700");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun set = Cli({"clock", queue, "--set-now"});
    ASSERT_EQ(set.ExitCode, 0) << qPrintable(set.StandardError);
    const TProgramRun read = Cli({"clock", queue});
    ASSERT_EQ(read.ExitCode, 0) << qPrintable(read.StandardError);
    const QDateTime printer =
        QDateTime::fromString(read.StandardOutput.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // This has to come before the comparison: secsTo() returns 0 for an invalid date, so
    // unreadable output would pass as an exact match.
    ASSERT_TRUE(printer.isValid()) << qPrintable(read.StandardOutput);
    // The text carries no zone and is parsed as local time. Five seconds leave room for the two
    // runs of the tool.
    EXPECT_LE(std::abs(printer.secsTo(QDateTime::currentDateTime())), 5);
    // The count spans both runs, the setting and the reading one.
    EXPECT_EQ(m_Queues.CountReceived(queue, "1B 1D 1E 12 0E 1B 1D 1F"), 2);
}

TEST_F(FunctionsCli, DryTimeSetAndRead)
{
    const QString queue = m_Queues.Start("dry", "IJ-700");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun set = Cli({"dry-time", queue, "--set", "1.5"});
    ASSERT_EQ(set.ExitCode, 0) << qPrintable(set.StandardError);
    EXPECT_EQ(set.StandardOutput, "dry-time=1.5\n");
    EXPECT_EQ(m_Queues.CountReceived(queue, "1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"), 1);
    // A value the tool does not accept ends with 2, unlike the 1 of a busy or unknown printer.
    const TProgramRun wrong = Cli({"dry-time", queue, "--set", "3"});
    EXPECT_EQ(wrong.ExitCode, 2);
    // Counted after both runs: one frame in total, so the refused run did not add a second.
    EXPECT_EQ(m_Queues.CountReceived(queue, "1B 1D 1E 12 09 1B 1D 1F"), 1);
}

TEST_F(FunctionsCli, BusyPrinterIsRefusedWithNothingSent)
{
    const QString queue = m_Queues.Start("busy", "IJ-700", {"--fault", "busy"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    for (const QStringList &arguments : {QStringList{"counters", queue}, QStringList{"clock", queue, "--set-now"},
                                         QStringList{"dry-time", queue, "--set", "2"}}) {
        const TProgramRun run = Cli(arguments);
        EXPECT_EQ(run.ExitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.StandardError.contains("Printer is working, please wait.")) << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardOutput.isEmpty());
    }
    // Checked once after the loop, so it covers the reading command and both setting ones.
    EXPECT_TRUE(m_Queues.Received(queue).isEmpty());
}

TEST_F(FunctionsCli, UnknownPrinterFails)
{
    const TProgramRun run = Cli({"clock", "no-such-printer-here"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_FALSE(run.StandardError.isEmpty());
}
