#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The two kinds of device behind the port library: usblp character devices
// (/dev/usb/lp*) and virtual USB printers (Unix sockets speaking vusb).
// Handles are plain file descriptors; the kind is told by fstat.
namespace zid {

struct TDevice
{
    std::string path;       // device node or socket
    std::string port;       // usb://... or vusb://...
    std::string deviceId;   // IEEE 1284 device ID, without its length prefix
};

// usblp devices by minor number, then virtual devices by file name.
std::vector<TDevice> EnumerateDevices();

int OpenDevice(const std::string &path);
// Count written (possibly short), or -2 when nothing could be written.
int WriteDevice(int fd, const unsigned char *data, int length, int timeoutMs);
// Count read; errno 0 on success, ETIMEDOUT when nothing came in time.
int ReadDevice(int fd, unsigned char *buffer, int capacity, int timeoutMs);

// Milliseconds of a monotonic clock.
int64_t NowMs();
// poll() for one event until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, int64_t deadlineMs);

namespace usblp {
std::vector<std::string> ListDevices();   // by minor number
bool ReadDeviceId(const std::string &path, std::string &deviceId);
int Write(int fd, const unsigned char *data, int length, int timeoutMs);
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs);
} // namespace usblp

namespace vusb {
std::string Folder();                      // PRINTER_SETTINGS_VUSB_DIR or the default
std::vector<std::string> ListSockets(const std::string &folder);   // by file name
int Connect(const std::string &path);
bool ReadDeviceId(int fd, std::string &deviceId);
int Write(int fd, const unsigned char *data, int length, int timeoutMs);
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs);
} // namespace vusb

} // namespace zid
