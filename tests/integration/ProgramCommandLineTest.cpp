// SPDX-License-Identifier: Apache-2.0
// printer-settings' command line as users and scripts meet it: --help and
// --version with no display and with one that does not answer, --opt=value
// and "--", wrong options, and the silent modes on a stale display, against
// emulated printer queues on the private CUPS server.

#include "tests/integration/EmulatedQueue.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

namespace {

// No X server listens at display 97531.
const QString kStaleDisplay = QStringLiteral(":97531");

// Runs the built program as a process of its own, so the tests judge what a script would see: exit
// code, standard output and standard error. The inherited m_Queues supplies the queues, the
// environment and the log of what a printer received.
class ProgramCommandLine : public TEmulatedQueuesTest
{
protected:
    // printer-settings with the queues' environment and `display`
    // (empty: none) as DISPLAY.
    TProgramRun Run(const QStringList &arguments, const QString &display = QString()) const
    {
        QProcessEnvironment env = m_Queues.ProgramEnvironment();
        // Nothing is inserted for an empty display, so that case relies on ProgramEnvironment()
        // carrying no DISPLAY itself.
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(testsupport::binPath(QStringLiteral("printer-settings")), arguments);
        TProgramRun run;
        // waitForFinished() also returns false when the program could not be started, so Finished
        // is false for a hang and for a missing binary alike.
        run.Finished = program.waitForFinished(60000);
        if (!run.Finished) {
            // Ends a hung program and collects it, so that what it wrote up to then can still be
            // read below.
            program.kill();
            program.waitForFinished(5000);
        }
        // exitCode() means nothing after a crash or a kill; -1 equals none of the codes 0, 1 and 2
        // expected here. A program that never started still shows NormalExit and code 0, so
        // Finished has to be checked too.
        run.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.StandardOutput = QString::fromUtf8(program.readAllStandardOutput());
        run.StandardError = QString::fromUtf8(program.readAllStandardError());
        return run;
    }
};

} // namespace

TEST_F(ProgramCommandLine, HelpAndVersionNeedNoDisplay)
{
    for (const QString &display : {QString(), kStaleDisplay}) {
        SCOPED_TRACE(qPrintable(display));
        for (const QString &help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const TProgramRun run = Run({help}, display);
            ASSERT_TRUE(run.Finished);
            EXPECT_EQ(run.ExitCode, 0);
            // A complaint of the window system about the display would show up here.
            EXPECT_TRUE(run.StandardError.isEmpty()) << qPrintable(run.StandardError);
            for (const char *shown : {"--version", "--mode <MODE>", "--item <INDEX>", "QUEUE 101"})
                EXPECT_TRUE(run.StandardOutput.contains(QLatin1String(shown))) << shown;
        }
        const TProgramRun version = Run({QStringLiteral("--version")}, display);
        EXPECT_EQ(version.ExitCode, 0);
        // Compared whole, with the line end: a new version number has to be entered here and in
        // the queue's version test below.
        EXPECT_EQ(version.StandardOutput, QStringLiteral("printer-settings 0.1.0\n"));
    }
}

TEST_F(ProgramCommandLine, VersionOfAQueueNamesItsScheme)
{
    const QString queue = m_Queues.Start("version", "RV-218");
    // Start() returns the queue's name, empty on failure; without this stop the run below would be
    // handed an empty name.
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = Run({QStringLiteral("--version"), queue}, kStaleDisplay);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    const QStringList lines = run.StandardOutput.split('\n');
    // Two lines that each end in a newline split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3) << qPrintable(run.StandardOutput);
    EXPECT_EQ(lines.at(0), QStringLiteral("printer-settings 0.1.0"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("scheme ")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("/3/RV-218_Settings.Dat: version ")));
    // "version " has 8 characters, so text must follow it: found at index 40, the line needs at
    // least 49 characters.
    EXPECT_GT(lines.at(1).size(), lines.at(1).indexOf(QStringLiteral("version ")) + 8);

    // The command line is well formed and only the queue is missing, hence status 1 and not the 2
    // of a wrong option.
    const TProgramRun unknown = Run({QStringLiteral("--version"), QStringLiteral("no-such-queue")});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_TRUE(unknown.StandardError.contains(QStringLiteral("no scheme found for the queue no-such-queue")));
}

TEST_F(ProgramCommandLine, WrongOptionsAreRefusedWithStatusTwo)
{
    // In turn: an unknown option, --mode without its value, the mode given both as an option and
    // by position, and --item with no queue.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("q"), QStringLiteral("--mode")},
          QStringList{QStringLiteral("--mode=101"), QStringLiteral("q"), QStringLiteral("101")},
          QStringList{QStringLiteral("--item=3")}}) {
        SCOPED_TRACE(qPrintable(arguments.join(' ')));
        const TProgramRun run = Run(arguments);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.StandardError.startsWith(QStringLiteral("printer-settings: ")));
        EXPECT_TRUE(run.StandardError.contains(QStringLiteral("printer-settings --help")));
    }
}

// The export by position, by --mode=101, and after "--" all write the
// same file and print its path, also where DISPLAY names a display that is
// gone (the window system would abort the program).
TEST_F(ProgramCommandLine, ExportPrintsThePathItWroteAlsoOnAStaleDisplay)
{
    const QString queue = m_Queues.Start("cmdline", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // Joined without a separator, so WorkFolder() has to end with one.
    const QString exportFile = m_Queues.WorkFolder() + queue;
    for (const QStringList &arguments :
         {QStringList{queue, QStringLiteral("101")}, QStringList{QStringLiteral("--mode=101"), queue},
          QStringList{QStringLiteral("--"), queue, QStringLiteral("101")}}) {
        for (const QString &display : {QString(), kStaleDisplay}) {
            SCOPED_TRACE(qPrintable(arguments.join(' ') + " DISPLAY=" + display));
            // Six runs share this file; without the removal, the later ones would pass on what the
            // first one left.
            QFile::remove(exportFile);
            const TProgramRun run = Run(arguments, display);
            ASSERT_TRUE(run.Finished);
            EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
            EXPECT_EQ(run.StandardOutput, exportFile + '\n');
            EXPECT_TRUE(QFileInfo::exists(exportFile));
            EXPECT_TRUE(run.StandardError.isEmpty()) << qPrintable(run.StandardError);
        }
    }
}

TEST_F(ProgramCommandLine, WindowsOnAStaleDisplayEndWithAMessage)
{
    const QString queue = m_Queues.Start("stale", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    for (const QStringList &arguments : {QStringList{queue}, QStringList{queue, QStringLiteral("1"), QStringLiteral("4")},
                                         QStringList{}}) {
        SCOPED_TRACE(qPrintable(arguments.join(' ')));
        const TProgramRun run = Run(arguments, kStaleDisplay);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 1);
        // The whole text is compared, so a further line from the window system would fail the
        // test.
        EXPECT_EQ(run.StandardError,
                  QStringLiteral("printer-settings: the display (DISPLAY=%1) does not answer; run modes "
                                 "101 and 102 work without one.\n").arg(kStaleDisplay));
        // The program must give up before it sends the printer anything, reads included.
        EXPECT_TRUE(m_Queues.Received(queue).isEmpty());
    }
}

// A queue whose name starts with "-" is reached after "--".
TEST_F(ProgramCommandLine, QueueStartingWithADashAfterTheEndOfOptions)
{
    // Without "--" the name is parsed as options: status 2, against 1 below for a queue that does
    // not exist.
    const TProgramRun refused = Run({QStringLiteral("-dash"), QStringLiteral("101")});
    EXPECT_EQ(refused.ExitCode, 2);
    const TProgramRun run = Run({QStringLiteral("--"), QStringLiteral("-dash"), QStringLiteral("101")});
    ASSERT_TRUE(run.Finished);
    // No such queue: the export is not written, and nothing was taken as an option.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.StandardOutput.isEmpty());
    EXPECT_FALSE(run.StandardError.contains(QStringLiteral("Unknown option")));
}
