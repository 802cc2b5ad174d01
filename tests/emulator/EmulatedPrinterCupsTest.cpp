// SPDX-License-Identifier: Apache-2.0
// scripts/emulated-printer on the private CUPS server: a raw job printed to
// the queue reaches the emulated printer. Needs CUPS_SERVER and the
// PRINTER_SETTINGS_VUSB_DIR the server was started with (scripts/test).
#include "EmulatorTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <unistd.h>

namespace {

// Runs the emulated-printer script and the CUPS command-line tools as child processes and follows
// one raw job from lp into the emulator's log. RunProgram collects each child's exit code and
// output in this struct, and ExportOf picks out of the start output the values the script exports.
// The fixture prepares one environment and one queue name that every call shares. The order
// matters: the queue must be started before it is queried or printed to, and its log path is known
// only from the start output.
struct TRun
{
    // Stays -1 when the program did not start, crashed or ran out of time, so a comparison with 0
    // fails in all these cases.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds for the program to end and then reads both outputs. On a timeout they
// stay empty, so the failure message has no text from the program.
TRun RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Reaps the killed child before the QProcess goes out of scope.
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Cuts at the first '=' only, so a value that holds '=' itself stays whole. The first matching
// line wins; without one the result is empty.
QString ExportOf(const QString &exports, const QString &name)
{
    for (const QString &line : exports.split('\n'))
        if (line.startsWith("export " + name + "="))
            return line.section('=', 1);
    return {};
}

class EmulatedPrinterCupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so nothing is printed to a server other
        // than the private one.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("CUPS_SERVER")) << "start the private CUPS server";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("PRINTER_SETTINGS_VUSB_DIR"));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("PS_BIN_DIR", testsupport::binPath("").chopped(1));
        m_env.remove("PRINTER_SETTINGS_DRIVER_DIR");   // the sample schemes
        // The process ID keeps the queues of runs going on at the same time apart.
        m_name = QString("emutest_%1").arg(getpid());
    }
    void TearDown() override
    {
        // Runs also when an ASSERT left the test early, so the queue does not outlive it. After a
        // normal run this is a second stop, and its result is ignored.
        RunProgram("bash", {m_script, "stop", m_name}, m_env);
    }

    QProcessEnvironment m_env;
    QString m_name;
    const QString m_script = testsupport::sourcePath("scripts/emulated-printer");
};

TEST_F(EmulatedPrinterCupsTest, RawJobPrintedToTheQueueShowsUpInTheEmulatorLog)
{
    const TRun start = RunProgram("bash", {m_script, "start", m_name, "RV-218"}, m_env);
    ASSERT_EQ(start.exitCode, 0) << start.err.toStdString();
    const QString log = ExportOf(start.out, "EMULATOR_LOG");
    ASSERT_FALSE(log.isEmpty()) << start.out.toStdString();
    EXPECT_FALSE(ExportOf(start.out, "PRINTER_SETTINGS_PORTLIB").isEmpty());
    EXPECT_FALSE(ExportOf(start.out, "PRINTER_SETTINGS_DRIVER_DIR").isEmpty());

    const TRun device = RunProgram("lpstat", {"-v", m_name}, m_env);
    EXPECT_TRUE(device.out.contains("vusb://Quillory/RV-218?serial=" + m_name)) << device.out.toStdString();
    const TRun options = RunProgram("lpoptions", {"-p", m_name}, m_env);
    EXPECT_TRUE(options.out.contains("printer-make-and-model='Quillory RV-218'")) << options.out.toStdString();

    QTemporaryDir folder;
    // The process ID makes the bytes specific to this run, so the search in the log cannot match
    // another run's job.
    const QByteArray job = QByteArray("\x1b@emulated raw job ") + QByteArray::number(getpid()) + "\x0c";
    QFile file(folder.filePath("job.prn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(job);
    file.close();
    const TRun lp = RunProgram("lp", {"-d", m_name, "-o", "raw", file.fileName()}, m_env);
    ASSERT_EQ(lp.exitCode, 0) << lp.err.toStdString();

    // The log holds transfers in hex, so this job's line starts with " W 1B 40 65". The newline at
    // the end demands that the whole job came in one transfer with nothing behind it.
    const QByteArray line = " W " + job.toHex(' ').toUpper() + "\n";
    QDeadlineTimer bound(60000);   // a safety bound for a slow spooler
    // lp returns once the job is queued, not when it is printed, so the log has to be polled.
    while (!ReadWholeFile(log).contains(line) && !bound.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(ReadWholeFile(log).contains(line)) << ReadWholeFile(log).constData();

    // Stopping here as well as in TearDown lets the test check the exit code and what is left
    // behind.
    const TRun stop = RunProgram("bash", {m_script, "stop", m_name}, m_env);
    EXPECT_EQ(stop.exitCode, 0) << stop.err.toStdString();
    EXPECT_NE(RunProgram("lpstat", {"-v", m_name}, m_env).exitCode, 0) << "the queue is gone";
    EXPECT_FALSE(QFile::exists(qEnvironmentVariable("PRINTER_SETTINGS_VUSB_DIR") + "/" + m_name + ".sock"));
}

} // namespace
