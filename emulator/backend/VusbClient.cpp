// SPDX-License-Identifier: Apache-2.0
#include "backend/VusbClient.h"

#include "DeviceUri.h"
#include "Transport.h"

#include <cerrno>
#include <unistd.h>

namespace vusb {

// Wraps the port library's zid::vusb calls for the backend. Listing connects to each socket just
// long enough to read its device ID, while a TConnection holds one descriptor from a successful
// Open until its destructor. Open must come first, because reads and writes go through that
// descriptor; Status goes by the remembered path instead.
std::string DeviceFolder()
{
    return zid::vusb::Folder();
}

std::vector<TDevice> ListDevices(const std::string &folder)
{
    std::vector<TDevice> devices;
    for (const std::string &path : zid::vusb::ListSockets(folder)) {
        TDevice d;
        d.socketPath = path;
        const int fd = zid::vusb::Connect(path);
        if (fd < 0)
            continue;
        const bool answered = zid::vusb::ReadDeviceId(fd, d.deviceId);
        close(fd);
        d.make = zid::DeviceIdMake(d.deviceId);
        d.model = zid::DeviceIdModel(d.deviceId);
        // A socket that answers without a make or a model is left out, just like one that refuses
        // the connection.
        if (!answered || d.make.empty() || d.model.empty())
            continue;
        d.uri = zid::BuildDeviceUri("vusb", d.deviceId);
        devices.push_back(d);
    }
    return devices;
}

TConnection::~TConnection()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool TConnection::Open(const std::string &socketPath)
{
    m_path = socketPath;
    m_fd = zid::vusb::Connect(socketPath);
    return m_fd >= 0;
}

int TConnection::Read(uint8_t *buffer, int capacity, int timeoutMs, bool &lost)
{
    const int n = zid::vusb::Read(m_fd, buffer, capacity, timeoutMs);
    // Zero bytes alone is ambiguous: errno tells a printer that is merely quiet from one that is
    // gone.
    lost = n == 0 && errno != ETIMEDOUT && errno != 0;
    return n;
}

bool TConnection::DeviceId(std::string &deviceId)
{
    return zid::vusb::ReadDeviceId(m_fd, deviceId);
}

bool TConnection::Status(unsigned char &status)
{
    return zid::vusb::QueryStatus(m_path, status);
}

bool TConnection::Write(const uint8_t *data, size_t size, int timeoutMs)
{
    // A partial write counts as failure, and the caller does not learn how much went out.
    return zid::vusb::Write(m_fd, data, int(size), timeoutMs) == int(size);
}

} // namespace vusb
