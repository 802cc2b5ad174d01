// SPDX-License-Identifier: Apache-2.0
// The printer chooser against the private CUPS server and emulated
// printers: a queue's make and model, state and the ink levels a command
// job reported; an attached printer without a queue that "Add printer" sets
// up as a working queue with the model's PPD; and a server that does not let
// the user add queues, which leaves a plain message and no queue.

#include "ui/main/PrinterChooser.h"

#include "platform/MessageBox.h"
#include "tests/integration/EmulatedQueue.h"
#include "tests/support/TestEnvironment.h"
#include "tests/unit/comm/ScriptedVusbDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <cups/cups.h>

#include <functional>

namespace {

struct TToolRun
{
    int ExitCode = -1;
    QString Output;
};

TToolRun RunTool(const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    return {finished ? process.exitCode() : -1, QString::fromLocal8Bit(process.readAll())};
}

// A CUPS command job ("ReportLevels") for the queue; false when lp refused it.
bool SubmitCommand(const QString &queue, const QByteArray &command)
{
    QTemporaryFile file;
    if (!file.open())
        return false;
    file.write("#CUPS-COMMAND\n" + command + "\n");
    file.close();
    return RunTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                          QStringLiteral("document-format=application/vnd.cups-command"),
                                          file.fileName()})
               .ExitCode
           == 0;
}

// Polls until `done` holds; a safety bound for a command job that runs in
// CUPS, not a timing assertion.
bool Eventually(const std::function<bool()> &done, int boundMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > boundMs)
            return false;
        QThread::msleep(200);
    }
    return true;
}

// The chooser's row whose printer column or tooltip (the device URI)
// contains `text`; nullptr when there is none.
QTreeWidgetItem *Row(const TfrmPrinterChooser &chooser, const QString &text)
{
    for (int i = 0; i < chooser.lstQueues->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = chooser.lstQueues->topLevelItem(i);
        if (item->text(TfrmPrinterChooser::colPrinter) == text
            || item->toolTip(TfrmPrinterChooser::colPrinter).contains(text))
            return item;
    }
    return nullptr;
}

class PrinterChooserCups : public TEmulatedQueuesTest
{
protected:
    void SetUp() override
    {
        TEmulatedQueuesTest::SetUp();
        if (IsSkipped())
            return;
        // The server's vusb backend and this process must see the printers.
        UseServerPrinters();
        if (IsSkipped())
            return;
        // The sample models' schemes, as the emulated queues use them.
        qputenv("PRINTER_SETTINGS_DRIVER_DIR", testsupport::sourcePath(QStringLiteral("resources/drivers")).toLocal8Bit());
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            m_Boxes.append(request.Text);
            return int(MessageBox::Ok);
        });
    }
    void TearDown() override
    {
        MessageBox::SetInterceptor({});
        for (const QString &queue : m_AddedQueues)
            RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    }

    QStringList m_Boxes;
    QStringList m_AddedQueues;
};

} // namespace

TEST_F(PrinterChooserCups, QueueShowsModelStateAndTheInkLevelsOfACommandJob)
{
    const QString queue = m_Queues.Start("chooser-ink", "IJ-700", {"--ink-black", "80", "--ink-red", "35"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    {
        TfrmPrinterChooser chooser;
        const QTreeWidgetItem *row = Row(chooser, queue);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(TfrmPrinterChooser::colModel), "Quillory IJ-700");
        EXPECT_EQ(row->text(TfrmPrinterChooser::colState), "Idle");
        EXPECT_EQ(row->text(TfrmPrinterChooser::colInk), "");   // nothing reported yet
    }
    ASSERT_TRUE(SubmitCommand(queue, "ReportLevels"));
    TfrmPrinterChooser chooser;
    QString ink;
    EXPECT_TRUE(Eventually([&] {
        chooser.RefreshList();
        const QTreeWidgetItem *row = Row(chooser, queue);
        ink = row ? row->text(TfrmPrinterChooser::colInk) : QString();
        return !ink.isEmpty();
    }));
    EXPECT_EQ(ink, "Black 80 %, Red 35 %");
    ASSERT_EQ(RunTool(QStringLiteral("cupsdisable"), {queue}).ExitCode, 0);
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    ASSERT_TRUE(Row(chooser, queue));
    EXPECT_EQ(Row(chooser, queue)->text(TfrmPrinterChooser::colState), "Stopped");
    // A queue stopped with a reason shows it.
    ASSERT_EQ(RunTool(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("Paper jam at the back"), queue}).ExitCode, 0);
    chooser.RefreshList();
    EXPECT_EQ(Row(chooser, queue)->text(TfrmPrinterChooser::colState), "Stopped \u2013 Paper jam at the back");
    // The attached printer has its queue: no row of its own.
    EXPECT_EQ(Row(chooser, QStringLiteral("serial number ") + queue), nullptr);
}

// Refresh asks a queue that never reported ink levels for them (a
// ReportLevels command job through its PPD's filter) and shows them.
TEST_F(PrinterChooserCups, RefreshAsksForMissingInkLevels)
{
    const QString queue = m_Queues.Start("chooser-refresh", "IJ-700", {"--ink-black", "77", "--ink-red", "12"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    TfrmPrinterChooser chooser;
    ASSERT_TRUE(Row(chooser, queue));
    EXPECT_EQ(Row(chooser, queue)->text(TfrmPrinterChooser::colInk), "");
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    EXPECT_TRUE(chooser.AwaitedLevels().contains(queue));
    QTRY_VERIFY_WITH_TIMEOUT(chooser.AwaitedLevels().isEmpty(), 60000);
    ASSERT_TRUE(Row(chooser, queue));
    EXPECT_EQ(Row(chooser, queue)->text(TfrmPrinterChooser::colInk), "Black 77 %, Red 12 %");
}

TEST_F(PrinterChooserCups, AddPrinterSetsUpAWorkingQueueWithTheModelsPpd)
{
    const QString printer = m_Queues.Start("chooser-add", "IJ-700", {"--ink-black", "62", "--ink-red", "9"});
    ASSERT_FALSE(printer.isEmpty()) << qPrintable(m_Queues.LastError());
    // The printer stays attached; its queue goes, as on a new computer.
    ASSERT_EQ(RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), printer}).ExitCode, 0);
    const QString uri = QStringLiteral("vusb://Quillory/IJ-700?serial=") + printer;

    TfrmPrinterChooser chooser;
    chooser.show();
    QTreeWidgetItem *attached = Row(chooser, uri);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->text(TfrmPrinterChooser::colState), "Attached, not set up yet");
    chooser.lstQueues->setCurrentItem(attached);
    QTest::mouseClick(chooser.btnAdd, Qt::LeftButton);
    EXPECT_TRUE(m_Boxes.isEmpty()) << qPrintable(m_Boxes.join('\n'));
    ASSERT_TRUE(chooser.lstQueues->currentItem());
    const QString queue = chooser.lstQueues->currentItem()->text(TfrmPrinterChooser::colPrinter);
    m_AddedQueues << queue;
    EXPECT_TRUE(queue.startsWith("Quillory_IJ-700")) << qPrintable(queue);
    EXPECT_EQ(chooser.lblStatus->text(),
              QStringLiteral("The queue %1 was set up for the Quillory IJ-700.").arg(queue));
    EXPECT_TRUE(chooser.btnOpen->isEnabled());

    // CUPS has it: on the printer's URI, with our PPD, enabled.
    EXPECT_EQ(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue}).Output.trimmed(),
              QStringLiteral("device for %1: %2").arg(queue, uri));
    EXPECT_TRUE(RunTool(QStringLiteral("lpoptions"), {QStringLiteral("-p"), queue})
                    .Output.contains("printer-make-and-model='Quillory IJ-700'"));
    EXPECT_TRUE(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}).Output.contains("enabled"));
    // And it works: a command job reaches the printer through the filter.
    ASSERT_TRUE(SubmitCommand(queue, "ReportLevels"));
    QString ink;
    EXPECT_TRUE(Eventually([&] {
        chooser.RefreshList();
        const QTreeWidgetItem *row = Row(chooser, queue);
        ink = row ? row->text(TfrmPrinterChooser::colInk) : QString();
        return !ink.isEmpty();
    }));
    EXPECT_EQ(ink, "Black 62 %, Red 9 %");
    EXPECT_EQ(Row(chooser, uri), Row(chooser, queue));   // one row: the queue's
}

namespace {

// A second private CUPS server whose policy keeps queue changes from this
// user: "forbidden" lets only user nobody make them and is reached on its
// local socket, where CUPS knows who asks (403); "password" wants a password
// of the system group, which a program without a terminal never gives.
class TRefusingServer
{
public:
    explicit TRefusingServer(const char *policy)
    {
        // The server's helpers run as user lp: they must reach its folders.
        QFile::setPermissions(m_Dir.path(), QFile::permissions(m_Dir.path()) | QFile::ReadGroup | QFile::ExeGroup
                                                | QFile::ReadOther | QFile::ExeOther);
        m_Environment = QProcessEnvironment::systemEnvironment();
        m_Environment.insert(QStringLiteral("CUPS_TEST_ROOT"), m_Dir.filePath(QStringLiteral("cups")));
        m_Environment.insert(QStringLiteral("CUPS_TEST_ADMIN"), QString::fromLatin1(policy));
        for (int port = 16700; port < 16740 && m_Server.isEmpty(); ++port) {
            m_Environment.insert(QStringLiteral("CUPS_TEST_PORT"), QString::number(port));
            const TToolRun run = Script(QStringLiteral("start"));
            const QRegularExpressionMatch server =
                QRegularExpression(QStringLiteral("^export CUPS_SERVER=(\\S+)$"), QRegularExpression::MultilineOption)
                    .match(run.Output);
            if (run.ExitCode == 0 && server.hasMatch())
                m_Server = server.captured(1);
            else
                m_Error = run.Output;
        }
        if (!m_Server.isEmpty())
            m_Environment.insert(QStringLiteral("CUPS_SERVER"), m_Server);
    }
    ~TRefusingServer()
    {
        if (!m_Server.isEmpty())
            Script(QStringLiteral("stop"));
    }

    QString Server() const { return m_Server; }
    QString Error() const { return m_Error; }
    QProcessEnvironment Environment() const { return m_Environment; }

private:
    TToolRun Script(const QString &command) const
    {
        return RunTool(QStringLiteral("bash"),
                       {testsupport::sourcePath(QStringLiteral("scripts/cups-test-server")), command}, m_Environment);
    }

    QTemporaryDir m_Dir;
    QProcessEnvironment m_Environment;
    QString m_Server;
    QString m_Error;
};

// Points this process's libcups at another server for the object's life.
class TUseServer
{
public:
    explicit TUseServer(const QString &server) : m_Old(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(nullptr);   // read CUPS_SERVER again
    }
    ~TUseServer()
    {
        qputenv("CUPS_SERVER", m_Old);
        cupsSetServer(nullptr);
    }

private:
    QByteArray m_Old;
};

} // namespace

TEST_F(PrinterChooserCups, RefusedAddSaysWhatWasNotDoneAndCreatesNothing)
{
    const QByteArray serverDevices = qgetenv("PRINTER_SETTINGS_VUSB_DIR");
    QTemporaryDir devices;
    qputenv("PRINTER_SETTINGS_VUSB_DIR", devices.path().toLocal8Bit());
    TScriptedVusbDevice device(devices.filePath(QStringLiteral("printer0")), "MFG:Quillory;MDL:IJ-700;SN:R1;");
    ASSERT_TRUE(device.IsListening());
    for (const char *policy : {"forbidden", "password"}) {
        SCOPED_TRACE(policy);
        m_Boxes.clear();
        TRefusingServer server(policy);
        ASSERT_FALSE(server.Server().isEmpty()) << qPrintable(server.Error());
        const TUseServer use(server.Server());
        TfrmPrinterChooser chooser;
        chooser.show();
        QTreeWidgetItem *attached = Row(chooser, QStringLiteral("vusb://Quillory/IJ-700?serial=R1"));
        ASSERT_TRUE(attached);
        chooser.lstQueues->setCurrentItem(attached);
        QTest::mouseClick(chooser.btnAdd, Qt::LeftButton);
        ASSERT_EQ(m_Boxes.size(), 1);
        EXPECT_TRUE(m_Boxes[0].startsWith("The Quillory IJ-700 was not added: you may not set up printers on "
                                          "this computer (CUPS: "))
            << qPrintable(m_Boxes[0]);
        EXPECT_TRUE(chooser.lblStatus->isHidden());
        // Nothing was created: the server has no queue, the printer still
        // waits to be added.
        const QString queues = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-v")}, server.Environment()).Output;
        EXPECT_FALSE(queues.contains("device for")) << qPrintable(queues);
        ASSERT_TRUE(Row(chooser, QStringLiteral("vusb://Quillory/IJ-700?serial=R1")));
        EXPECT_TRUE(chooser.btnAdd->isEnabled());
    }
    qputenv("PRINTER_SETTINGS_VUSB_DIR", serverDevices);
}
