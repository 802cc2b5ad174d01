// SPDX-License-Identifier: Apache-2.0
// The loader of the port-access library in comm/. This test executable lives
// in a folder of its own, so that no libzid_ir.so lies beside it unless a
// test puts one there.
#include "EmulatorTestSupport.h"

#include "comm/PortLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Checks how the port library is found and loaded, and what its callers get when it is not there.
// Each test chooses a library through environment variables and then calls PortLibrary, whose
// state is reset before and after. Trace messages are gathered in this list by CollectTrace while
// a fixture test runs. The search beside the executable is tried in a child process, started from
// a copy of this program in its own folder.
QStringList g_trace;

void CollectTrace(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Messages of other categories are dropped here, not passed on to the previous handler.
    if (context.category && QByteArray(context.category) == "printer.trace")
        g_trace << message;
}

class PortLibraryLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLoggingCategory::setFilterRules("printer.trace.debug=true");
        g_trace.clear();
        m_previous = qInstallMessageHandler(CollectTrace);
        PortLibrary::ResetForTests();
    }
    void TearDown() override
    {
        // The handler, the logging rules and the environment belong to the whole process, so they
        // are put back for the tests that follow.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        qunsetenv("PRINTER_SETTINGS_PORTLIB");
        qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
        PortLibrary::ResetForTests();
    }
    static int TraceCount(const QString &text)
    {
        return int(g_trace.filter(text).size());
    }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(PortLibraryLoaderTest, MissingLibraryMeansNoPrintersAndOneTraceMessage)
{
    qputenv("PRINTER_SETTINGS_PORTLIB", "/nonexistent/libzid_ir.so");
    EXPECT_FALSE(PortLibrary::Available());
    EXPECT_EQ(PortLibrary::USBPrintRefresh(), 0);
    // Filled beforehand, so that empty strings afterwards prove the calls cleared them.
    QString path = "old", port = "old", id = "old";
    PortLibrary::GetUSBPrintFileName(0, path);
    PortLibrary::GetUSBHWID(0, port, id);
    EXPECT_TRUE(path.isEmpty() && port.isEmpty() && id.isEmpty());
    EXPECT_EQ(PortLibrary::OpenPrinterUSBPort(1), -1);
    const unsigned char bytes[2] = {0x1B, 0x40};
    EXPECT_EQ(PortLibrary::WritePort(3, bytes, 2, 2000), -2);
    unsigned char buffer[8];
    // Starts at 0 so that the check below shows the failed read set an error, one that differs
    // from a timeout.
    int lastError = 0;
    EXPECT_EQ(PortLibrary::ReadPort(3, buffer, 8, 100, lastError), 0);
    EXPECT_NE(lastError, 0);
    EXPECT_NE(lastError, PortLibrary::kErrorTimeout);
    PortLibrary::CloseUSBPort(3);
    // Eight calls were made without a library, yet the message may appear only once.
    EXPECT_EQ(TraceCount("not found"), 1) << g_trace.join('\n').toStdString();
}

TEST_F(PortLibraryLoaderTest, ALibraryWithoutTheSevenFunctionsIsNotUsed)
{
    qputenv("PRINTER_SETTINGS_PORTLIB", PS_TEST_FOREIGN_LIBRARY);
    EXPECT_FALSE(PortLibrary::Available());
}

TEST_F(PortLibraryLoaderTest, ConfiguredLibraryReachesTheVirtualPrinters)
{
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")}, "lp.sock"));
    qputenv("PRINTER_SETTINGS_PORTLIB", testsupport::binPath("libzid_ir.so").toLocal8Bit());
    // Names the folder that holds lp.sock, the single socket there, hence the one printer counted
    // below.
    qputenv("PRINTER_SETTINGS_VUSB_DIR", emulator.VusbFolder().toLocal8Bit());
    ASSERT_TRUE(PortLibrary::Available());
    ASSERT_EQ(PortLibrary::USBPrintRefresh(), 1);
    QString path, port, id;
    PortLibrary::GetUSBPrintFileName(0, path);
    PortLibrary::GetUSBHWID(0, port, id);
    EXPECT_EQ(path, emulator.SocketPath());
    // The serial is the socket's file name without its ending.
    EXPECT_EQ(port, "vusb://Quillory/FX-100?serial=lp");
    EXPECT_TRUE(id.startsWith("MFG:Quillory;MDL:FX-100;"));

    // The same printer is index 0 in the two queries above but number 1 here.
    const int handle = PortLibrary::OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    const QByteArray get = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
    EXPECT_EQ(PortLibrary::WritePort(handle, reinterpret_cast<const unsigned char *>(get.constData()),
                                     int(get.size()), 2000), get.size());
    unsigned char buffer[1024];
    int lastError = -1;
    const int n = PortLibrary::ReadPort(handle, buffer, sizeof buffer, 3000, lastError);
    EXPECT_EQ(lastError, 0);
    // Five prefix bytes, count, id, length, one value byte and three tail bytes make 12.
    EXPECT_EQ(n, 12);
    // The only reply has been read, so this one must run into its timeout and say so in lastError.
    EXPECT_EQ(PortLibrary::ReadPort(handle, buffer, sizeof buffer, 20, lastError), 0);
    EXPECT_EQ(lastError, PortLibrary::kErrorTimeout);
    PortLibrary::CloseUSBPort(handle);
}

// Run as a child process from a copy of this executable (see below): passes
// when the library's availability is what PS_LOADER_CHILD says.
TEST(PortLibraryLoaderChild, ReportsWhetherTheLibraryLoads)
{
    const QByteArray expected = qgetenv("PS_LOADER_CHILD");
    // In an ordinary run of all tests the variable is not set, and there is nothing to compare
    // with.
    if (expected.isEmpty())
        GTEST_SKIP() << "runs only as the child of LibraryBesideTheExecutableIsFound";
    EXPECT_EQ(PortLibrary::Available(), expected == "1");
}

// A copy of this executable in a folder of its own, with and without the
// library beside it; the test's own folder is never touched.
TEST_F(PortLibraryLoaderTest, LibraryBesideTheExecutableIsFound)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath("loader_child");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    auto childSees = [&](const char *expected) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PS_LOADER_CHILD", expected);
        env.insert("PRINTER_SETTINGS_PORTLIB", "/nonexistent/libzid_ir.so");   // tried first, missing
        child.setProcessEnvironment(env);
        // The filter keeps the child from running the parent test, which would start further
        // children.
        child.start(copy, {"--gtest_filter=PortLibraryLoaderChild.*"});
        EXPECT_TRUE(child.waitForFinished(30000));
        const QByteArray out = child.readAllStandardOutput();
        // A skipped test or a filter that matches nothing also exits with 0, but reports no passed
        // test, so the text is checked too.
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
        return child.exitCode() == 0;
    };
    // Has to come before the copy below, while the executable is still alone in its folder.
    EXPECT_TRUE(childSees("0"));
    ASSERT_TRUE(QFile::copy(testsupport::binPath("libzid_ir.so"), folder.filePath("libzid_ir.so")));
    EXPECT_TRUE(childSees("1"));
}

} // namespace
