// SPDX-License-Identifier: Apache-2.0
#include "backend/VusbClient.h"

#include "DeviceUri.h"
#include "Transport.h"

#include <unistd.h>

namespace vusb {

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
    m_fd = zid::vusb::Connect(socketPath);
    return m_fd >= 0;
}

bool TConnection::Write(const uint8_t *data, size_t size, int timeoutMs)
{
    return zid::vusb::Write(m_fd, data, int(size), timeoutMs) == int(size);
}

} // namespace vusb
