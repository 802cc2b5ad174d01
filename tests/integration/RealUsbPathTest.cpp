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

#include <QRegularExpression>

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

} // namespace
