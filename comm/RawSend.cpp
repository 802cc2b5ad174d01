// SPDX-License-Identifier: Apache-2.0
#include "comm/RawSend.h"

#include "comm/HexString.h"
#include "comm/PortLibrary.h"
#include "platform/Spooler.h"
#include "platform/Trace.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sends raw bytes to a printer by three routes: a spooler job, a port or file path, or a USB
// printer's index. WriteRawToPort resolves its target with RawPortPath, then KindOf decides
// whether the bytes go to a device, a whole file or the port library. The port library route finds
// the index listed for the path and ends in SendRawToUSBPrinter, which opens, writes and closes
// within one call.
constexpr int kUsbWriteTimeoutMs = 2000;

bool IsUnderDev(const QString &path)
{
    return path.startsWith(QLatin1String("/dev/"));
}

// Repeats until all bytes are taken, since write may accept fewer: if 4 of 10 go through, the next
// round offers the remaining 6. An interrupting signal only repeats the call; any other error, or
// a count of zero, gives up with part of the data possibly sent.
bool WriteAllToFd(int fd, const char *data, qsizetype length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
    }
    return true;
}

// Devices are opened as they are: never created, no controlling terminal.
bool WriteToDevice(const QString &path, const QByteArray &data)
{
    // Without O_CREAT a missing device node makes the open fail instead of leaving an ordinary
    // file under /dev.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = WriteAllToFd(fd, data.constData(), data.size());
    ::close(fd);
    return ok;
}

// A virtual USB printer's socket and the usbfs node of a printer the port
// library reaches through libusb (/dev/bus/usb/BBB/DDD) cannot be written as
// files: the bytes go through the port library to the printer listed under
// that path.
bool WriteThroughPortLibrary(const QString &path, const QByteArray &data)
{
    // The refresh supplies the count that bounds the indices, and the same index is then used for
    // sending. A path that is no longer listed returns false.
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        QString devicePath;
        PortLibrary::GetUSBPrintFileName(i, devicePath);
        if (devicePath == path)
            return SendRawToUSBPrinter(data, i);
    }
    return false;
}

bool IsUsbfsNode(const QString &path)
{
    return path.startsWith(QLatin1String("/dev/bus/usb/"));
}

enum class TTargetKind { File, Device, Socket };

// Something that exists and is not a plain file (a device, a FIFO, a
// socket) is written as what it is and never replaced by a file.
TTargetKind KindOf(const QString &path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a device counts as a device.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISSOCK(st.st_mode))
            return TTargetKind::Socket;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return TTargetKind::Device;
    }
    // Reached for plain files, directories and paths that stat cannot read. A missing /dev/lp0 is
    // therefore a Device, whose open fails, while a missing /tmp/out.prn is a File.
    return IsUnderDev(path) ? TTargetKind::Device : TTargetKind::File;
}

bool WriteToFile(const QString &path, const QByteArray &data)
{
    return WholeFile::Write(path, data);
}

} // namespace

void HexToAnsi(const QString &hex, bool bReplace, QByteArray &bytes)
{
    bytes = HexString::CompactToBytes(hex, bReplace, HexString::InvalidPair::Skip);
}

bool SendRawToPrinter(const QString &printerName, const QByteArray &bytes, const QString &documentName)
{
    // An unknown printer is refused before any job is handed to the spooler.
    if (!Spooler().PrinterExists(printerName))
        return false;
    return Spooler().SendRawJob(printerName, documentName, bytes);
}

// Port names count from 1 and device nodes from 0: LPT1 becomes /dev/lp0 and "com3:" becomes
// /dev/ttyS2. LPT0 does not match. Relative paths give an empty string, which callers take as a
// refusal.
QString RawPortPath(const QString &target)
{
    static const QRegularExpression kPortName(QStringLiteral("^(LPT|COM)([1-9][0-9]{0,2}):?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPortName.match(target);
    if (match.hasMatch()) {
        const int number = match.captured(2).toInt() - 1;
        const bool parallel = match.captured(1).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
        return (parallel ? QStringLiteral("/dev/lp%1") : QStringLiteral("/dev/ttyS%1")).arg(number);
    }
    if (QDir::isAbsolutePath(target))
        return QDir::cleanPath(target);
    return QString();
}

bool WriteRawToPort(const QByteArray &bytes, int length, const QString &target)
{
    const QString path = RawPortPath(target);
    // The length may be shorter than the data, and then only that many leading bytes are sent; a
    // negative or larger one is refused before anything is opened.
    if (path.isEmpty() || length < 0 || length > bytes.size()) {
        PS_TRACE("WriteRawToPort: refused target or length");
        return false;
    }
    const QByteArray data = bytes.left(length);
    switch (KindOf(path)) {
    case TTargetKind::Socket:
        return WriteThroughPortLibrary(path, data);
    case TTargetKind::Device:
        // usbfs nodes are character devices, so KindOf reports them as Device and they have to be
        // picked out here by their path.
        return IsUsbfsNode(path) ? WriteThroughPortLibrary(path, data) : WriteToDevice(path, data);
    case TTargetKind::File:
        break;
    }
    return WriteToFile(path, data);
}

bool SendRawToUSBPrinter(const QByteArray &bytes, int index)
{
    // The list index starts at 0, but the port library numbers its ports from 1.
    const int handle = PortLibrary::OpenPrinterUSBPort(index + 1);
    if (handle == -1)
        return false;
    const int written = PortLibrary::WritePort(
        handle, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()),
        kUsbWriteTimeoutMs);
    // Closed before the count is judged, so a failed or short write also releases the port.
    PortLibrary::CloseUSBPort(handle);
    return written == bytes.size();
}
