// SPDX-License-Identifier: Apache-2.0
// The program over the real USB paths, usblp and libusb (each played by its
// preloaded double, backed by the emulator), on a queue whose device URI is
// the one CUPS's usb backend gives the printer: the ports and status
// commands, an exchange over USB and through the driver channel, the values
// command and the silent export (run mode 101). With the libusb path there
// is no usblp node at all.

#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

void PrintTo(TUsbPath path, std::ostream *out)
{
    *out << (path == TUsbPath::Usblp ? "usblp" : path == TUsbPath::Libusb ? "libusb" : "virtual");
}

namespace {

const QString kGetFormLength = QStringLiteral("1B 1D 1E 05 03 01 51 1B 1D 1F");

std::string PathName(const ::testing::TestParamInfo<TUsbPath> &info)
{
    return info.param == TUsbPath::Usblp ? "Usblp" : "Libusb";
}

QStringList Lines(const QString &output)
{
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class RealUsbPath : public ::testing::TestWithParam<TUsbPath>
{
protected:
    RealUsbPath() : m_Queues(GetParam()) {}

    void SetUp() override
    {
        const QString why = TEmulatedQueues::Unavailable(GetParam());
        if (!why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        qputenv("LC_ALL", "C");
        InitializeGlobalStrings();
        m_Queue = m_Queues.Start("realusb", "RV-218");
        ASSERT_FALSE(m_Queue.isEmpty()) << qPrintable(m_Queues.LastError());
        m_Port = QStringLiteral("usb://Quillory/RV-218?serial=%1").arg(m_Queue);
    }

    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }

    TEmulatedQueues m_Queues;
    QString m_Queue;
    QString m_Port;
};

TEST_P(RealUsbPath, PortsListThePrinterUnderItsQueuesDeviceUriAndStatusReadsIt)
{
    TProgramRun run = Cli({"ports"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(Lines(run.StandardOutput), QStringList({"QuilloryRV-218 - " + m_Port}));

    run = Cli({"status", m_Queue});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_TRUE(QRegularExpression("^port=" + QRegularExpression::escape(m_Port)
                                   + " online=1 usb=1 status=0x[0-9A-F]{2}\n$")
                    .match(run.StandardOutput)
                    .hasMatch())
        << qPrintable(run.StandardOutput);
}

TEST_P(RealUsbPath, ExchangesOverUsbAndThroughTheDriverReachThePrinter)
{
    for (const QString &how : {QStringLiteral("--read"), QStringLiteral("--driver")}) {
        const QStringList args = how == "--read" ? QStringList{"exchange", m_Queue, kGetFormLength, "--read", "64"}
                                                 : QStringList{"exchange", m_Queue, kGetFormLength, "--driver"};
        const TProgramRun run = Cli(args);
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(how + ": " + run.StandardError);
        EXPECT_TRUE(run.StandardOutput.startsWith("1B 1D 1E 05 03 01 51")) << qPrintable(run.StandardOutput);
    }
    EXPECT_EQ(m_Queues.Received(m_Queue), QStringList({kGetFormLength, kGetFormLength}));
}

TEST_P(RealUsbPath, ValuesAndTheSilentExportReadThePage)
{
    TSchemeOptions2 scheme;
    const QString path = testsupport::sourcePath("resources/drivers/3/RV-218_Settings.Dat");
    scheme.LoadFromFile(path);
    scheme.LoadPrinterMenu(path);
    const int items = scheme.GetItemLength(PageCode::Base);
    ASSERT_GT(items, 0);

    const TProgramRun values = Cli({"values", m_Queue});
    ASSERT_EQ(values.ExitCode, 0) << qPrintable(values.StandardError);
    const QStringList lines = Lines(values.StandardOutput);
    ASSERT_EQ(lines.size(), items);
    for (const QString &line : lines)
        EXPECT_NE(line.section('\t', 2, 2), "-") << qPrintable(line);   // every item was reported

    const TProgramRun run = m_Queues.RunProgram({m_Queue, "101"});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    const QStringList exported = QString::fromLatin1(m_Queues.ReadWorkFile(m_Queue)).split("\r\n");
    ASSERT_EQ(exported.size(), 2 + items + 1);
    EXPECT_TRUE(exported.at(0) == "[CurrentValues]");
    EXPECT_TRUE(exported.at(1).startsWith("Time = "));
}

INSTANTIATE_TEST_SUITE_P(Paths, RealUsbPath, ::testing::Values(TUsbPath::Usblp, TUsbPath::Libusb), PathName);

// Another process holds the printer as CUPS's backend does while it prints
// (an flock on the double's lock file): usblp's node is open, or the
// interface is claimed.
class THeldByCups
{
public:
    explicit THeldByCups(const QString &lockFile)
    {
        m_fd = ::open(lockFile.toLocal8Bit().constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~THeldByCups()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

const QString kInUse = QStringLiteral("the printer is in use by a print job (CUPS)");
const QString kUnplugged = QStringLiteral("the printer was unplugged or switched off");

// What the user is told when the printer cannot be reached: in use by a
// print job, or gone in the middle of the exchange, never a bare "did not
// answer"; a status that cannot be read is a failure, in text and JSON.
TEST_P(RealUsbPath, APrinterInUseByAPrintJobIsSaidToBeInUse)
{
    THeldByCups cups(m_Queues.UsbHolderLockFile(m_Queue));
    ASSERT_TRUE(cups.Held());

    TProgramRun run = Cli({"get", m_Queue, "4"});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.StandardError.contains(kInUse)) << qPrintable(run.StandardError);
    EXPECT_FALSE(run.StandardError.contains("did not answer")) << qPrintable(run.StandardError);

    run = Cli({"status", m_Queue});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.StandardOutput.endsWith("status=none\n")) << qPrintable(run.StandardOutput);
    EXPECT_TRUE(run.StandardError.contains(kInUse)) << qPrintable(run.StandardError);

    run = Cli({"status", m_Queue, "--json"});
    EXPECT_EQ(run.ExitCode, 1);
    const QJsonObject status = QJsonDocument::fromJson(run.StandardOutput.toUtf8()).object();
    EXPECT_TRUE(status.contains("status") && status.value("status").isNull()) << qPrintable(run.StandardOutput);
    EXPECT_TRUE(run.StandardError.contains(kInUse)) << qPrintable(run.StandardError);
    EXPECT_TRUE(m_Queues.Received(m_Queue).isEmpty());
}

class RealUsbPathDrop : public RealUsbPath
{
protected:
    void SetUp() override
    {
        const QString why = TEmulatedQueues::Unavailable(GetParam());
        if (!why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        qputenv("LC_ALL", "C");
        InitializeGlobalStrings();
        // The printer takes the first request and falls off the bus.
        m_Queue = m_Queues.Start("realdrop", "RV-218", {"--fault", "drop"});
        ASSERT_FALSE(m_Queue.isEmpty()) << qPrintable(m_Queues.LastError());
    }
};

TEST_P(RealUsbPathDrop, APrinterUnpluggedMidExchangeIsSaidToBeUnplugged)
{
    const TProgramRun run = Cli({"get", m_Queue, "4"});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.StandardError.contains(kUnplugged)) << qPrintable(run.StandardError);
    EXPECT_FALSE(run.StandardOutput.contains("value=")) << qPrintable(run.StandardOutput);
}

// A printer whose device ID has only the long keys MANUFACTURER and MODEL
// (CUPS reads them as MFG and MDL): listed, and its queue reaches it.
class RealUsbPathLongKeys : public RealUsbPath
{
protected:
    void SetUp() override
    {
        const QString why = TEmulatedQueues::Unavailable(GetParam());
        if (!why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        qputenv("LC_ALL", "C");
        InitializeGlobalStrings();
        m_Queue = m_Queues.Start("reallong", "RV-218",
                                 {"--device-id", "MANUFACTURER:Quillory;MODEL:RV-218;COMMAND SET:ESC/P;CLS:PRINTER;"});
        ASSERT_FALSE(m_Queue.isEmpty()) << qPrintable(m_Queues.LastError());
        m_Port = QStringLiteral("usb://Quillory/RV-218?serial=%1").arg(m_Queue);
    }
};

TEST_P(RealUsbPathLongKeys, ADeviceIdWithLongKeysIsListedAndReached)
{
    TProgramRun run = Cli({"ports"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_EQ(Lines(run.StandardOutput), QStringList({"QuilloryRV-218 - " + m_Port}));
    run = Cli({"exchange", m_Queue, kGetFormLength, "--driver"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
    EXPECT_TRUE(run.StandardOutput.startsWith("1B 1D 1E 05 03 01 51")) << qPrintable(run.StandardOutput);
}

INSTANTIATE_TEST_SUITE_P(Paths, RealUsbPathLongKeys, ::testing::Values(TUsbPath::Usblp, TUsbPath::Libusb),
                         PathName);

INSTANTIATE_TEST_SUITE_P(Paths, RealUsbPathDrop, ::testing::Values(TUsbPath::Usblp, TUsbPath::Libusb), PathName);

} // namespace
