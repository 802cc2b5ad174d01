// SPDX-License-Identifier: Apache-2.0
// CUPS command jobs on emulated printers behind the private CUPS server:
// the models' PPDs as `lpinfo -m` lists them, head cleaning, nozzle check
// and ink levels through the command filter and the vusb backend's
// back-channel, and the errors that end a command job.

#include "platform/CupsSpooler.h"
#include "tests/integration/EmulatedQueue.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMultiMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

namespace {

QString RunTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// "name (type) = value" lines of an ipptool request.
QMap<QString, QString> IppAttributes(const QString &resource, const char *test)
{
    const QString uri = QStringLiteral("ipp://%1%2").arg(qEnvironmentVariable("CUPS_SERVER"), resource);
    const QString output = RunTool(QStringLiteral("ipptool"),
                               {QStringLiteral("-tv"), uri, QString::fromLatin1(test)});
    static const QRegularExpression kLine(QStringLiteral("^\\s*([a-z0-9-]+) \\([^)]*\\) = (.*)$"));
    QMap<QString, QString> attributes;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = kLine.match(line);
        if (match.hasMatch())
            attributes.insert(match.captured(1), match.captured(2).trimmed());
    }
    return attributes;
}

class CupsCommandFilter : public TEmulatedQueuesTest
{
protected:
    void SetUp() override
    {
        TEmulatedQueuesTest::SetUp();
        if (IsSkipped())
            return;
        // The server's vusb backend must see the printers.
        UseServerPrinters();
    }

    // A command job; its job id, 0 when lp refused it.
    static int Submit(const QString &queue, const QByteArray &commands)
    {
        QTemporaryFile file;
        if (!file.open())
            return 0;
        file.write("#CUPS-COMMAND\n" + commands);
        file.close();
        const QString output = RunTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                                          QStringLiteral("document-format=application/vnd.cups-command"),
                                                          file.fileName()});
        const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("-(\\d+) ")).match(output);
        return id.hasMatch() ? id.captured(1).toInt() : 0;
    }

    // The job's attributes once it has ended (completed, aborted, canceled,
    // or stopped, as CUPS leaves a job whose filter failed), or as they are
    // after 60 s.
    static QMap<QString, QString> Ended(int job, const QStringList &alsoEnding = {})
    {
        QElapsedTimer timer;
        timer.start();
        QMap<QString, QString> attributes;
        do {
            attributes = IppAttributes(QStringLiteral("/jobs/%1").arg(job), "get-job-attributes.test");
            const QString state = attributes.value(QStringLiteral("job-state"));
            if (state == QLatin1String("completed") || state == QLatin1String("aborted")
                || state == QLatin1String("canceled") || state == QLatin1String("processing-stopped")
                || alsoEnding.contains(state))
                break;
            QThread::msleep(200);
        } while (timer.elapsed() < 60000);
        return attributes;
    }

    static QMap<QString, QString> Printer(const QString &queue)
    {
        return IppAttributes(QStringLiteral("/printers/") + queue, "get-printer-attributes.test");
    }
};

TEST_F(CupsCommandFilter, LpinfoListsThePpdOfEveryModel)
{
    const QString listed = RunTool(QStringLiteral("lpinfo"), {QStringLiteral("-m")});
    const QStringList schemes = QDir(testsupport::sourcePath(QStringLiteral("resources/drivers/3"))).entryList({QStringLiteral("*_Settings.Dat")});
    ASSERT_FALSE(schemes.isEmpty());
    for (const QString &scheme : schemes) {
        const QString model = scheme.chopped(int(qstrlen("_Settings.Dat")));
        EXPECT_TRUE(listed.contains(QStringLiteral("quillory-%1.ppd Quillory %2").arg(model.toLower(), model)))
            << qPrintable(model) << "\n" << qPrintable(listed);
    }
}

TEST_F(CupsCommandFilter, ReportLevelsPutsTheInkLevelsIntoThePrintersAttributes)
{
    const QString queue = m_Queues.Start("levels", "IJ-700", {"--ink-black", "80", "--ink-red", "35"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QMap<QString, QString> job = Ended(Submit(queue, "ReportLevels\n"));
    EXPECT_EQ(job.value(QStringLiteral("job-state")), QStringLiteral("completed"));
    const QMap<QString, QString> printer = Printer(queue);
    EXPECT_EQ(printer.value(QStringLiteral("marker-levels")), QStringLiteral("80,35"));
    EXPECT_EQ(printer.value(QStringLiteral("marker-names")), QStringLiteral("Black,Red"));
    EXPECT_EQ(printer.value(QStringLiteral("marker-types")), QStringLiteral("ink,ink"));
    EXPECT_FALSE(printer.value(QStringLiteral("printer-state-reasons")).contains(QStringLiteral("marker-supply")));
    // The ink queries went over the back-channel.
    EXPECT_EQ(m_Queues.CountReceived(queue, QStringLiteral("1B 1D 1E 12 07 07 1B 1D 1F")), 1);
    EXPECT_EQ(m_Queues.CountReceived(queue, QStringLiteral("1B 1D 1E 12 07 0A 1B 1D 1F")), 1);
}

TEST_F(CupsCommandFilter, LowInkRaisesTheSupplyLowReason)
{
    const QString queue = m_Queues.Start("lowink", "IJ-700", {"--ink-black", "5", "--ink-red", "60"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    EXPECT_EQ(Ended(Submit(queue, "ReportLevels\n")).value(QStringLiteral("job-state")), QStringLiteral("completed"));
    const QMap<QString, QString> printer = Printer(queue);
    EXPECT_EQ(printer.value(QStringLiteral("marker-levels")), QStringLiteral("5,60"));
    EXPECT_TRUE(printer.value(QStringLiteral("printer-state-reasons")).contains(QStringLiteral("marker-supply-low-warning")))
        << qPrintable(printer.value(QStringLiteral("printer-state-reasons")));
}

TEST_F(CupsCommandFilter, CleanAllCleansTheHeadAndTheJobCompletes)
{
    const QString queue = m_Queues.Start("clean", "IJ-700", {"--clean-seconds", "1", "--ink-black", "64", "--ink-red", "41"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QMap<QString, QString> job = Ended(Submit(queue, "Clean all\n"));
    EXPECT_EQ(job.value(QStringLiteral("job-state")), QStringLiteral("completed"));
    EXPECT_EQ(m_Queues.CountReceived(queue, QStringLiteral("1B 1D 1E 10 01 1B 1D 1F")), 1);
    // The job ends with fresh ink levels: the desktop shows them without a
    // refresh of its own.
    const QMap<QString, QString> printer = Printer(queue);
    EXPECT_EQ(printer.value(QStringLiteral("marker-levels")), QStringLiteral("64,41"));
    EXPECT_FALSE(printer.value(QStringLiteral("marker-change-time")).isEmpty());
}

TEST_F(CupsCommandFilter, PrintSelfTestPagePrintsTheNozzleCheck)
{
    const QString queue = m_Queues.Start("selftest", "IJ-700");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QMap<QString, QString> job = Ended(Submit(queue, "PrintSelfTestPage\n"));
    EXPECT_EQ(job.value(QStringLiteral("job-state")), QStringLiteral("completed"));
    EXPECT_FALSE(m_Queues.Received(queue).isEmpty());
}

TEST_F(CupsCommandFilter, ImpactModelReportsNoLevelsAndSucceeds)
{
    const QString queue = m_Queues.Start("impact", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    EXPECT_EQ(Ended(Submit(queue, "ReportLevels\n")).value(QStringLiteral("job-state")), QStringLiteral("completed"));
    EXPECT_FALSE(Printer(queue).contains(QStringLiteral("marker-levels")));
    EXPECT_TRUE(m_Queues.Received(queue).isEmpty());
}

// Every outcome that is not "done" ends the job: completed, with the reason
// as the job's message and the queue's, the queue idle, enabled and
// accepting, and no job left in it that the program would count as
// waiting (CUPS stops a job whose filter exits with an error, and the
// program then refused to work with the printer). Nothing reaches the
// printer.
TEST_F(CupsCommandFilter, EveryRefusalEndsTheJobAndLeavesTheQueueReady)
{
    struct TCase
    {
        const char *Tag;
        const char *Model;
        const char *QueueModel;   // the queue's PPD, when it is not the printer's
        QStringList EmulatorOptions;
        QByteArray Commands;
        const char *Reason;
    };
    const TCase cases[] = {
        {"wrongppd", "RV-218", "IJ-700", {}, "Clean all\n",
         "is the model RV-218, but the settings loaded are for the IJ-700"},
        {"noclean", "RV-218", nullptr, {}, "Clean all\n", "The RV-218 has no head cleaning; nothing was sent."},
        {"unknown", "IJ-700", nullptr, {}, "Frobnicate\n", "Unknown command"},
        {"busy", "IJ-700", nullptr, {"--fault", "busy"}, "Clean all\n", "The printer is busy; nothing was sent."},
        {"busycheck", "IJ-700", nullptr, {"--fault", "busy"}, "PrintSelfTestPage\n",
         "The printer is busy; nothing was sent."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Tag);
        if (c.QueueModel)
            qputenv("PS_QUEUE_MODEL", c.QueueModel);
        const QString queue = m_Queues.Start(QString::fromLatin1(c.Tag), QString::fromLatin1(c.Model), c.EmulatorOptions);
        qunsetenv("PS_QUEUE_MODEL");
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const QMap<QString, QString> job = Ended(Submit(queue, c.Commands));
        EXPECT_EQ(job.value(QStringLiteral("job-state")), QStringLiteral("completed"));
        EXPECT_TRUE(job.value(QStringLiteral("job-printer-state-message")).contains(QLatin1String(c.Reason)))
            << qPrintable(job.value(QStringLiteral("job-printer-state-message")));
        const QMap<QString, QString> printer = Printer(queue);
        EXPECT_TRUE(printer.value(QStringLiteral("printer-state-message")).contains(QLatin1String(c.Reason)))
            << qPrintable(printer.value(QStringLiteral("printer-state-message")));
        EXPECT_EQ(printer.value(QStringLiteral("printer-state")), QStringLiteral("idle"));
        EXPECT_EQ(printer.value(QStringLiteral("printer-is-accepting-jobs")), QStringLiteral("true"));
        EXPECT_EQ(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed(), QString());
        EXPECT_EQ(TCupsSpooler().ActiveJobCount(queue), 0);
        EXPECT_EQ(m_Queues.CountReceived(queue, QStringLiteral("1B 1D 1E 10 01 1B 1D 1F")), 0);
        // The queue goes on with the next job.
        if (QByteArray(c.Model) == "IJ-700" && c.EmulatorOptions.isEmpty())
            EXPECT_EQ(Ended(Submit(queue, "ReportLevels\n")).value(QStringLiteral("job-state")),
                      QStringLiteral("completed"));
        m_Queues.Stop(queue);
    }
}

// The printer vanished before the job: the job does not stay processing or
// stopped, the queue stays enabled and accepting, and the program is not
// locked out by a waiting job.
TEST_F(CupsCommandFilter, APrinterGoneLeavesTheQueueReady)
{
    const QString queue = m_Queues.Start("gone", "IJ-700");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    ASSERT_TRUE(m_Queues.Unplug(queue));
    const QMap<QString, QString> job = Ended(Submit(queue, "Clean all\n"), {QStringLiteral("pending-held")});
    EXPECT_NE(job.value(QStringLiteral("job-state")), QStringLiteral("processing"));
    EXPECT_NE(job.value(QStringLiteral("job-state")), QStringLiteral("processing-stopped"));
    const QMap<QString, QString> printer = Printer(queue);
    EXPECT_NE(printer.value(QStringLiteral("printer-state")), QStringLiteral("stopped"));
    EXPECT_EQ(printer.value(QStringLiteral("printer-is-accepting-jobs")), QStringLiteral("true"));
    EXPECT_FALSE(printer.value(QStringLiteral("printer-state-message")).isEmpty());
    // The program's check for waiting jobs.
    EXPECT_EQ(TCupsSpooler().ActiveJobCount(queue), 0);
    RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
}

} // namespace
