// SPDX-License-Identifier: Apache-2.0
// The CUPS spooler against the private CUPS server (CUPS_SERVER): queues are
// created with lpadmin, jobs held with lp, printers stopped with
// cupsdisable, and RAW jobs received by a socket:// listener in the test.
#include "platform/CupsSpooler.h"
#include "tests/integration/CupsTestQueues.h"
#include "tests/support/QueuePpd.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace {

// Plays a network printer: accepts one connection at a time on
// 127.0.0.1 and collects everything sent until the sender closes.
class TRawListener
{
public:
    TRawListener() { m_Server.listen(QHostAddress::LocalHost, 0); }

    bool IsListening() const { return m_Server.isListening(); }
    QString DeviceUri() const { return QString("socket://127.0.0.1:%1/?snmp=false").arg(m_Server.serverPort()); }

    // Blocks until one job has been received whole (generous limit: the
    // server starts the backend at its own pace).
    bool ReceiveJob(QByteArray &bytes, QString &why)
    {
        if (!m_Server.waitForNewConnection(60000)) {
            why = "no connection from the socket backend";
            return false;
        }
        std::unique_ptr<QTcpSocket> socket(m_Server.nextPendingConnection());
        while (socket->state() == QAbstractSocket::ConnectedState) {
            if (!socket->waitForReadyRead(60000)
                && socket->error() == QAbstractSocket::SocketTimeoutError) {
                why = "the job's bytes stopped coming";
                return false;
            }
            bytes += socket->readAll();
        }
        bytes += socket->readAll();
        return true;
    }

private:
    QTcpServer m_Server;
};

QByteArray FrameWithEveryByteValue()
{
    QByteArray bytes("\x1b\x1d\x1e", 3);
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    bytes.append(QByteArray("\x00\x00\x1b\x1b\x0d\x0a\x1b\x1d\x1f", 9));
    return bytes;
}

QByteArray LargeRandomDocument()
{
    QByteArray bytes(300 * 1024 + 7, Qt::Uninitialized);
    QRandomGenerator generator(20240611);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

class CupsSpoolerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!TCupsTestQueues::ServerAnswers(why))
            FAIL() << why.toStdString();
    }

    QString AddQueue(const QString &tag, const QString &uri = "socket://127.0.0.1:9",
                     const QString &model = "Quillory RV-218")
    {
        const QString name = m_Queues.AddQueue(tag, uri, model);
        EXPECT_FALSE(name.isEmpty()) << m_Queues.LastOutput().toStdString();
        return name;
    }

    void RunTool(const QString &program, const QStringList &arguments)
    {
        ASSERT_TRUE(m_Queues.Run(program, arguments)) << m_Queues.LastOutput().toStdString();
    }

    void HoldJob(const QString &queue)
    {
        const QString file = m_Queues.WriteFile("held.prn", "held job\n");
        RunTool("lp", {"-d", queue, "-H", "hold", "-o", "raw", file});
    }

    TCupsTestQueues m_Queues;
    TCupsSpooler m_Spooler;
};

TEST_F(CupsSpoolerTest, ExistingAndMissingPrinter)
{
    const QString queue = AddQueue("exists");
    EXPECT_TRUE(m_Spooler.PrinterExists(queue));
    EXPECT_FALSE(m_Spooler.PrinterExists(m_Queues.UniqueName("never-added")));

    RunTool("lpadmin", {"-x", queue});
    EXPECT_FALSE(m_Spooler.PrinterExists(queue));
}

TEST_F(CupsSpoolerTest, QueueWithNonAsciiNameIsFound)
{
    const QString queue = m_Queues.UniqueName(QString::fromUtf8("打印机-プリンタ"));
    ASSERT_TRUE(m_Queues.AddNamedQueue(queue, "socket://127.0.0.1:9", "Quillory RV-218"))
        << m_Queues.LastOutput().toStdString();
    TPrinterInfo info;
    EXPECT_TRUE(m_Spooler.PrinterExists(queue));
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_EQ(info.DriverName.toStdString(), "Quillory RV-218");
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 0);
}

// Names that no CUPS queue can have are answered without harm; the default
// printer never stands in for an empty name.
TEST_F(CupsSpoolerTest, StrangeNamesGiveCleanFalse)
{
    const QString existing = AddQueue("strange");
    const QString names[] = {
        QString(),
        QString(300, u'x'),
        existing + "/instance",
        "../" + existing,
        "/printers/" + existing,
        existing + "?op=x",
        existing + "#x",
        existing + " ",
        QString::fromUtf8("不存在的打印机"),
        QString(existing).replace(3, 1, QChar(0)),
        existing + QChar(0xD800),   // unpaired surrogate
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(m_Spooler.PrinterExists(name));
        TPrinterInfo info{"untouched", "untouched", true};
        EXPECT_FALSE(m_Spooler.GetPrinterInfo(name, info));
        EXPECT_EQ(info.PortName.toStdString(), "untouched");
        EXPECT_EQ(info.DriverName.toStdString(), "untouched");
        EXPECT_TRUE(info.WorkOffline);
        EXPECT_EQ(m_Spooler.ActiveJobCount(name), -1);
        EXPECT_FALSE(m_Spooler.SendRawJob(name, "strange", "bytes"));
    }
    EXPECT_EQ(m_Spooler.ActiveJobCount(existing), 0);
}

TEST_F(CupsSpoolerTest, PortAndDriverNameComeFromTheQueue)
{
    const struct
    {
        QString Uri;
        QString Model;
    } cases[] = {
        {"socket://127.0.0.1:9100", "Quillory RV-218"},
        {"usb://Quillory/RV-218%20Plus?serial=A1B2", "Quillory RV-218 Plus"},
        {"socket://127.0.0.1:9101", "Brandless"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Uri.toStdString());
        const QString queue = AddQueue("info", c.Uri, c.Model);
        TPrinterInfo info;
        ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
        EXPECT_EQ(info.PortName.toStdString(), c.Uri.toStdString());
        EXPECT_EQ(info.DriverName.toStdString(), c.Model.toStdString());
        EXPECT_FALSE(info.WorkOffline);
    }
}

TEST_F(CupsSpoolerTest, DisabledPrinterReadsOffline)
{
    const QString queue = AddQueue("offline");
    TPrinterInfo info;
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_FALSE(info.WorkOffline);

    RunTool("cupsdisable", {queue});
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_TRUE(info.WorkOffline);
    EXPECT_EQ(info.DriverName.toStdString(), "Quillory RV-218");

    RunTool("cupsenable", {queue});
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_FALSE(info.WorkOffline);
}

// During start-up a queue's record is asked once and shared; jobs are
// still counted afresh, a queue not found is asked about again, and after
// the start-up a paused queue reads off line at once.
TEST_F(CupsSpoolerTest, StartupAnswersAreSharedOnlyWhileTheyLive)
{
    const QString queue = AddQueue("startup");
    const QString late = m_Queues.UniqueName("startup-late");
    TCupsStartupAnswers answers;
    TPrinterInfo info;
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_FALSE(info.WorkOffline);
    EXPECT_FALSE(m_Spooler.PrinterExists(late));

    RunTool("cupsdisable", {queue});
    HoldJob(queue);
    ASSERT_TRUE(m_Queues.AddNamedQueue(late, "socket://127.0.0.1:9", "Quillory RV-218"))
        << m_Queues.LastOutput().toStdString();
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_FALSE(info.WorkOffline) << "the start-up's record is kept";
    EXPECT_TRUE(m_Spooler.PrinterExists(queue));
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 1);
    EXPECT_TRUE(m_Spooler.PrinterExists(late));

    answers.End();
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(queue, info));
    EXPECT_TRUE(info.WorkOffline);
    RunTool("lpadmin", {"-x", queue});
    EXPECT_FALSE(m_Spooler.PrinterExists(queue));
}

TEST_F(CupsSpoolerTest, HeldJobsCountAsQueued)
{
    const QString queue = AddQueue("held");
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 0);

    HoldJob(queue);
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 1);

    HoldJob(queue);
    HoldJob(queue);
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue, 10), 3);
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue, 2), 2);

    // Jobs of another queue do not count.
    EXPECT_EQ(m_Spooler.ActiveJobCount(AddQueue("other")), 0);
}

// A command job whose filter failed stays in the queue, stopped, until
// someone cancels it; it never runs again, so it is not a job that will
// still print, and neither is a held one. A held print job still counts.
TEST_F(CupsSpoolerTest, StoppedAndHeldCommandJobsAreNotWaitingJobs)
{
    const QString queue = m_Queues.UniqueName("stopped-command");
    const QString ppd = m_Queues.WriteFile(queue + ".ppd",
                                           testsupport::RawQueuePpd("Quillory RV-218")
                                               + "*cupsFilter: \"application/vnd.cups-command 0 /bin/false\"\n");
    RunTool("lpadmin", {"-p", queue, "-E", "-v", "file:///dev/null", "-P", ppd});
    const QString commands = m_Queues.WriteFile("commands.txt", "#CUPS-COMMAND\nClean all\n");
    RunTool("lp", {"-d", queue, "-o", "document-format=application/vnd.cups-command", commands});
    // The job is counted while it waits and runs, not once it stopped.
    int count = -1;
    for (int i = 0; i < 150 && count != 0; ++i) {
        QThread::msleep(200);
        count = m_Spooler.ActiveJobCount(queue);
    }
    EXPECT_EQ(count, 0);
    RunTool("lpstat", {"-o", queue});
    EXPECT_TRUE(m_Queues.LastOutput().contains(queue + "-")) << "the stopped job is still listed: "
                                                             << m_Queues.LastOutput().toStdString();

    RunTool("lp", {"-d", queue, "-H", "hold", "-o", "document-format=application/vnd.cups-command", commands});
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 0);
    HoldJob(queue);
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 1);
    RunTool("cancel", {"-a", queue});
    RunTool("lpadmin", {"-x", queue});
}

TEST_F(CupsSpoolerTest, JobsOfMissingPrinterCannotBeListed)
{
    EXPECT_EQ(m_Spooler.ActiveJobCount(m_Queues.UniqueName("missing")), -1);
}

TEST_F(CupsSpoolerTest, RawJobBytesArriveUnchanged)
{
    TRawListener listener;
    ASSERT_TRUE(listener.IsListening());
    const QString queue = AddQueue("raw", listener.DeviceUri());
    ASSERT_FALSE(queue.isEmpty());

    for (const QByteArray &document : {FrameWithEveryByteValue(), LargeRandomDocument()}) {
        SCOPED_TRACE(document.size());
        ASSERT_TRUE(m_Spooler.SendRawJob(queue, "Printer setting job", document));
        QByteArray received;
        QString why;
        ASSERT_TRUE(listener.ReceiveJob(received, why)) << why.toStdString();
        EXPECT_EQ(received.size(), document.size());
        EXPECT_TRUE(received == document);
    }
}

TEST_F(CupsSpoolerTest, RawJobOnStoppedPrinterStaysQueued)
{
    const QString queue = AddQueue("stopped");
    RunTool("cupsdisable", {queue});
    EXPECT_TRUE(m_Spooler.SendRawJob(queue, "Printer setting job", FrameWithEveryByteValue()));
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 1);
}

// CUPS takes no document without bytes: writing nothing succeeds on an
// existing printer without leaving a job behind.
TEST_F(CupsSpoolerTest, EmptyRawJobQueuesNothing)
{
    const QString queue = AddQueue("empty");
    RunTool("cupsdisable", {queue});
    EXPECT_TRUE(m_Spooler.SendRawJob(queue, "Printer setting job", QByteArray()));
    EXPECT_EQ(m_Spooler.ActiveJobCount(queue), 0);
    EXPECT_FALSE(m_Spooler.SendRawJob(m_Queues.UniqueName("missing"), "job", QByteArray()));
}

TEST_F(CupsSpoolerTest, RawJobRefusedByServerIsFailure)
{
    const QString rejecting = AddQueue("rejecting");
    RunTool("cupsreject", {rejecting});
    EXPECT_FALSE(m_Spooler.SendRawJob(rejecting, "Printer setting job", "data"));
    EXPECT_EQ(m_Spooler.ActiveJobCount(rejecting), 0);

    EXPECT_FALSE(m_Spooler.SendRawJob(m_Queues.UniqueName("missing"), "job", "data"));
}

} // namespace

// The queue list carries each queue's device, make and model, state, state
// reasons and acceptance as CUPS has them.
TEST_F(CupsSpoolerTest, QueueListCarriesStateAndReasons)
{
    const QString queue = AddQueue("list-state", "socket://127.0.0.1:9", "Quillory IJ-700");
    const auto find = [&]() {
        for (const TQueueInfo &listed : m_Spooler.ListPrinters()) {
            if (listed.Name == queue)
                return listed;
        }
        return TQueueInfo();
    };
    TQueueInfo listed = find();
    ASSERT_EQ(listed.Name, queue);
    EXPECT_EQ(listed.Info.PortName, "socket://127.0.0.1:9");
    EXPECT_EQ(listed.Info.DriverName, "Quillory IJ-700");
    EXPECT_EQ(listed.State, TQueueState::Idle);
    EXPECT_TRUE(listed.StateReasons.isEmpty()) << qPrintable(listed.StateReasons.join(','));
    EXPECT_TRUE(listed.AcceptingJobs);
    EXPECT_TRUE(listed.Markers.isEmpty());

    RunTool("cupsdisable", {queue});
    RunTool("cupsreject", {queue});
    listed = find();
    EXPECT_EQ(listed.State, TQueueState::Stopped);
    EXPECT_TRUE(listed.Info.WorkOffline);
    EXPECT_TRUE(listed.StateReasons.contains("paused")) << qPrintable(listed.StateReasons.join(','));
    EXPECT_FALSE(listed.AcceptingJobs);
}

// The driver of a model is the PPD `lpinfo -m` lists for its exact make and
// model; a queue added with it is there, enabled, on the given device.
TEST_F(CupsSpoolerTest, AddQueueWithTheDriverOfAModel)
{
    EXPECT_EQ(m_Spooler.DriverForModel("Quillory RV-218"), "quillory-rv-218.ppd");
    EXPECT_EQ(m_Spooler.DriverForModel("quillory rv-218"), "quillory-rv-218.ppd");
    EXPECT_EQ(m_Spooler.DriverForModel("Quillory RV-21"), "");
    EXPECT_EQ(m_Spooler.DriverForModel("Quillory XX-1"), "");

    const QString name = m_Queues.UniqueName("added");
    const TSpoolerResult result =
        m_Spooler.AddQueue({name, "socket://127.0.0.1:9", "quillory-rv-218.ppd", "Quillory RV-218"});
    EXPECT_EQ(result.Answer, TSpoolerAnswer::Done) << qPrintable(result.Detail);
    TPrinterInfo info;
    ASSERT_TRUE(m_Spooler.GetPrinterInfo(name, info));
    EXPECT_EQ(info.PortName, "socket://127.0.0.1:9");
    EXPECT_EQ(info.DriverName, "Quillory RV-218");
    EXPECT_FALSE(info.WorkOffline);
    RunTool("lpadmin", {"-x", name});

    // A driver CUPS does not have is refused, and nothing is added.
    const QString refused = m_Queues.UniqueName("nodriver");
    EXPECT_EQ(m_Spooler.AddQueue({refused, "socket://127.0.0.1:9", "no-such.ppd", ""}).Answer,
              TSpoolerAnswer::Refused);
    EXPECT_FALSE(m_Spooler.PrinterExists(refused));
}
