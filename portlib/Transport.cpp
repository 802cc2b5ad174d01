// SPDX-License-Identifier: Apache-2.0
#include "Transport.h"

#include "DeviceUri.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// usblp devices by minor number; a device another program has open keeps
// its place without a port name.
std::vector<TDevice> UsblpDevices()
{
    std::vector<TDevice> devices;
    for (const std::string &path : usblp::ListDevices()) {
        TDevice d;
        d.path = path;
        usblp::Probe(path, d);
        devices.push_back(d);
    }
    return devices;
}

bool UnknownPlace(const TDevice &d)
{
    return d.bus < 0 || d.address < 0;
}

// A printer that usblp serves is also seen by libusb, with usblp as the
// kernel driver of its interface. It is listed once, through usblp (no
// detaching, and the lp group suffices). When a usblp node could not tell
// where it sits, a libusb printer held by a kernel driver may be that node
// in use by another program, and is left out rather than taken from it.
bool ServedByUsblp(const TDevice &printer, const std::vector<TDevice> &usblpDevices)
{
    for (const TDevice &d : usblpDevices) {
        if (d.bus == printer.bus && d.address == printer.address)
            return true;
        if (printer.driverHeld && UnknownPlace(d))
            return true;
    }
    return false;
}

bool ByBusAndAddress(const TDevice &a, const TDevice &b)
{
    if (UnknownPlace(a) != UnknownPlace(b))
        return UnknownPlace(b);
    return a.bus != b.bus ? a.bus < b.bus : a.address < b.address;
}

void AppendVirtualDevices(std::vector<TDevice> &devices)
{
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
}

bool IsSocket(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// PRINTER_SETTINGS_USB=libusb reaches every USB printer through libusb,
// also those usblp serves (detached for each exchange and given back);
// "usblp" leaves libusb out. For diagnosing one path on a machine that has
// both, and for the kernel rig's case of libusb over a bound usblp.
bool PathWanted(const char *name)
{
    const char *only = getenv("PRINTER_SETTINGS_USB");
    return !only || !*only || std::strcmp(only, name) == 0;
}

} // namespace

std::vector<TDevice> EnumerateDevices()
{
    std::vector<TDevice> devices = PathWanted("usblp") ? UsblpDevices() : std::vector<TDevice>();
    std::vector<TDevice> others;
    for (TDevice &printer : PathWanted("libusb") ? libusb::ListPrinters() : std::vector<TDevice>()) {
        if (!ServedByUsblp(printer, devices))
            others.push_back(std::move(printer));
    }
    devices.insert(devices.end(), others.begin(), others.end());
    std::stable_sort(devices.begin(), devices.end(), ByBusAndAddress);
    AppendVirtualDevices(devices);
    return devices;
}

std::string UsbfsPath(const TDevice &device)
{
    if (device.bus < 0 || device.address < 0)
        return std::string();
    char path[32];
    std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", device.bus, device.address);
    return path;
}

namespace {

bool IsUsblpNode(const std::string &path)
{
    return path.compare(0, 11, "/dev/usb/lp") == 0;
}

// The driver bound to a sysfs interface ("usblp", "usbfs"); empty for none.
std::string DriverOf(const std::string &interfaceDir)
{
    char target[PATH_MAX];
    const ssize_t n = readlink((interfaceDir + "/driver").c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::string();
    target[n] = '\0';
    const char *slash = std::strrchr(target, '/');
    return slash ? slash + 1 : target;
}

} // namespace

// An unplugged printer's interface leaves sysfs a moment after usblp let
// go of it; one that CUPS's backend took is bound to usbfs a moment after.
// Either is waited for a short while. EIO counts too: the bulk-IN transfer
// that the host controller ends at an unplug (or usblp at a detach) fails
// before usblp learns of it, and the read reports that failure.
int UsblpFailureCause(const std::string &interfaceDir, int error)
{
    if ((error != ENODEV && error != ENOENT && error != EIO) || interfaceDir.empty())
        return error;
    const int64_t deadline = NowMs() + 500;
    for (;;) {
        if (access(interfaceDir.c_str(), F_OK) != 0)
            return ENODEV;
        const std::string driver = DriverOf(interfaceDir);
        if (!driver.empty() && driver != "usblp")
            return EBUSY;
        if (NowMs() >= deadline)
            return driver.empty() ? EBUSY : error;   // attached, but taken from usblp
        usleep(20000);
    }
}

int OpenListedDevice(const TDevice &device)
{
    const int fd = OpenDevice(device.path);
    if (fd >= 0 || !IsUsblpNode(device.path))
        return fd;
    const int error = errno;
    const std::string usbfs = UsbfsPath(device);
    if (error == EACCES && !usbfs.empty() && access(usbfs.c_str(), R_OK | W_OK) == 0) {
        const int viaLibusb = libusb::Open(usbfs);
        if (viaLibusb >= 0 || errno == EBUSY)
            return viaLibusb;
        errno = EACCES;
        return -1;
    }
    errno = UsblpFailureCause(device.interfaceDir, error);
    return -1;
}

bool QueryListedDeviceStatus(const TDevice &device, unsigned char &status)
{
    errno = 0;
    if (QueryDeviceStatus(device.path, status))
        return true;
    if (!IsUsblpNode(device.path))
        return false;
    const int error = errno;
    const std::string usbfs = UsbfsPath(device);
    if (error == EACCES && !usbfs.empty() && access(usbfs.c_str(), R_OK | W_OK) == 0)
        return libusb::QueryStatus(usbfs, status);
    errno = UsblpFailureCause(device.interfaceDir, error);
    return false;
}

int OpenDevice(const std::string &path)
{
    if (libusb::IsDevicePath(path))
        return libusb::Open(path);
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
    if (libusb::Owns(fd))
        return libusb::Write(fd, data, length, timeoutMs);
    return IsSocket(fd) ? vusb::Write(fd, data, length, timeoutMs) : usblp::Write(fd, data, length, timeoutMs);
}

int ReadDevice(int fd, unsigned char *buffer, int capacity, int timeoutMs)
{
    if (fd < 0 || capacity <= 0 || !buffer) {
        errno = EINVAL;
        return 0;
    }
    if (libusb::Owns(fd))
        return libusb::Read(fd, buffer, capacity, timeoutMs);
    return IsSocket(fd) ? vusb::Read(fd, buffer, capacity, timeoutMs) : usblp::Read(fd, buffer, capacity, timeoutMs);
}

bool CloseDevice(int fd)
{
    if (fd < 0)
        return false;
    return libusb::Close(fd) || close(fd) == 0;
}

bool QueryDeviceStatus(const std::string &path, unsigned char &status)
{
    if (libusb::IsDevicePath(path))
        return libusb::QueryStatus(path, status);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;
    if (S_ISSOCK(st.st_mode))
        return vusb::QueryStatus(path, status);
    return S_ISCHR(st.st_mode) && usblp::QueryStatus(path, status);
}

} // namespace zid
