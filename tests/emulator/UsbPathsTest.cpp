// SPDX-License-Identifier: Apache-2.0
// libzid_ir.so over the two real USB paths: usblp nodes and libusb, played
// by the preloaded doubles of tests/doubles (this test runs with both in
// LD_PRELOAD) whose printers are printer-emulator processes.
#include "EmulatorTestSupport.h"

#include "portlib/zid_ir.h"
#include "tests/support/Sanitizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Runs the port library against emulated printers that appear as usblp nodes or libusb devices.
// UsbPrinters describes them in PS_FAKE_USBLP and PS_FAKE_LIBUSB, where an entry ends in the
// socket of the emulator that plays the printer. Printers are therefore started and added first,
// then USBPrintRefresh builds the list, and the calls by index or number follow. UsbPathTest
// repeats its tests on both paths, while UsbPathsTogetherTest covers ordering, duplicates and the
// kernel driver when both are present. Both fixtures skip their tests if a double they need is not
// loaded.
enum class TPath { Usblp, Libusb };

// GoogleTest appends this to the test name, so it may hold only letters, digits and underscores.
std::string PathName(const ::testing::TestParamInfo<TPath> &info)
{
    return info.param == TPath::Usblp ? "Usblp" : "Libusb";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TPath;
// without it a failure would show the parameter as a bare number or bytes.
void PrintTo(TPath path, std::ostream *out)
{
    *out << (path == TPath::Usblp ? "usblp" : "libusb");
}

// Searches the symbols already loaded into the process, so the test needs no link to the doubles
// and can still start without them.
bool DoubleLoaded(TPath path)
{
    return dlsym(RTLD_DEFAULT, path == TPath::Usblp ? "ps_fake_usblp_loaded" : "ps_fake_libusb_kernel_driver");
}

// Returns -2 if the double is not loaded, which matches neither the 1 (held) nor the 0 (detached)
// that the tests expect.
int KernelDriverHeld(int bus, int address)
{
    using F = int (*)(int, int);
    const auto f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, "ps_fake_libusb_kernel_driver"));
    return f ? f(bus, address) : -2;
}

std::string Port(int index, std::string *deviceId = nullptr)
{
    char port[1024] = {}, id[1024] = {};
    GetUSBHWID(index, port, sizeof port, id, sizeof id);
    if (deviceId)
        *deviceId = id;
    return port;
}

std::string FileName(int index)
{
    char buffer[1024] = {};
    int size = sizeof buffer;
    GetUSBPrintFileName(index, buffer, &size);
    return buffer;
}

const unsigned char *Bytes(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// An flock on the lock file the double checks: another process has the
// printer (usblp: the node open; libusb: the interface claimed).
class THeldByOtherProcess
{
public:
    // The lock belongs to this open of the file, so it conflicts with a separate open of the same
    // file even within one process. LOCK_NB makes a failure show at once in Held(), which the
    // tests check before going on. O_CLOEXEC keeps child processes from inheriting the descriptor
    // and with it the lock.
    THeldByOtherProcess(const QString &socket, TPath path)
    {
        const QByteArray file = (socket + (path == TPath::Usblp ? ".lock" : ".claim")).toLocal8Bit();
        m_fd = ::open(file.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        m_held = m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor releases the lock; the file itself stays.
    ~THeldByOtherProcess()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// Emulated printers plugged in on the real USB paths: entries of the two
// doubles' configurations. No virtual printer is visible.
class UsbPrinters
{
public:
    // An empty folder hides virtual printers that would otherwise add to the counts.
    UsbPrinters() { qputenv("PRINTER_SETTINGS_VUSB_DIR", m_noVirtualPrinters.path().toLocal8Bit()); }
    // The variables are process-wide, so they are cleared here for the next test, or the next
    // round of a loop that makes a new UsbPrinters.
    ~UsbPrinters()
    {
        qunsetenv("PS_FAKE_USBLP");
        qunsetenv("PS_FAKE_LIBUSB");
        qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
    }

    // The printer as usblp node lp<minor> at bus 1, `address`.
    void AddUsblp(const TEmulatorProcess &printer, int minor, int address, const QString &serial)
    {
        // Minor 0 at address 9 with serial SER-9 gives "0:1:9:SER-9:" and then the socket path.
        // Serial and path are filled in by one arg call, so a '%' in the serial is not taken for a
        // place marker.
        m_usblp << QString("%1:1:%2:%3:%4").arg(minor).arg(address).arg(serial, printer.SocketPath());
        // The whole variable is written again on each addition, with the entries joined by ';'.
        qputenv("PS_FAKE_USBLP", m_usblp.join(';').toLocal8Bit());
    }
    // The printer as a libusb device at bus 1, `address`; `driverHeld`: usblp
    // holds its printer interface.
    void AddLibusb(const TEmulatorProcess &printer, int address, const QString &serial, bool driverHeld = false)
    {
        // Address 9 with serial SER-9 gives "1:9:-:SER-9:" and then the socket path; "k" replaces
        // "-" if the kernel driver holds the interface.
        m_libusb << QString("1:%1:%2:%3:%4").arg(address).arg(driverHeld ? "k" : "-", serial, printer.SocketPath());
        qputenv("PS_FAKE_LIBUSB", m_libusb.join(';').toLocal8Bit());
    }

private:
    QTemporaryDir m_noVirtualPrinters;
    QStringList m_usblp;
    QStringList m_libusb;
};

QStringList SchemeArgs(const QStringList &extra = {})
{
    return QStringList{"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")} + extra;
}

const QByteArray kGetFrame = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
const QByteArray kGetReply = Hex("1B 1D 1E 05 03 01 21 01 02 1B 1D 1F");

// One emulated printer on the path of the parameter, at bus 1 address 9.
class UsbPathTest : public ::testing::TestWithParam<TPath>
{
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can rely on the double.
    void SetUp() override
    {
        if (!DoubleLoaded(GetParam()))
            GTEST_SKIP() << "the double of this path is not preloaded (libusb missing at build time?)";
    }

    // Starts the printer before adding it, since the entry needs its socket path. The serial given
    // here is the USB one, separate from the SN field of the device ID. driverHeld has no effect
    // on the usblp path.
    bool Plug(const QStringList &extra = {}, const QString &serial = "SER-9", bool driverHeld = false)
    {
        QStringList args = SchemeArgs(extra) + QStringList{"--log", m_printer.FilePath("transfers.log")};
        if (!m_printer.Start(args))
            return false;
        if (GetParam() == TPath::Usblp)
            m_usb.AddUsblp(m_printer, 0, 9, serial);
        else
            m_usb.AddLibusb(m_printer, 9, serial, driverHeld);
        return true;
    }

    // Follows from what Plug adds: minor 0 on the usblp path, and bus 1, address 9 on the libusb
    // path, each padded to three digits.
    std::string DevicePath() const
    {
        return GetParam() == TPath::Usblp ? "/dev/usb/lp0" : "/dev/bus/usb/001/009";
    }

    // Hex lines of the transfers the printer received.
    QStringList Received()
    {
        QStringList received;
        for (const QByteArray &line : ReadWholeFile(m_printer.FilePath("transfers.log")).split('\n')) {
            // Lines without " W " are passed over; from the others the three characters of the
            // marker are cut, leaving the hex bytes in log order.
            const qsizetype at = line.indexOf(" W ");
            if (at >= 0)
                received << QString::fromLatin1(line.mid(at + 3)).trimmed();
        }
        return received;
    }

    TEmulatorProcess m_printer;
    UsbPrinters m_usb;
};

TEST_P(UsbPathTest, ListsThePrinterUnderItsCupsDeviceUri)
{
    ASSERT_TRUE(Plug());
    ASSERT_EQ(USBPrintRefresh(), 1);
    std::string id;
    // The serial in the URI is the USB one, SER-9, although the device ID says SN:printer.
    EXPECT_EQ(Port(0, &id), "usb://Quillory/FX-100?serial=SER-9");
    EXPECT_EQ(id, "MFG:Quillory;MDL:FX-100;CMD:ESC/P;CLS:PRINTER;SN:printer;");
    EXPECT_EQ(FileName(0), DevicePath());
}

// A device ID longer than 255 bytes: the high byte of the length prefix counts.
TEST_P(UsbPathTest, DeviceIdIsReadPastItsTwoByteLengthPrefix)
{
    // 38 characters, 300 times 'd' and a semicolon make 339, more than one byte can count, so a
    // reader using only the low byte would cut the text short.
    const std::string id = "MFG:Quillory;MDL:RV-218;CMD:ESC/P;DES:" + std::string(300, 'd') + ";";
    // With an empty USB serial and no SN field, the URI has no serial part.
    ASSERT_TRUE(Plug({"--device-id", QString::fromStdString(id)}, ""));
    ASSERT_EQ(USBPrintRefresh(), 1);
    std::string read;
    EXPECT_EQ(Port(0, &read), "usb://Quillory/RV-218");
    EXPECT_EQ(read, id);
}

TEST_P(UsbPathTest, PortStatusByteIsThePrintersOwn)
{
    ASSERT_TRUE(Plug({"--fault", "busy"}));
    ASSERT_EQ(USBPrintRefresh(), 1);
    unsigned char status = 0;
    // The status call takes a device path, not a handle, so no port is opened first. It returns 1
    // on success and 0 for the two paths below, where nothing is plugged in.
    ASSERT_EQ(GetUSBPortStatus(FileName(0).c_str(), &status), 1);
    EXPECT_EQ(status, 0x1F);
    EXPECT_EQ(GetUSBPortStatus("/dev/usb/lp7", &status), 0);
    EXPECT_EQ(GetUSBPortStatus("/dev/bus/usb/001/077", &status), 0);
}

TEST_P(UsbPathTest, PageReadAndSetReachThePrinterByteForByte)
{
    ASSERT_TRUE(Plug());
    ASSERT_EQ(USBPrintRefresh(), 1);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(WritePort(handle, Bytes(kGetFrame), int(kGetFrame.size()), 2000), kGetFrame.size());
    unsigned char buffer[16] = {};
    errno = 123;
    ASSERT_EQ(ReadPort(handle, buffer, 5, 3000), 5);   // the rest stays for the next read
    EXPECT_EQ(errno, 0);
    ASSERT_EQ(ReadPort(handle, buffer + 5, 11, 3000), 7);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(buffer), 12), kGetReply);
    errno = 0;
    // All 12 bytes have been read, so this read waits out its 50 ms and reports a time-out.
    EXPECT_EQ(ReadPort(handle, buffer, sizeof buffer, 50), 0);
    EXPECT_EQ(errno, ETIMEDOUT);

    // Three frames, each with its own opening and closing bytes, passed as one 25-byte write.
    const QByteArray set = Hex("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 00 21 FB 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F");
    EXPECT_EQ(WritePort(handle, Bytes(set), int(set.size()), 2000), set.size());
    CloseUSBPort(handle);
    // One log line per WritePort call, in order: neither write was split, and the two were not
    // merged.
    EXPECT_EQ(Received(), QStringList({kGetFrame.toHex(' ').toUpper(), set.toHex(' ').toUpper()}));
}

TEST_P(UsbPathTest, APrinterAnotherProgramHoldsFailsAtOnceAsBusy)
{
    ASSERT_TRUE(Plug());
    // Taken after Plug, since the lock file's name is built from the printer's socket path.
    THeldByOtherProcess other(m_printer.SocketPath(), GetParam());
    ASSERT_TRUE(other.Held());
    // Still listed by its name: usblp's from sysfs (no open), libusb's by
    // GET_DEVICE_ID, which needs no claim.
    ASSERT_EQ(USBPrintRefresh(), 1);
    EXPECT_EQ(Port(0), "usb://Quillory/FX-100?serial=SER-9");
    errno = 0;
    // EBUSY lets a caller tell a printer in use from one that is missing. The status query fails
    // too, and the empty log shows that nothing was sent to the printer.
    EXPECT_EQ(OpenPrinterUSBPort(1), -1);
    EXPECT_EQ(errno, EBUSY);
    unsigned char status = 0;
    EXPECT_EQ(GetUSBPortStatus(DevicePath().c_str(), &status), 0);
    EXPECT_TRUE(Received().isEmpty());
}

TEST_P(UsbPathTest, UnplugMidExchangeFailsTheReadWithoutWaitingOutTheTimeOut)
{
    ASSERT_TRUE(Plug({"--fault", "drop"}));   // gone after the first frame
    ASSERT_EQ(USBPrintRefresh(), 1);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(WritePort(handle, Bytes(kGetFrame), int(kGetFrame.size()), 2000), kGetFrame.size());
    unsigned char buffer[64];
    QElapsedTimer timer;
    timer.start();
    errno = 0;
    // The time-out is far longer than the unplug should take, so the elapsed time shows whether
    // the read noticed it. ENODEV sets this apart from the ETIMEDOUT of a silent printer.
    EXPECT_EQ(ReadPort(handle, buffer, sizeof buffer, 20000), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(WritePort(handle, Bytes(kGetFrame), int(kGetFrame.size()), 2000), -2);
    CloseUSBPort(handle);
}

INSTANTIATE_TEST_SUITE_P(Paths, UsbPathTest, ::testing::Values(TPath::Usblp, TPath::Libusb), PathName);

class UsbPathsTogetherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are needed because these tests compare what the two paths report.
        if (!DoubleLoaded(TPath::Usblp) || !DoubleLoaded(TPath::Libusb))
            GTEST_SKIP() << "both doubles must be preloaded (libusb missing at build time?)";
    }
    UsbPrinters m_usb;
};

TEST_F(UsbPathsTogetherTest, APrinterSeenThroughBothPathsIsListedOnceThroughUsblp)
{
    TEmulatorProcess printer;
    ASSERT_TRUE(printer.Start(SchemeArgs()));
    // Both entries say bus 1, address 7, so they describe one device. The libusb one is marked as
    // held by the driver, as it is when usblp has a node for the printer.
    m_usb.AddUsblp(printer, 0, 7, "S-1");
    m_usb.AddLibusb(printer, 7, "S-1", true);
    ASSERT_EQ(USBPrintRefresh(), 1);
    EXPECT_EQ(FileName(0), "/dev/usb/lp0");
    EXPECT_EQ(Port(0), "usb://Quillory/FX-100?serial=S-1");
}

TEST_F(UsbPathsTogetherTest, PrintersAreOrderedByBusAndAddressWhicheverPathFindsThem)
{
    TEmulatorProcess a, b, c;
    ASSERT_TRUE(a.Start(SchemeArgs({"--model", "A-1"})));
    ASSERT_TRUE(b.Start(SchemeArgs({"--model", "B-2"})));
    ASSERT_TRUE(c.Start(SchemeArgs({"--model", "C-3"})));
    // The usblp printer at address 12 lies between the libusb ones at 3 and 40, so listing one
    // path after the other would fail. Comparing the addresses as plain text would fail too,
    // putting 12 before 3.
    m_usb.AddUsblp(a, 0, 12, "a");
    m_usb.AddLibusb(b, 3, "b");
    m_usb.AddLibusb(c, 40, "c");
    ASSERT_EQ(USBPrintRefresh(), 3);
    EXPECT_EQ(Port(0), "usb://Quillory/B-2?serial=b");
    EXPECT_EQ(Port(1), "usb://Quillory/A-1?serial=a");
    EXPECT_EQ(Port(2), "usb://Quillory/C-3?serial=c");
}

// A usblp node in use elsewhere cannot say where it sits: a libusb printer
// that a kernel driver holds may be that very node, and is not taken from it.
TEST_F(UsbPathsTogetherTest, ADriverHeldPrinterIsLeftToABusyUsblpNode)
{
    TEmulatorProcess printer;
    ASSERT_TRUE(printer.Start(SchemeArgs()));
    m_usb.AddUsblp(printer, 0, 7, "S-1");
    m_usb.AddLibusb(printer, 7, "S-1", true);
    // The node must be busy before the refresh, because the listing is what is tested here.
    THeldByOtherProcess other(printer.SocketPath(), TPath::Usblp);
    ASSERT_TRUE(other.Held());
    ASSERT_EQ(USBPrintRefresh(), 1);
    EXPECT_EQ(FileName(0), "/dev/usb/lp0");
}

TEST_F(UsbPathsTogetherTest, TheKernelDriverIsDetachedOnlyForTheExchange)
{
    TEmulatorProcess printer;
    ASSERT_TRUE(printer.Start(SchemeArgs()));
    m_usb.AddLibusb(printer, 5, "S-5", true);   // usblp holds it, but has no node here
    ASSERT_EQ(USBPrintRefresh(), 1);
    // Listing alone leaves the driver attached. Opening detaches it, and closing has to attach it
    // again, or the printer would stay without its driver.
    EXPECT_EQ(KernelDriverHeld(1, 5), 1);
    const int handle = OpenPrinterUSBPort(1);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(KernelDriverHeld(1, 5), 0);
    ASSERT_EQ(WritePort(handle, Bytes(kGetFrame), int(kGetFrame.size()), 2000), kGetFrame.size());
    unsigned char buffer[64];
    // ReadPort is an argument of the constructor, so it has filled the buffer before the bytes are
    // copied out of it.
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(buffer), ReadPort(handle, buffer, sizeof buffer, 3000)), kGetReply);
    CloseUSBPort(handle);
    EXPECT_EQ(KernelDriverHeld(1, 5), 1);
    unsigned char status = 0;
    EXPECT_EQ(GetUSBPortStatus("/dev/bus/usb/001/005", &status), 1);
    // The status query has no handle to close, so the driver must be attached again by the time it
    // returns.
    EXPECT_EQ(KernelDriverHeld(1, 5), 1);
}

// The device URI CUPS's own usb backend lists for a printer (run over the
// libusb double): the name a queue made with lpinfo -v carries.
QString CupsBackendUri(const QString &libusbConfig)
{
    QProcess backend;
    // The configuration is set for the child only. The rest of the environment is passed on,
    // including LD_PRELOAD, which brings the double into the backend.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PS_FAKE_LIBUSB", libusbConfig);
    backend.setProcessEnvironment(env);
    // Run without arguments, a CUPS backend lists its devices instead of printing.
    backend.start(QStringLiteral("/usr/lib/cups/backend/usb"), QStringList());
    if (!backend.waitForFinished(20000))
        return "(backend did not finish)";
    // Captures the URI of the first "direct" line, up to the space before the quoted fields.
    // Without such a line the result is empty, which the caller also rejects.
    const QRegularExpression direct("^direct (usb://\\S+) ", QRegularExpression::MultilineOption);
    return direct.match(QString::fromUtf8(backend.readAllStandardOutput())).captured(1);
}

TEST_F(UsbPathsTogetherTest, PortNamesAreTheUrisOfCupsUsbBackend)
{
    if (!QFile::exists("/usr/lib/cups/backend/usb"))
        GTEST_SKIP() << "CUPS's usb backend is not installed";
    if (testsupport::kAddressSanitizer)
        GTEST_SKIP() << "the fake libusb of this build cannot be preloaded into CUPS's backend";
    // The cases cover a USB serial beside an SN field, an empty USB serial, the long key names, an
    // ID without a maker, and characters that need encoding. The backend supplies the expected URI
    // for each.
    struct TCase { const char *deviceId, *serial; };
    const TCase cases[] = {
        {"MFG:Quillory;MDL:RV-218;SN:in-the-id;", "USB-7"},
        {"MFG:Quillory;MDL:RV-218;SN:in-the-id;", ""},
        {"MANUFACTURER:Hewlett-Packard;MODEL:HP Laser 5;", "x y"},
        {"MDL:Foo Bar 9;", "s"},
        {"MFG:A B/C;MDL:x y?z#%\xc3\xa9;", "q#r&"},
    };
    for (const TCase &c : cases) {
        TEmulatorProcess printer;
        ASSERT_TRUE(printer.Start(SchemeArgs({"--device-id", QString::fromUtf8(c.deviceId)})));
        // The same layout as an AddLibusb entry: bus 1, address 4, no driver attached.
        const QString config = QString("1:4:-:%1:%2").arg(c.serial, printer.SocketPath());
        const QString expected = CupsBackendUri(config);
        ASSERT_TRUE(expected.startsWith("usb://")) << c.deviceId << " " << expected.toStdString();
        for (const TPath path : {TPath::Libusb, TPath::Usblp}) {
            // Made anew for each path, so the printer of the previous round is unplugged by the
            // destructor and the count stays at 1.
            UsbPrinters usb;
            if (path == TPath::Libusb)
                usb.AddLibusb(printer, 4, c.serial);
            else
                usb.AddUsblp(printer, 0, 4, c.serial);
            ASSERT_EQ(USBPrintRefresh(), 1);
            EXPECT_EQ(Port(0), expected.toStdString()) << (path == TPath::Libusb ? "libusb: " : "usblp: ")
                                                       << c.deviceId;
        }
    }
}

} // namespace
