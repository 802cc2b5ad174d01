// SPDX-License-Identifier: Apache-2.0
// Ink maintenance from the shell against emulated IJ-700 queues on the
// private CUPS server, the emulator's log as the witness: cleaning with its
// wait and record, the nozzle-check job through the queue, and the
// refusals that send nothing.

#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs the maintenance commands as separate processes and holds their messages against the
// emulated printer's log and the cleaning record. Later steps build on earlier ones: a record is
// read after the cleaning that raised it, and the log of a queue grows with each command. Where a
// refusal is expected, the log must stay empty.
class MaintenanceCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }

    // Options given by a caller replace the default, so the two-second cleaning time is then gone
    // unless it is passed again. The check inside is an EXPECT because the ASSERT macros cannot be
    // used in a function that returns a value; it does not stop the test, so callers must test the
    // name themselves.
    QString StartPrinter(const QString &tag, const QStringList &options = {"--clean-seconds", "2"})
    {
        const QString queue = m_Queues.Start(tag, "IJ-700", options);
        EXPECT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        return queue;
    }
};

TEST_F(MaintenanceCli, CleanWaitsForThePrinterAndRaisesTheCounter)
{
    const QString queue = StartPrinter("clean");
    ASSERT_FALSE(queue.isEmpty());
    const TProgramRun run = Cli({"clean", queue});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(run.StandardOutput.trimmed(), QStringLiteral("Clean Finish."));
    // Progress goes to standard error, which leaves only the result on standard output for
    // scripts.
    EXPECT_TRUE(run.StandardError.contains("waiting: 4 s")) << qPrintable(run.StandardError);
    // The whole log is compared, so any further logged transfer would fail. It must be read before
    // the deep cleaning below adds its own.
    EXPECT_EQ(m_Queues.Received(queue), QStringList{"1B 1D 1E 10 01 1B 1D 1F"});

    // The first record was made before the cleaning, the counter raised after.
    const TProgramRun record = Cli({"timedata", queue});
    EXPECT_EQ(record.ExitCode, 0);
    EXPECT_EQ(record.StandardOutput.trimmed(), QStringLiteral("2017/08/09 10:10:33 1"));

    const TProgramRun deep = Cli({"clean", queue, "--deep"});
    EXPECT_EQ(deep.ExitCode, 0);
    EXPECT_EQ(deep.StandardOutput.trimmed(), QStringLiteral("Deep Clean Finish."));
    const QString after = Cli({"timedata", queue}).StandardOutput.trimmed();
    // The deep cleaning adds 2 to the counter: 1 after the first cleaning, 3 now. The leading
    // space keeps a number such as 13 from matching.
    EXPECT_TRUE(after.endsWith(" 3")) << qPrintable(after);
    // The first 19 characters are the date and time; unlike the first cleaning, this one must have
    // changed them.
    EXPECT_NE(after.left(19), QStringLiteral("2017/08/09 10:10:33"));
    EXPECT_EQ(m_Queues.Received(queue).last(), QStringLiteral("1B 1D 1E 10 02 1B 1D 1F"));
}

// Every maintenance and function command that reports can report as one
// JSON document, for scripts and the Ansible modules.
TEST_F(MaintenanceCli, CommandsReportAsJson)
{
    const QString queue = StartPrinter("json");
    ASSERT_FALSE(queue.isEmpty());
    // Runs one command and returns its parsed document. A failed run or broken JSON gives an empty
    // object, so the checks on its values fail too instead of ending the test here.
    const auto json = [&](const QStringList &arguments) {
        const TProgramRun run = Cli(arguments);
        EXPECT_EQ(run.ExitCode, 0) << qPrintable(arguments.join(' ')) << qPrintable(run.StandardError);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(run.StandardOutput.toUtf8(), &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(run.StandardOutput);
        EXPECT_EQ(object.value("queue").toString(), queue);
        return object;
    };
    const QJsonObject clean = json({"clean", queue, "--json"});
    EXPECT_EQ(clean.value("action").toString(), "cleaning");
    EXPECT_EQ(clean.value("result").toString(), "done");
    EXPECT_EQ(clean.value("messages").toArray(), QJsonArray({"Clean Finish."}));

    // Depends on the cleaning just above, which raised the counter to 1.
    const QJsonObject record = json({"timedata", queue, "--json"});
    EXPECT_EQ(record.value("time").toString(), "2017-08-09T10:10:33");
    EXPECT_EQ(record.value("counter").toInt(-1), 1);

    const QJsonObject clock = json({"clock", queue, "--json"});
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                    .match(clock.value("clock").toString())
                    .hasMatch())
        << qPrintable(clock.value("clock").toString());
    // The default is the opposite of the expected value, so a missing key fails too.
    EXPECT_FALSE(clock.value("set").toBool(true));

    const QJsonObject dry = json({"dry-time", queue, "--set", "1.5", "--json"});
    EXPECT_EQ(dry.value("dry_time").toDouble(), 1.5);
    EXPECT_TRUE(dry.value("set").toBool());
}

TEST_F(MaintenanceCli, BusyAndNoInkBoxRefuseWithNothingSent)
{
    for (const char *fault : {"busy", "no-ink-box"}) {
        const QString queue = StartPrinter(QStringLiteral("refuse"), {"--fault", fault});
        ASSERT_FALSE(queue.isEmpty());
        const TProgramRun run = Cli({"clean", queue, "--bearing"});
        EXPECT_EQ(run.ExitCode, 1) << fault;
        // Any fault other than "busy" is expected to give the ink box message; a new entry in the
        // list needs its own text here.
        const QString expected = QString::fromLatin1(fault) == QLatin1String("busy")
                                     ? g_GlobalString.WaitingForPrinterWork
                                     : g_GlobalString.mNoInkBox;
        EXPECT_TRUE(run.StandardError.contains(expected)) << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardOutput.isEmpty());
        EXPECT_EQ(m_Queues.Received(queue), QStringList()) << fault;
        m_Queues.Stop(queue);
    }
}

TEST_F(MaintenanceCli, QueuedJobRefusesWithThePrintQueueMessage)
{
    const QString queue = StartPrinter("queued");
    ASSERT_FALSE(queue.isEmpty());
    QProcess lp;
    // The hold keeps the job waiting in the queue, so the queue is not empty while the printer has
    // received nothing.
    lp.start("lp", {"-d", queue, "-H", "hold", "-o", "raw", "-"});
    ASSERT_TRUE(lp.waitForStarted());
    lp.write("held job\f");
    // lp reads the job from standard input up to its end; without this it would go on waiting and
    // the check below would time out.
    lp.closeWriteChannel();
    ASSERT_TRUE(lp.waitForFinished(10000));
    const TProgramRun run = Cli({"clean", queue});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.StandardError.contains(g_GlobalString.mPrintQueue)) << qPrintable(run.StandardError);
    // Neither the held job nor a cleaning command may have reached the printer.
    EXPECT_EQ(m_Queues.Received(queue), QStringList());
    QProcess::execute("cancel", {"-a", queue});
}

// The raw job reaches the printer through the CUPS queue; then the pattern
// command and a lone form feed.
TEST_F(MaintenanceCli, NozzleCheckPrintsOurPatternThroughTheQueue)
{
    UseServerPrinters();
    // A skip raised inside the helper leaves only the helper, so the test has to return by itself.
    if (IsSkipped())
        return;
    const QString queue = StartPrinter("nozzle");
    ASSERT_FALSE(queue.isEmpty());
    const TProgramRun run = Cli({"nozzle-check", queue});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    const QStringList received = m_Queues.Received(queue);
    // At least one transfer of the job and the two commands after it; the indexes below rely on
    // this.
    ASSERT_GE(received.size(), 3) << qPrintable(received.join('\n'));
    // The job may arrive in several pieces. Everything but the last two transfers is joined, for
    // example the first three of five, so the split does not matter to the comparison.
    const QString job = received.mid(0, received.size() - 2).join(' ');
    // Reset, then the title of our pattern.
    EXPECT_TRUE(job.startsWith("1B 40 4E 4F 5A 5A 4C 45 20 43 48 45 43 4B 20 4B 31 41 31"));
    EXPECT_EQ(received.at(received.size() - 2), QStringLiteral("1B 1D 1E 10 09 81 1B 1D 1F"));
    EXPECT_EQ(received.last(), QStringLiteral("0C"));
}

} // namespace
