#include "Transport.h"

#include "DeviceUri.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace zid {

int64_t NowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool WaitFor(int fd, short events, int64_t deadlineMs)
{
    for (;;) {
        const int64_t left = deadlineMs - NowMs();
        pollfd p {fd, events, 0};
        const int r = poll(&p, 1, left > 0 ? int(left) : 0);
        if (r > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

std::vector<TDevice> EnumerateDevices()
{
    std::vector<TDevice> devices;
    for (const std::string &path : usblp::ListDevices()) {
        TDevice d;
        d.path = path;
        if (usblp::ReadDeviceId(path, d.deviceId))
            d.port = BuildDeviceUri("usb", d.deviceId);
        devices.push_back(d);   // a busy device keeps its place, without a port name
    }
    for (const std::string &path : vusb::ListSockets(vusb::Folder())) {
        const int fd = vusb::Connect(path);
        if (fd < 0)
            continue;   // a socket nobody listens on is no printer
        TDevice d;
        d.path = path;
        const bool answered = vusb::ReadDeviceId(fd, d.deviceId);
        close(fd);
        if (!answered)
            continue;
        d.port = BuildDeviceUri("vusb", d.deviceId);
        devices.push_back(d);
    }
    return devices;
}

static bool IsSocket(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

int OpenDevice(const std::string &path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return -1;
    if (S_ISSOCK(st.st_mode))
        return vusb::Connect(path);
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? -1 : fd;
}

int WriteDevice(int fd, const unsigned char *data, int length, int timeoutMs)
{
    if (fd < 0 || length < 0 || (length > 0 && !data))
        return -2;
    return IsSocket(fd) ? vusb::Write(fd, data, length, timeoutMs) : usblp::Write(fd, data, length, timeoutMs);
}

int ReadDevice(int fd, unsigned char *buffer, int capacity, int timeoutMs)
{
    if (fd < 0 || capacity <= 0 || !buffer) {
        errno = EINVAL;
        return 0;
    }
    return IsSocket(fd) ? vusb::Read(fd, buffer, capacity, timeoutMs) : usblp::Read(fd, buffer, capacity, timeoutMs);
}

} // namespace zid
