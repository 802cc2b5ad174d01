// SPDX-License-Identifier: Apache-2.0
// The port functions over usblp, libusb and virtual devices.
#include "zid_ir.h"

#include "Transport.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Exports C functions that list, open and drive printers, handing the device work to the zid
// functions. Indexes refer to g_devices, which USBPrintRefresh replaces and DeviceAt fills on
// first use, so a number keeps its meaning until the next refresh. OpenPrinterUSBPort records the
// interface of a usblp handle, WritePort and ReadPort use it to refine errno, and CloseUSBPort
// forgets it. One non-recursive mutex guards the list and the map, so the helpers that lock it
// must not be called while it is held.
std::mutex g_mutex;
std::vector<zid::TDevice> g_devices;   // the order fixed by USBPrintRefresh
// Kept apart from the list so that an enumeration that found no printer still counts as done and
// isn't repeated on each lookup.
bool g_refreshed = false;
// The sysfs interface of each open usblp handle: a failure of the node is
// told apart (unplugged, or taken by another program) by it.
std::map<int, std::string> g_usblpInterfaces;

bool DeviceAt(int index, zid::TDevice &device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_refreshed) {
        g_devices = zid::EnumerateDevices();
        g_refreshed = true;
    }
    if (index < 0 || size_t(index) >= g_devices.size())
        return false;
    // A copy, so the caller can use the device after the lock is released, even if a refresh
    // replaces the list.
    device = g_devices[size_t(index)];
    return true;
}

bool DeviceWithPath(const char *path, zid::TDevice &device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Searches only the current list and never enumerates; before the first enumeration nothing
    // matches.
    for (const zid::TDevice &d : g_devices) {
        if (d.path == path) {
            device = d;
            return true;
        }
    }
    return false;
}

std::string UsblpInterfaceOf(int handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_usblpInterfaces.find(handle);
    return it == g_usblpInterfaces.end() ? std::string() : it->second;
}

// NUL-terminated copy, cut to the buffer; an empty text when nothing fits.
void CopyText(const std::string &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // One byte is kept for the NUL: "printer" with size 5 becomes "prin".
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

extern "C" {

ZID_IR_EXPORT int USBPrintRefresh(void)
{
    // Enumerated before locking, so other calls aren't held up by the scan; only the swap needs
    // the mutex.
    std::vector<zid::TDevice> devices = zid::EnumerateDevices();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_devices = std::move(devices);
    g_refreshed = true;
    return int(g_devices.size());
}

ZID_IR_EXPORT int GetUSBPrintFileName(int index, char *buffer, int *size)
{
    zid::TDevice device;
    const bool found = DeviceAt(index, device);
    // An unknown index gives an empty text; a null size leaves the buffer untouched.
    if (size)
        CopyText(found ? device.path : std::string(), buffer, *size);
    return found ? 1 : 0;
}

ZID_IR_EXPORT int GetUSBHWID(int index, char *port, int portSize, char *deviceId, int deviceIdSize)
{
    zid::TDevice device;
    const bool found = DeviceAt(index, device);
    CopyText(found ? device.port : std::string(), port, portSize);
    CopyText(found ? device.deviceId : std::string(), deviceId, deviceIdSize);
    return found ? 1 : 0;
}

ZID_IR_EXPORT int OpenPrinterUSBPort(int number)
{
    zid::TDevice device;
    // Numbers start at 1, so 0 becomes index -1 and is refused like one past the end.
    if (!DeviceAt(number - 1, device)) {
        errno = ENOENT;   // no such printer (any more)
        return -1;
    }
    const int handle = zid::OpenListedDevice(device);
    if (handle >= 0 && !device.interfaceDir.empty() && !zid::libusb::Owns(handle)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_usblpInterfaces[handle] = device.interfaceDir;
    }
    return handle;
}

ZID_IR_EXPORT int WritePort(int handle, const unsigned char *data, int length, int timeoutMs)
{
    const int written = zid::WriteDevice(handle, data, length, timeoutMs);
    // A short write counts as a failure here too, so errno is refined though the count is
    // positive.
    if (written != length)
        errno = zid::UsblpFailureCause(UsblpInterfaceOf(handle), errno);
    return written;
}

ZID_IR_EXPORT int ReadPort(int handle, unsigned char *buffer, int capacity, int timeoutMs)
{
    const int count = zid::ReadDevice(handle, buffer, capacity, timeoutMs);
    if (count <= 0)
        errno = zid::UsblpFailureCause(UsblpInterfaceOf(handle), errno);
    return count;
}

ZID_IR_EXPORT int CloseUSBPort(int handle)
{
    {
        // Erased before the close: once closed, the descriptor number may be reused by an open in
        // another thread, whose new entry would then be lost.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_usblpInterfaces.erase(handle);
    }
    return zid::CloseDevice(handle) ? 1 : 0;
}

ZID_IR_EXPORT int GetUSBPortStatus(const char *devicePath, unsigned char *status)
{
    unsigned char value = 0;
    if (!devicePath || !status)
        return 0;
    zid::TDevice device;
    // A path that isn't in the list is still queried, by the path alone.
    const bool ok = DeviceWithPath(devicePath, device) ? zid::QueryListedDeviceStatus(device, value)
                                                       : zid::QueryDeviceStatus(devicePath, value);
    if (!ok)
        return 0;
    *status = value;
    return 1;
}

} // extern "C"
