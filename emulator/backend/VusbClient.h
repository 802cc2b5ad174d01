// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The CUPS backend's side of the virtual USB printers: list the printers
// of the folder and send print data to one of them. The backend is a client
// of the printers like the port library, and uses the port library's vusb
// client and device URIs, so a queue's device URI is the port name the
// program gives the same printer.
namespace vusb {

struct TDevice
{
    std::string socketPath;
    std::string deviceId;
    std::string make;
    std::string model;
    std::string uri;          // vusb://MAKE/MODEL?serial=SN
};

// PRINTER_SETTINGS_VUSB_DIR, else $XDG_RUNTIME_DIR/printer-settings/vusb;
// empty when neither is set.
std::string DeviceFolder();

// Every socket of the folder that answers a device-ID request and names a
// make and a model, by file name.
std::vector<TDevice> ListDevices(const std::string &folder);

class TConnection
{
public:
    TConnection() = default;
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    bool Open(const std::string &socketPath);
    // Sends the bytes; true when all of them were accepted within the time.
    bool Write(const uint8_t *data, size_t size, int timeoutMs);
    // Bytes the printer has ready (at most `capacity`, waiting up to
    // `timeoutMs` for the first); 0 when none came. `lost` is set when
    // the printer went away.
    int Read(uint8_t *buffer, int capacity, int timeoutMs, bool &lost);
    // The printer's IEEE 1284 device ID (without the length prefix).
    bool DeviceId(std::string &deviceId);
    // The printer-class port status byte.
    bool Status(unsigned char &status);

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace vusb
