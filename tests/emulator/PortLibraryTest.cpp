// SPDX-License-Identifier: Apache-2.0
// libzid_ir.so over virtual USB printers (no usblp device exists here).
#include "EmulatorTestSupport.h"

#include "portlib/zid_ir.h"

#include <QDir>
#include <QFile>

#include <cups/http.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Exercises the port library's calls against emulator processes whose sockets lie in a folder
// named by PRINTER_SETTINGS_VUSB_DIR. USBPrintRefresh comes first in a test, because it builds the
// list that the later calls look things up in. GetUSBHWID and GetUSBPrintFileName take an index
// from 0, while OpenPrinterUSBPort takes a number from 1 and returns the handle for WritePort,
// ReadPort and CloseUSBPort. The tests after the fixture's do without it: one hands WritePort a
// pipe, one compares port names with libcups, one uses the default folder.
QStringList SchemeArgs()
{
    return {"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")};
}

// Both buffers start zeroed, so an index outside the list reads back as an empty string even if
// the library writes nothing.
std::string Port(int index, std::string *deviceId = nullptr)
{
    char port[1024] = {}, id[1024] = {};
    GetUSBHWID(index, port, sizeof port, id, sizeof id);
    if (deviceId)
        *deviceId = id;
    return port;
}

// The buffer is filled with 'x' instead of zeros, so the library must write the terminating null
// itself, also for an index outside the list. The size goes in by address as the capacity.
std::string FileName(int index, int size = 1024)
{
    std::vector<char> buffer(size_t(size), 'x');
    GetUSBPrintFileName(index, buffer.data(), &size);
    return buffer.data();
}

// Two printers in one folder, started in the reverse of their name order.
class PortLibraryTest : public ::testing::Test
{
protected:
    // The first printer keeps the model of the scheme, FX-100, and the second is renamed RV-1, so
    // a mixed-up order shows in the port name as well as in the file name.
    void SetUp() override
    {
        ASSERT_TRUE(m_b.Start(SchemeArgs(), "b-printer.sock", Folder()));
        ASSERT_TRUE(m_a.Start(SchemeArgs() + QStringList{"--model", "RV-1"}, "a-printer.sock", Folder()));
        qputenv("PRINTER_SETTINGS_VUSB_DIR", Folder().toLocal8Bit());
    }
    // The variable belongs to the whole process; left set, it would point later tests at a folder
    // that is gone.
    void TearDown() override { qunsetenv("PRINTER_SETTINGS_VUSB_DIR"); }

    QString Folder() const { return m_folder.path(); }

    // Declared before the processes, so it is destroyed after them and the folder outlasts the
    // emulators using it.
    QTemporaryDir m_folder;
    TEmulatorProcess m_b;
    TEmulatorProcess m_a;
};

TEST_F(PortLibraryTest, ListsVirtualPrintersByFileNameWithPortAndDeviceId)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    const QString folder = Folder();
    EXPECT_EQ(FileName(0), (folder + "/a-printer.sock").toStdString());
    EXPECT_EQ(FileName(1), (folder + "/b-printer.sock").toStdString());
    std::string id;
    EXPECT_EQ(Port(0, &id), "vusb://Quillory/RV-1?serial=a-printer");
    EXPECT_EQ(id, "MFG:Quillory;MDL:RV-1;CMD:ESC/P;CLS:PRINTER;SN:a-printer;");
    EXPECT_EQ(Port(1), "vusb://Quillory/FX-100?serial=b-printer");
    // With two printers the valid indexes are 0 and 1; one past the end and a negative one both
    // give an empty string, not an error.
    EXPECT_EQ(Port(2), "");
    EXPECT_EQ(FileName(-1), "");
}

TEST_F(PortLibraryTest, BuffersAreCutAndTerminated)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    // A capacity of 5 leaves room for four characters and the terminating null, hence the first
    // four of the path.
    EXPECT_EQ(FileName(0, 5), Folder().left(4).toStdString());
    char port[8], id[4];
    GetUSBHWID(0, port, sizeof port, id, sizeof id);
    EXPECT_STREQ(port, "vusb://");
    EXPECT_STREQ(id, "MFG");
}

TEST_F(PortLibraryTest, SocketsWithoutAPrinterAndOtherFilesAreSkipped)
{
    const QString folder = Folder();
    // The "0-" names sort before a-printer.sock, so if either file were listed, index 0 would
    // change as well as the count.
    QFile plain(folder + "/0-plain-file");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A socket left behind by a printer that died: bound, never listened.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray stale = (folder + "/0-stale.sock").toLocal8Bit();
    // The path is copied without its null; the zeroed address supplies it.
    std::memcpy(addr.sun_path, stale.constData(), size_t(stale.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // Closing the descriptor does not remove the socket's file, so the refresh still meets it in
    // the folder.
    close(fd);
    EXPECT_EQ(USBPrintRefresh(), 2);
    EXPECT_EQ(Port(0), "vusb://Quillory/RV-1?serial=a-printer");
}

TEST_F(PortLibraryTest, ExchangeWithAPrinter)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    const int handle = OpenPrinterUSBPort(2);   // index 1 + 1
    ASSERT_GE(handle, 0);
    // A request between an opening 1B 1D 1E and a closing 1B 1D 1F: one item, 21. The reply
    // repeats it with the two value bytes 01 02 after the item, so 10 bytes go out and 12 come
    // back.
    const QByteArray get = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
    EXPECT_EQ(WritePort(handle, reinterpret_cast<const unsigned char *>(get.constData()), int(get.size()), 2000),
              get.size());
    unsigned char buffer[1024];
    // A leftover value, to show that a successful read resets errno to 0.
    errno = 123;
    const int n = ReadPort(handle, buffer, sizeof buffer, 3000);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(buffer), n), Hex("1B 1D 1E 05 03 01 21 01 02 1B 1D 1F"));
    errno = 0;
    // The reply is used up, so this read runs out its 30 ms. The return value 0 alone does not
    // give the reason; errno does.
    EXPECT_EQ(ReadPort(handle, buffer, sizeof buffer, 30), 0);
    EXPECT_EQ(errno, ETIMEDOUT);
    CloseUSBPort(handle);
}

TEST_F(PortLibraryTest, ReadsNoMoreThanTheCapacity)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    const QByteArray get = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
    ASSERT_EQ(WritePort(handle, reinterpret_cast<const unsigned char *>(get.constData()), int(get.size()), 2000),
              get.size());
    unsigned char buffer[16] = {};
    // The reply has 12 bytes. The first read takes 5, and the second returns the 7 that are left
    // although 11 would fit, without waiting for more.
    EXPECT_EQ(ReadPort(handle, buffer, 5, 3000), 5);
    EXPECT_EQ(ReadPort(handle, buffer + 5, 11, 3000), 7);   // the rest of the reply
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(buffer), 12), Hex("1B 1D 1E 05 03 01 21 01 02 1B 1D 1F"));
    CloseUSBPort(handle);
}

TEST_F(PortLibraryTest, LargeWritesAreTakenWhole)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    // 3145745 bytes; the odd 17 keep the length from being a multiple of a round block size. One
    // call must report the full length, so the caller needs no loop for partial writes.
    const std::vector<unsigned char> job(3 * 1024 * 1024 + 17, 'x');
    EXPECT_EQ(WritePort(handle, job.data(), int(job.size()), 2000), int(job.size()));
    CloseUSBPort(handle);
}

TEST_F(PortLibraryTest, OpeningANumberOutsideTheListFails)
{
    ASSERT_EQ(USBPrintRefresh(), 2);
    EXPECT_EQ(OpenPrinterUSBPort(0), -1);
    EXPECT_EQ(OpenPrinterUSBPort(3), -1);
}

TEST_F(PortLibraryTest, AClosedConnectionFailsWritesAndReads)
{
    // A third printer beside the fixture's two; its "0-" name sorts first, so number 1 opens it.
    TEmulatorProcess dropping;
    ASSERT_TRUE(dropping.Start(SchemeArgs() + QStringList{"--fault", "drop"}, "0-dropping.sock", Folder()));
    ASSERT_EQ(USBPrintRefresh(), 3);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    const QByteArray get = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
    const auto *bytes = reinterpret_cast<const unsigned char *>(get.constData());
    // Still succeeds: the connection is dropped in answer to the frame, not before it.
    EXPECT_EQ(WritePort(handle, bytes, int(get.size()), 2000), get.size());
    unsigned char buffer[64];
    errno = 0;
    // Returns 0 as a time-out does, so the caller has to look at errno. The exact code is left
    // open here.
    EXPECT_EQ(ReadPort(handle, buffer, sizeof buffer, 500), 0);
    EXPECT_NE(errno, 0);
    EXPECT_EQ(WritePort(handle, bytes, int(get.size()), 2000), -2);
    CloseUSBPort(handle);
}

// A handle that is not a socket takes the usblp path. A non-blocking pipe
// stands in for the device: POLLOUT after the write means the device took
// the last transfer; a full pipe is a transfer still in flight, which a
// close would cancel, so it is not counted as written.
TEST(PortLibraryCharDeviceTest, AWriteCountsOnlyOnceTheLastTransferIsTaken)
{
    struct TCase { int pipeSize, length, expected; };
    const TCase cases[] = {
        {65536, 3, 3},        // taken at once
        {4096, 4096, -2},     // the only transfer stays in flight
        {4096, 8192, -2},     // the second transfer is never accepted
    };
    for (const TCase &c : cases) {
        int fds[2];
        // Nothing reads from fds[0], so what is written stays in the pipe and a full pipe never
        // becomes writable again.
        ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        // The call returns the capacity actually set, which the kernel may round up, hence the
        // comparison with "at least".
        ASSERT_GE(fcntl(fds[1], F_SETPIPE_SZ, c.pipeSize), c.pipeSize);
        const std::vector<unsigned char> data(size_t(c.length), 0x41);
        EXPECT_EQ(WritePort(fds[1], data.data(), c.length, 0), c.expected) << c.length;
        close(fds[0]);
        close(fds[1]);
    }
}

TEST(PortLibraryUriTest, PortNamesAreEncodedAsCupsEncodesThem)
{
    struct TCase { const char *make, *model, *serial; };
    const TCase cases[] = {
        {"Quillory", "RV-218", "A1"},
        {"Big Maker", "Model 1/2", "S N"},
        {"A/B%", "x%y?z", "q#r"},
        {"M\xc3\xbc" "ller", "\xc3\x9cn", ""},
        {"a@b[c]", "~!$'()*+,", "&="},
    };
    for (const TCase &c : cases) {
        // An empty serial leaves out the SN field, and the expected URI then has no serial query.
        std::string deviceId = std::string("MFG:") + c.make + ";MDL:" + c.model + ";";
        if (*c.serial)
            deviceId += std::string("SN:") + c.serial + ";";
        TEmulatorProcess emulator;
        ASSERT_TRUE(emulator.Start(SchemeArgs() + QStringList{"--device-id", QString::fromStdString(deviceId)}))
            << emulator.ErrorOutput().toStdString();
        qputenv("PRINTER_SETTINGS_VUSB_DIR", emulator.VusbFolder().toLocal8Bit());
        ASSERT_EQ(USBPrintRefresh(), 1);
        char expected[1024];
        // libcups builds the expected text, with the make in the host's place and model and serial
        // in the resource, so each part is encoded by its own rules.
        if (*c.serial)
            httpAssembleURIf(HTTP_URI_CODING_ALL, expected, sizeof expected, "vusb", nullptr, c.make, 0,
                             "/%s?serial=%s", c.model, c.serial);
        else
            httpAssembleURIf(HTTP_URI_CODING_ALL, expected, sizeof expected, "vusb", nullptr, c.make, 0, "/%s",
                             c.model);
        EXPECT_EQ(Port(0), expected) << deviceId;
    }
    qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
}

TEST(PortLibraryFolderTest, DefaultFolderIsBelowTheRuntimeFolderAndMayBeMissing)
{
    // Without the variable the library falls back to printer-settings/vusb below XDG_RUNTIME_DIR.
    // The test needs a runtime folder where that path does not exist yet.
    qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(USBPrintRefresh(), 0);   // the folder does not exist yet
    TEmulatorProcess emulator;   // creates the folder
    ASSERT_TRUE(emulator.Start(SchemeArgs(), "p.sock", runtime + "/printer-settings/vusb"));
    EXPECT_EQ(USBPrintRefresh(), 1);
    EXPECT_EQ(FileName(0), (runtime + "/printer-settings/vusb/p.sock").toStdString());
}

} // namespace
