#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The CUPS backend's side of the vusb protocol: list the virtual printers
// of the folder and send print data to one of them.
namespace vusb {

struct TDevice
{
    std::string socketPath;
    std::string deviceId;
    std::string make;
    std::string model;
    std::string serial;
    std::string uri;          // vusb://MAKE/MODEL?serial=SN
};

// PRINTER_SETTINGS_VUSB_DIR, else $XDG_RUNTIME_DIR/printer-settings/vusb;
// empty when neither is set.
std::string DeviceFolder();

// Every socket of the folder that answers a device-ID request, by file name.
std::vector<TDevice> ListDevices(const std::string &folder);

// Value of KEY in an IEEE 1284 device ID ("KEY:value;"), or empty.
std::string DeviceIdValue(const std::string &deviceId, const char *key);

class TConnection
{
public:
    ~TConnection();
    bool Open(const std::string &socketPath, int timeoutMs);
    // One request and its response; false on any transport failure.
    bool Exchange(uint8_t op, const std::vector<uint8_t> &payload, uint8_t &status,
                  std::vector<uint8_t> &response);
    // Sends the bytes as one WRITE; true when all of them were accepted.
    bool Write(const uint8_t *data, size_t size);

private:
    int m_fd = -1;
};

} // namespace vusb
