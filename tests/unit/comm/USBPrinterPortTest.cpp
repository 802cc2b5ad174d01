// SPDX-License-Identifier: Apache-2.0
#include "VirtualPrinterFixture.h"

#include "comm/PrinterDiscovery.h"
#include "comm/RawSend.h"
#include "comm/USBPrinterPort.h"
#include "platform/DeviceStatus.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using USBPrinterPort = TVirtualPrinterFixture;

// Passing true makes the constructor search for printers at once, so both lists are filled without
// a call to RefreshPrinters. m_slFileNames holds the bare socket path, while m_slPort_FileName
// pairs the port with that path as port=path; the status tests below hand in the port part. The
// size is asserted first because the entries are then accessed by index.
TEST_F(USBPrinterPort, ListsThePrinterWithItsPathAndPort)
{
    TUSBPrinterPort port(true);
    ASSERT_EQ(port.m_slFileNames.size(), 1);
    EXPECT_EQ(port.m_slFileNames[0], m_dir.filePath("printer0"));
    EXPECT_EQ(port.m_slPort_FileName[0], DevicePort() + "=" + m_dir.filePath("printer0"));
}

// The second status is read through the same object without a refresh, so the byte has to come
// from the device on each call and not from a stored copy.
TEST_F(USBPrinterPort, StatusByteOfThePrinterOnThePort)
{
    m_device->SetStatus(0x1F);
    TUSBPrinterPort port(true);
    unsigned char status = 0;
    ASSERT_TRUE(port.GetPrinterStatusByte(DevicePort(), status));
    EXPECT_EQ(status, 0x1F);
    m_device->SetStatus(0x2A);
    ASSERT_TRUE(port.GetPrinterStatusByte(DevicePort(), status));
    EXPECT_EQ(status, 0x2A);
}

TEST_F(USBPrinterPort, UnknownOrNonUsbPortsFailWithoutTouchingTheDevice)
{
    TUSBPrinterPort port(true);
    // Counted after the port object exists, so requests made by its search for printers are left
    // out.
    const int before = int(m_device->Opcodes().size());
    // 0x55 must survive all three calls: a failed query leaves the caller's byte alone.
    unsigned char status = 0x55;
    EXPECT_FALSE(port.GetPrinterStatusByte("LPT1:", status));
    EXPECT_FALSE(port.GetPrinterStatusByte("usb://Other/Model?serial=1", status));
    EXPECT_FALSE(port.GetPrinterStatusByte(QString(), status));
    EXPECT_EQ(status, 0x55);
    EXPECT_EQ(int(m_device->Opcodes().size()), before);
}

TEST_F(USBPrinterPort, NoPrinterAttachedGivesEmptyListsAndNoStatus)
{
    // Removes the socket before the search starts, so the search finds no device.
    m_device.reset();
    TUSBPrinterPort port(true);
    EXPECT_TRUE(port.m_slFileNames.isEmpty());
    EXPECT_TRUE(port.m_slPort_FileName.isEmpty());
    unsigned char status = 0;
    EXPECT_FALSE(port.GetPrinterStatusByte("USB001", status));
}

// With false the constructor leaves the lists empty, and a caller has to call RefreshPrinters
// before using them.
TEST_F(USBPrinterPort, NotRefreshedUntilAsked)
{
    TUSBPrinterPort port(false);
    EXPECT_TRUE(port.m_slFileNames.isEmpty());
    port.RefreshPrinters();
    EXPECT_EQ(port.m_slFileNames.size(), 1);
}

// Needs no printer: an empty name, a missing path, a regular file (the test program itself) and a
// foreign device must all be refused without changing status.
TEST(PortStatus, OnlyDevicesAnswer)
{
    unsigned char status = 0x77;
    EXPECT_FALSE(QueryPortStatus(QString(), status));
    EXPECT_FALSE(QueryPortStatus("/nonexistent/ps-device", status));
    EXPECT_FALSE(QueryPortStatus(QCoreApplication::applicationFilePath(), status));
    // /dev/null is a character device without the printer status request.
    EXPECT_FALSE(QueryPortStatus("/dev/null", status));
    EXPECT_EQ(status, 0x77);
}

using Discovery = TVirtualPrinterFixture;

TEST_F(Discovery, UsbPrintersAreListedAndFoundByPort)
{
    TScriptedVusbDevice second(m_dir.filePath("printer1"), "MFG:Quillory;MDL:IJ-700;SN:2;");
    TScriptedVusbDevice nameless(m_dir.filePath("printer2"), "MFG:Quillory;CLS:PRINTER;");
    // The entry already present shows that ListUSBPrinters appends to the list, which is why the
    // printers are found from index 1 on.
    QStringList display{"kept"};
    QStringList paths;
    // The return value counts all three devices, but the one whose ID has no MDL field gets no
    // entry, so paths holds two.
    EXPECT_EQ(ListUSBPrinters(display, paths, "="), 3);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_TRUE(display[1].startsWith("QuilloryRV-218=")) << display[1].toStdString();
    EXPECT_EQ(paths, QStringList({m_dir.filePath("printer0"), m_dir.filePath("printer1")}));

    // Takes what follows the first equals sign, which is the separator; a further one inside the
    // port text would stay part of the port.
    const QString port1 = display[2].mid(display[2].indexOf('=') + 1);
    EXPECT_EQ(FindUSBPrinterIndexByPort(port1), 1);
    EXPECT_EQ(FindUSBPrinterIndexByPort(DevicePort()), 0);
    EXPECT_EQ(FindUSBPrinterIndexByPort("vusb://Nobody/None"), -1);
}

TEST_F(Discovery, LocalPortListPutsUsbPrintersWhereTheCommandStands)
{
    TScriptedVusbDevice second(m_dir.filePath("printer1"), "MFG:Quillory;MDL:IJ-700;SN:2;");
    QStringList display;
    QStringList files;
    // _USB expands in place into the two printers, so three words become four entries and the
    // other names keep their order. The lists run in parallel: display[i] describes files[i].
    EXPECT_EQ(BuildLocalPortList("/dev/null _USB /tmp/out.prn", &display, &files), 4);
    EXPECT_EQ(files, QStringList({"/dev/null", m_dir.filePath("printer0"), m_dir.filePath("printer1"), "/tmp/out.prn"}));
    ASSERT_EQ(display.size(), 4);
    EXPECT_EQ(display[1], "QuilloryRV-218 - " + DevicePort());
    EXPECT_EQ(display[3], QString("/tmp/out.prn"));
}

TEST_F(Discovery, RawWriteToAVirtualPrinterPathReachesThePrinter)
{
    // The port choice hands out the socket as the printer's device path.
    const QString path = m_dir.filePath("printer0");
    // The length is given explicitly: ESC, @ and the three letters make 5 bytes.
    EXPECT_TRUE(WriteRawToPort("\x1B@job", 5, path));
    EXPECT_EQ(m_device->Written(), QByteArray("\x1B@job"));
    EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile());   // still the socket

    // A socket nobody listens on is no printer: the write fails, the socket stays.
    const QByteArray stale = QFile::encodeName(m_dir.filePath("stale"));
    // bind creates the socket file and close leaves it behind. As listen is never called, a later
    // connect to it is refused.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, stale.constData(), size_t(stale.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_FALSE(WriteRawToPort("x", 1, m_dir.filePath("stale")));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("stale")));
    EXPECT_FALSE(QFileInfo(m_dir.filePath("stale")).isFile());
}

} // namespace
