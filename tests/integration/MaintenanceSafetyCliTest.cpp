// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli maintenance when things go wrong: a printer that
// vanishes during the wait, a second action from another process, a model
// without the function, a missing driver folder. Each ends with a message,
// a non-zero exit, nothing sent that should not be and no cleaning
// recorded that did not happen.

#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"
#include "functions/FunctionTexts.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

class MaintenanceSafetyCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }

    // Starts the command and returns once the printer received `hex`.
    bool StartUntilReceived(QProcess &process, const QStringList &arguments, const QString &queue,
                            const QString &hex)
    {
        process.setProcessEnvironment(m_Queues.ProgramEnvironment());
        process.start(testsupport::binPath("printer-settings-cli"), arguments);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (m_Queues.Received(queue).contains(hex))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static TProgramRun Finish(QProcess &process)
    {
        TProgramRun run;
        run.Finished = process.waitForFinished(60000);
        run.ExitCode = process.exitCode();
        run.StandardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.StandardError = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }
};

const QString kClean = QStringLiteral("1B 1D 1E 10 01 1B 1D 1F");

} // namespace

// The printer is unplugged while the cleaning runs: no "Clean Finish.", no
// cleaning counted, exit 3 (the cleaning was sent: the printer changed).
TEST_F(MaintenanceSafetyCli, PrinterUnpluggedDuringTheWaitIsNoSuccess)
{
    const QString queue = m_Queues.Start("unplug", "IJ-700", {"--clean-seconds", "60"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    QProcess clean;
    ASSERT_TRUE(StartUntilReceived(clean, {"clean", queue}, queue, kClean));
    QThread::msleep(6000);   // past the wait's opening pauses (1 s + 4 s)
    ASSERT_TRUE(m_Queues.Unplug(queue));
    const TProgramRun run = Finish(clean);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 3) << qPrintable(run.StandardOutput);
    EXPECT_FALSE(run.StandardOutput.contains(g_GlobalString.CleanFinish)) << qPrintable(run.StandardOutput);
    EXPECT_TRUE(run.StandardError.contains(FunctionTexts::StatusLost())) << qPrintable(run.StandardError);
    const TProgramRun record = Cli({"timedata", queue});
    EXPECT_EQ(record.StandardOutput.trimmed(), QStringLiteral("2017/08/09 10:10:33 0"));
}

// Ctrl-C (or SIGTERM) during the wait: the command ends with a message and
// exit 130 (128 + SIGINT), and the cleaning it did not see end is not recorded.
TEST_F(MaintenanceSafetyCli, InterruptDuringTheWaitEndsWithAMessage)
{
    const QString queue = m_Queues.Start("interrupt", "IJ-700", {"--clean-seconds", "60"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    QProcess clean;
    ASSERT_TRUE(StartUntilReceived(clean, {"clean", queue}, queue, kClean));
    QThread::msleep(6000);   // past the wait's opening pauses
    ASSERT_EQ(::kill(pid_t(clean.processId()), SIGINT), 0);
    const TProgramRun run = Finish(clean);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 130);
    EXPECT_TRUE(run.StandardError.contains(FunctionTexts::CleaningWaitStopped())) << qPrintable(run.StandardError);
    EXPECT_FALSE(run.StandardOutput.contains(g_GlobalString.CleanFinish));
    EXPECT_EQ(Cli({"timedata", queue}).StandardOutput.trimmed(), QStringLiteral("2017/08/09 10:10:33 0"));
}

// A second cleaning from another process while the first one waits is
// refused with the holder's name, sends nothing, and the counter counts
// the first cleaning once.
TEST_F(MaintenanceSafetyCli, SecondActionFromAnotherProcessIsRefused)
{
    const QString queue = m_Queues.Start("lock", "IJ-700", {"--clean-seconds", "8"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    QProcess first;
    ASSERT_TRUE(StartUntilReceived(first, {"clean", queue}, queue, kClean));
    for (const QStringList &arguments : {QStringList{"clean", queue}, QStringList{"clean", queue, "--bearing"}}) {
        const TProgramRun second = Cli(arguments);
        EXPECT_EQ(second.ExitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(second.StandardError.contains(
            QStringLiteral("The printer is in use: a head cleaning started from the command line (user ")))
            << qPrintable(second.StandardError);
        EXPECT_TRUE(second.StandardError.contains(QStringLiteral("process %1)").arg(first.processId())))
            << qPrintable(second.StandardError);
    }
    const TProgramRun run = Finish(first);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(m_Queues.Received(queue), QStringList{kClean});
    const TProgramRun record = Cli({"timedata", queue});
    EXPECT_EQ(record.StandardOutput.trimmed(), QStringLiteral("2017/08/09 10:10:33 1"));
}

// The lock is the machine's, not a session's: writers without a runtime
// folder (cron, sudo) and, when the test may switch users, of another user
// are refused while a cleaning runs, told who holds the printer, and send
// nothing.
TEST_F(MaintenanceSafetyCli, WritersOfOtherSessionsAndUsersAreRefusedNamingTheHolder)
{
    QTemporaryDir shared(QStringLiteral("/tmp/ps-lock-test-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther);
    const QByteArray previous = qgetenv("PRINTER_SETTINGS_LOCK_DIR");
    qputenv("PRINTER_SETTINGS_LOCK_DIR", QFile::encodeName(shared.path() + QStringLiteral("/printer-settings")));
    const QString queue = m_Queues.Start("users", "IJ-700", {"--clean-seconds", "12"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    m_Queues.OpenToAllUsers();
    QProcess first;
    ASSERT_TRUE(StartUntilReceived(first, {"clean", queue}, queue, kClean));

    struct TOther { const char *Name; QStringList Prefix; };
    QList<TOther> others = {{"no runtime folder", {}}};
    if (::geteuid() == 0 && QFile::exists(QStringLiteral("/usr/bin/setpriv")))
        others.append({"user nobody", {"--reuid=65534", "--regid=65534", "--clear-groups"}});
    for (const TOther &other : others) {
        for (const QStringList &arguments : {QStringList{"clean", queue, "--deep"}, QStringList{"set", queue, "0", "1"}}) {
            QProcess program;
            QProcessEnvironment env = m_Queues.ProgramEnvironment();
            env.remove("XDG_RUNTIME_DIR");
            env.insert("HOME", shared.path());
            program.setProcessEnvironment(env);
            if (other.Prefix.isEmpty())
                program.start(testsupport::binPath("printer-settings-cli"), arguments);
            else
                program.start(QStringLiteral("/usr/bin/setpriv"),
                              other.Prefix + QStringList{testsupport::binPath("printer-settings-cli")} + arguments);
            const TProgramRun run = Finish(program);
            EXPECT_EQ(run.ExitCode, 1) << other.Name << ": " << qPrintable(arguments.join(' '));
            EXPECT_TRUE(run.StandardError.contains(QStringLiteral(
                "The printer is in use: a head cleaning started from the command line (user ")))
                << other.Name << ": " << qPrintable(run.StandardError);
            EXPECT_TRUE(run.StandardError.contains(QStringLiteral("process %1)").arg(first.processId())))
                << other.Name << ": " << qPrintable(run.StandardError);
        }
    }
    const TProgramRun run = Finish(first);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(m_Queues.Received(queue), QStringList{kClean});
    qputenv("PRINTER_SETTINGS_LOCK_DIR", previous);
}

// The printer leaves the cleaning in another state 3 s into it: the
// command names the state, exits 3 (the cleaning was sent) and records
// nothing; the deep cleaning ends the same way.
TEST_F(MaintenanceSafetyCli, AnErrorDuringTheWaitIsNamedAndNotRecorded)
{
    struct TCase { const char *Fault; QStringList Arguments; QString Said; };
    const QList<TCase> cases = {
        {"status-during=3000:1A", {"clean"}, QStringLiteral("The printer did not finish: the black ink is out.")},
        {"status-during=3000:5C", {"clean", "--deep"}, QStringLiteral("an unknown status 0x5C")},
    };
    for (const TCase &c : cases) {
        const QString queue = m_Queues.Start("state", "IJ-700", {"--clean-seconds", "30", "--fault", c.Fault});
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const TProgramRun run = Cli(c.Arguments + QStringList{queue});
        EXPECT_EQ(run.ExitCode, 3) << c.Fault << qPrintable(run.StandardOutput);
        EXPECT_TRUE(run.StandardError.contains(c.Said)) << c.Fault << ": " << qPrintable(run.StandardError);
        EXPECT_FALSE(run.StandardOutput.contains(g_GlobalString.CleanFinish)) << qPrintable(run.StandardOutput);
        EXPECT_FALSE(run.StandardOutput.contains(g_GlobalString.DeepCleanFinish)) << qPrintable(run.StandardOutput);
        EXPECT_EQ(Cli({"timedata", queue}).StandardOutput.trimmed(), QStringLiteral("2017/08/09 10:10:33 0"));
        m_Queues.Stop(queue);
    }
}

// A cleaning stopped with Ctrl-C goes on in the printer: a second one is
// refused while the printer reports 2A, telling what it is doing, and no
// second cleaning command goes out.
TEST_F(MaintenanceSafetyCli, APrinterStillCleaningGetsNoSecondCleaning)
{
    const QString queue = m_Queues.Start("again", "IJ-700", {"--clean-seconds", "30"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    QProcess clean;
    ASSERT_TRUE(StartUntilReceived(clean, {"clean", queue}, queue, kClean));
    QThread::msleep(2000);
    ASSERT_EQ(::kill(pid_t(clean.processId()), SIGINT), 0);
    ASSERT_TRUE(Finish(clean).Finished);
    const TProgramRun again = Cli({"clean", queue});
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(again.StandardError.contains(QStringLiteral("The printer is cleaning its head; nothing was sent.")))
        << qPrintable(again.StandardError);
    EXPECT_EQ(m_Queues.CountReceived(queue, kClean), 1);
    EXPECT_FALSE(again.StandardOutput.contains(g_GlobalString.CleanFinish));
}

// An RV-218 has no cleaning item, no nozzle check and no ink functions:
// nothing is sent and no cleaning record is written.
TEST_F(MaintenanceSafetyCli, ModelWithoutTheFunctionSendsNothing)
{
    const QString queue = m_Queues.Start("rv", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QList<QStringList> commands = {
        {"clean", queue}, {"clean", queue, "--deep"}, {"clean", queue, "--bearing"}, {"nozzle-check", queue},
        {"dry-time", queue, "--set", "1"}, {"clock", queue, "--set-now"}, {"counters", queue},
    };
    for (const QStringList &arguments : commands) {
        const TProgramRun run = Cli(arguments);
        EXPECT_EQ(run.ExitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.StandardError.contains(QStringLiteral("this model has no such function")))
            << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardOutput.isEmpty()) << qPrintable(run.StandardOutput);
    }
    EXPECT_EQ(m_Queues.Received(queue), QStringList());
    EXPECT_EQ(Cli({"timedata", queue}).ExitCode, 1);   // no record was made
}

// Without the driver folder there is no scheme: every command refuses with
// a plain message and sends nothing.
TEST_F(MaintenanceSafetyCli, MissingDriverFolderSendsNothing)
{
    const QString queue = m_Queues.Start("nodrivers", "IJ-930");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QList<QStringList> commands = {
        {"dry-time", queue, "--set", "1.5"}, {"counters", queue}, {"clock", queue}, {"clean", queue},
        {"nozzle-check", queue}, {"get", queue, "0"}, {"values", queue},
    };
    for (const QStringList &arguments : commands) {
        QProcess program;
        QProcessEnvironment env = m_Queues.ProgramEnvironment();
        env.insert("PRINTER_SETTINGS_DRIVER_DIR", "/nonexistent/printer-settings-drivers");
        program.setProcessEnvironment(env);
        program.start(testsupport::binPath("printer-settings-cli"), arguments);
        const TProgramRun run = Finish(program);
        EXPECT_EQ(run.ExitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.StandardError.contains(QStringLiteral("no settings file for"))) << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardOutput.isEmpty()) << qPrintable(run.StandardOutput);
    }
    EXPECT_EQ(m_Queues.Received(queue), QStringList());
}
