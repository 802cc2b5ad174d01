// SPDX-License-Identifier: Apache-2.0
#include "platform/DeviceStatus.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Reads a printer's status byte in the way that suits the kind of file the path names.
// QueryPortStatus looks at the file type and hands sockets to StatusOfVirtualDevice and character
// devices to StatusOfCharDevice; other kinds fail. Both open a descriptor for one request and
// close it before they return, so nothing is held between calls. The caller's `status` is written
// only on success.
constexpr unsigned long kLpGetStatus = 0x060b;   // LPGETSTATUS of <linux/lp.h>
constexpr unsigned char kVusbStatus = 0x03;
constexpr int kVusbTimeoutMs = 2000;

bool StatusOfCharDevice(const QByteArray &path, unsigned char &status)
{
    // O_NONBLOCK asks the driver not to wait in open, and O_NOCTTY keeps a terminal device from
    // becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int value = 0;
    const bool ok = ::ioctl(fd, kLpGetStatus, &value) == 0;
    ::close(fd);
    if (ok)
        status = static_cast<unsigned char>(value & 0xFF);
    return ok;
}

// Loops because a stream socket may move fewer bytes than asked. The timeout applies to each wait,
// not to the whole transfer. A peer that closes early makes recv return 0, which counts as
// failure.
bool Transfer(int fd, void *data, size_t length, bool sending)
{
    auto *bytes = static_cast<unsigned char *>(data);
    while (length > 0) {
        pollfd pfd{fd, short(sending ? POLLOUT : POLLIN), 0};
        if (::poll(&pfd, 1, kVusbTimeoutMs) <= 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = sending ? ::send(fd, bytes, length, MSG_NOSIGNAL) : ::recv(fd, bytes, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= size_t(n);
    }
    return true;
}

bool StatusOfVirtualDevice(const QByteArray &path, unsigned char &status)
{
    sockaddr_un address{};
    // An equal length is refused too, which leaves room for the terminating zero that the cleared
    // address supplies.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    unsigned char request[5] = {kVusbStatus, 0, 0, 0, 0};
    unsigned char header[5] = {};
    ok = ok && Transfer(fd, request, sizeof(request), true) && Transfer(fd, header, sizeof(header), false);
    // The length is little-endian: bytes 1, 0, 0, 0 after the first give 1, the only length
    // accepted. The payload is read only if the first byte is 0 as well.
    const uint32_t length = header[1] | header[2] << 8 | header[3] << 16 | uint32_t(header[4]) << 24;
    unsigned char value = 0;
    ok = ok && header[0] == 0 && length == 1 && Transfer(fd, &value, 1, false);
    ::close(fd);
    if (ok)
        status = value;
    return ok;
}

} // namespace

bool QueryPortStatus(const QString &devicePath, unsigned char &status)
{
    if (devicePath.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(devicePath);
    // stat follows symbolic links, so a link is judged by its target.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    if (S_ISSOCK(st.st_mode))
        return StatusOfVirtualDevice(path, status);
    if (S_ISCHR(st.st_mode))
        return StatusOfCharDevice(path, status);
    return false;
}
