// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The kinds of device behind the port library: usblp character devices
// (/dev/usb/lp*), USB printers reached through libusb (/dev/bus/usb/BBB/DDD)
// and virtual USB printers (Unix sockets speaking vusb). Handles are file
// descriptors: a usblp device or a socket as it is, a libusb printer as a
// descriptor of ours that stands for its claimed interface.
namespace zid {

struct TDevice
{
    std::string path;       // device node, usbfs node or socket
    std::string port;       // usb://... or vusb://...; empty when the printer did not answer
    std::string deviceId;   // IEEE 1284 device ID, without its length prefix
    int bus = -1;           // USB bus and address; -1 when not known
    int address = -1;
    bool driverHeld = false;   // libusb: a kernel driver holds the printer interface
    std::string interfaceDir;  // usblp: the printer interface in sysfs; empty when not known
};

// The usbfs node of a USB printer at bus/address; empty when not known.
std::string UsbfsPath(const TDevice &device);

// The real USB printers (usblp and libusb, each printer once) by bus and
// address, then the virtual devices by file name.
std::vector<TDevice> EnumerateDevices();

int OpenDevice(const std::string &path);
// Opens a listed printer. A usblp node this user may not open (EACCES: the
// node is root's or the lp group's) while the usbfs node of the same
// printer is open to them (the udev rule's uaccess) is reached through
// libusb, usblp detached for the exchange as with PRINTER_SETTINGS_USB=libusb.
// errno EBUSY when another program has the printer, also when it took the
// printer from usblp (CUPS printing: usblp's node is gone, the USB device
// is still there).
int OpenListedDevice(const TDevice &device);
// errno of a usblp failure (ENODEV/ENOENT/EIO) told as EBUSY when the printer
// is still attached but another program took it from usblp, as ENODEV when
// it is gone; other errors and unknown interfaces as they are.
int UsblpFailureCause(const std::string &interfaceDir, int error);
bool QueryListedDeviceStatus(const TDevice &device, unsigned char &status);
// Count written (possibly short), or -2 when nothing could be written.
int WriteDevice(int fd, const unsigned char *data, int length, int timeoutMs);
// Count read; errno 0 on success, ETIMEDOUT when nothing came in time.
int ReadDevice(int fd, unsigned char *buffer, int capacity, int timeoutMs);
bool CloseDevice(int fd);
// The printer's one-byte port status (GET_PORT_STATUS), any kind of device.
bool QueryDeviceStatus(const std::string &path, unsigned char &status);

// Milliseconds of a monotonic clock.
int64_t NowMs();
// poll() for one event until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, int64_t deadlineMs);

namespace usblp {
std::vector<std::string> ListDevices();   // by minor number
// Device ID, port name, bus and address of the printer; false when it
// cannot be opened (another program has it: usblp allows one open at a time).
bool Probe(const std::string &path, TDevice &device);
bool QueryStatus(const std::string &path, unsigned char &status);
int Write(int fd, const unsigned char *data, int length, int timeoutMs);
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs);
} // namespace usblp

namespace libusb {
// Printer-class interfaces (class 7, subclass 1, protocol 2 before 1) of the
// devices we may open, by bus and address; empty without libusb.
std::vector<TDevice> ListPrinters();
bool IsDevicePath(const std::string &path);
// The printer's device ID asked afresh (GET_DEVICE_ID, which needs no claim:
// also while usblp holds the interface); false when it does not answer.
bool ReadDeviceIdAt(int bus, int address, int interfaceNumber, std::string &deviceId);
// Claims the printer interface (a kernel driver that holds it is detached
// and given back at close). -1 with errno EBUSY when another program holds
// it, ENODEV when it is gone, EACCES without the right to open it.
int Open(const std::string &path);
bool Owns(int fd);
int Write(int fd, const unsigned char *data, int length, int timeoutMs);
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs);
bool Close(int fd);   // false when the descriptor is not one of ours
bool QueryStatus(const std::string &path, unsigned char &status);
} // namespace libusb

namespace vusb {
std::string Folder();                      // PRINTER_SETTINGS_VUSB_DIR or the default
std::vector<std::string> ListSockets(const std::string &folder);   // by file name
int Connect(const std::string &path);
bool ReadDeviceId(int fd, std::string &deviceId);
bool QueryStatus(const std::string &path, unsigned char &status);
int Write(int fd, const unsigned char *data, int length, int timeoutMs);
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs);
} // namespace vusb

} // namespace zid
