// SPDX-License-Identifier: Apache-2.0
// usblp character devices, written against the kernel driver
// (drivers/usb/class/usblp.c). The tests run this code over a preloaded
// double of the device nodes (tests/doubles) backed by the printer emulator.
#include "Transport.h"

#include "DeviceUri.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/ioctl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Not in the system headers: the buffer receives the device ID with its
// 2-byte big-endian length prefix, which counts itself.
#define LPIOC_GET_DEVICE_ID(len) _IOC(_IOC_READ, 'P', 1, len)
// Two ints: the USB bus number and the device address.
#define LPIOC_GET_BUS_ADDRESS(len) _IOC(_IOC_READ, 'P', 5, len)

namespace zid::usblp {

namespace {
constexpr const char *kFolder = "/dev/usb";
constexpr int kIdBufferSize = 1024;
constexpr unsigned long kLpGetStatus = 0x060b;   // LPGETSTATUS of <linux/lp.h>

// POLLOUT by the deadline: usblp has no transfer in flight any more. A
// device that went away (POLLHUP, POLLERR) completed nothing.
bool TransferCompleted(int fd, int64_t deadline)
{
    for (;;) {
        const int64_t left = deadline - NowMs();
        pollfd p {fd, POLLOUT, 0};
        const int r = poll(&p, 1, left > 0 ? int(left) : 0);
        if (r > 0)
            return (p.revents & POLLOUT) != 0 && (p.revents & (POLLHUP | POLLERR)) == 0;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// A sysfs attribute of usblp node lpN: "device/NAME" is one of its printer
// interface, "device/../NAME" one of the USB device. Only the newline that
// sysfs adds is taken off: a serial string's own blanks are part of it.
bool ReadAttribute(const std::string &node, const std::string &name, std::string &value)
{
    const std::string file = "/sys/class/usbmisc/" + node + "/device/" + name;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[kIdBufferSize + 2];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n < 0)
        return false;
    value.assign(text, size_t(n));
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return true;
}

int NumberAttribute(const std::string &node, const std::string &name, int base)
{
    std::string text;
    if (!ReadAttribute(node, name, text) || text.empty())
        return -1;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    return *end == '\0' && value >= 0 && value < 65536 ? int(value) : -1;
}

std::string NodeName(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

// The device's strings as libusb would read them (its ASCII conversion
// included), so that both paths give one printer one name.
TUsbStrings UsbStrings(const std::string &node)
{
    TUsbStrings strings;
    std::string vendor;
    if (!ReadAttribute(node, "../idVendor", vendor))
        return strings;   // no sysfs here
    strings.known = true;
    ReadAttribute(node, "../manufacturer", strings.manufacturer);
    ReadAttribute(node, "../product", strings.product);
    ReadAttribute(node, "../serial", strings.serial);
    strings.manufacturer = AsciiOfUtf8(strings.manufacturer);
    strings.product = AsciiOfUtf8(strings.product);
    strings.serial = AsciiOfUtf8(strings.serial);
    return strings;
}

// A field KEY: of the device ID, the key without regard to case.
bool HasKey(const std::string &deviceId, const char *key)
{
    const size_t length = std::strlen(key);
    size_t start = 0;
    while (start < deviceId.size()) {
        const size_t first = deviceId.find_first_not_of(' ', start);
        if (first != std::string::npos && deviceId.size() > first + length && deviceId[first + length] == ':'
            && strncasecmp(deviceId.c_str() + first, key, length) == 0)
            return true;
        const size_t end = deviceId.find(';', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

bool NamesAModel(const std::string &deviceId)
{
    return (HasKey(deviceId, "MFG") || HasKey(deviceId, "MANUFACTURER"))
           && (HasKey(deviceId, "MDL") || HasKey(deviceId, "MODEL"));
}

// The device ID asked of the printer now. usblp reads it once at probe
// (sysfs shows that copy); a printer that was not ready then (switched on
// while attached) may have sent an incomplete one. LPIOC_GET_DEVICE_ID
// makes usblp ask again (and refreshes its copy); where the node cannot be
// opened (another program has it, or this user may not), GET_DEVICE_ID
// through usbfs, which needs no claim.
bool FreshDeviceId(const std::string &path, const TDevice &device, int interfaceNumber, std::string &deviceId)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        unsigned char buf[kIdBufferSize] = {};
        const bool answered = ioctl(fd, LPIOC_GET_DEVICE_ID(kIdBufferSize), buf) >= 0;
        close(fd);
        if (answered) {
            deviceId = DeviceIdFromReply(buf, sizeof buf);
            return true;
        }
    }
    return device.bus >= 0 && device.address >= 0
           && libusb::ReadDeviceIdAt(device.bus, device.address, interfaceNumber, deviceId);
}

// What sysfs tells of the printer behind lpN without opening the node: an
// open submits a bulk-IN transfer that the close kills, and fails while
// another program (CUPS printing) has the node. Only a device ID without
// make or model is asked of the printer again.
bool ProbeSysfs(const std::string &path, TDevice &device)
{
    const std::string node = NodeName(path);
    std::string id;
    if (!ReadAttribute(node, "ieee1284_id", id))
        return false;
    id.resize(std::min(id.size(), id.find('\0')));
    device.deviceId = id;
    char interfaceDir[PATH_MAX];
    if (realpath(("/sys/class/usbmisc/" + node + "/device").c_str(), interfaceDir))
        device.interfaceDir = interfaceDir;
    device.bus = NumberAttribute(node, "../busnum", 10);
    device.address = NumberAttribute(node, "../devnum", 10);
    const int number = NumberAttribute(node, "bInterfaceNumber", 16);
    std::string fresh;
    if (!NamesAModel(id) && FreshDeviceId(path, device, std::max(number, 0), fresh) && NamesAModel(fresh))
        device.deviceId = id = fresh;
    device.port = BuildDeviceUri("usb", id, UsbStrings(node), std::max(number, 0));
    return true;
}

} // namespace

std::vector<std::string> ListDevices()
{
    std::vector<std::pair<unsigned, std::string>> found;
    if (DIR *dir = opendir(kFolder)) {
        while (dirent *e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() < 3 || name.compare(0, 2, "lp") != 0
                || name.find_first_not_of("0123456789", 2) != std::string::npos)
                continue;
            const std::string path = std::string(kFolder) + "/" + name;
            struct stat st {};
            if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
                found.emplace_back(minor(st.st_rdev), path);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto &entry : found)
        paths.push_back(entry.second);
    return paths;
}

bool Probe(const std::string &path, TDevice &device)
{
    const std::string node = NodeName(path);
    if (ProbeSysfs(path, device))
        return true;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;   // EBUSY while another program has it open
    unsigned char buf[kIdBufferSize] = {};
    const bool answered = ioctl(fd, LPIOC_GET_DEVICE_ID(kIdBufferSize), buf) >= 0;
    int place[2] = {-1, -1};
    if (ioctl(fd, LPIOC_GET_BUS_ADDRESS(sizeof place), place) < 0)
        place[0] = place[1] = -1;
    close(fd);
    if (!answered)
        return false;
    device.deviceId = DeviceIdFromReply(buf, sizeof buf);
    device.port = BuildDeviceUri("usb", device.deviceId, UsbStrings(node));
    device.bus = place[0];
    device.address = place[1];
    return true;
}

bool QueryStatus(const std::string &path, unsigned char &status)
{
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int value = 0;
    const bool ok = ioctl(fd, kLpGetStatus, &value) == 0;
    close(fd);
    if (ok)
        status = static_cast<unsigned char>(value & 0xFF);
    return ok;
}

// usblp with O_NONBLOCK queues one bulk-OUT transfer per write and answers
// EAGAIN while it is in flight; POLLOUT reports the transfer complete. A
// write only counts once its transfer completed: closing the handle kills a
// transfer still in flight, so the last one is waited for as well.
int Write(int fd, const unsigned char *data, int length, int timeoutMs)
{
    const int64_t deadline = NowMs() + std::max(timeoutMs, 0);
    int submitted = 0;
    int completed = 0;   // usblp accepts a write only after the previous transfer completed
    while (submitted < length) {
        const ssize_t n = write(fd, data + submitted, size_t(length - submitted));
        if (n > 0) {
            completed = submitted;
            submitted += int(n);
            continue;
        }
        // An error belongs to the transfer submitted last (or the device is gone).
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || !WaitFor(fd, POLLOUT, deadline)) {
            submitted = completed;
            break;
        }
    }
    if (submitted > completed && TransferCompleted(fd, deadline))
        completed = submitted;
    return completed > 0 || length == 0 ? completed : -2;
}

// usblp answers EAGAIN until a bulk-IN transfer completed; POLLIN reports it.
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs)
{
    const int64_t deadline = NowMs() + std::max(timeoutMs, 0);
    for (;;) {
        const ssize_t n = read(fd, buffer, size_t(capacity));
        if (n > 0) {
            errno = 0;
            return int(n);
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return 0;   // errno tells (EINVAL on a one-way printer, ENODEV when unplugged)
        if (NowMs() >= deadline || !WaitFor(fd, POLLIN, deadline)) {
            errno = ETIMEDOUT;
            return 0;
        }
    }
}

} // namespace zid::usblp
