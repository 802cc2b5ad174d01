#include "backend/VusbClient.h"

#include <cups/http.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace vusb {

namespace {

constexpr uint8_t kDeviceId = 0x04;
constexpr uint8_t kWrite = 0x01;

bool SendAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReceiveAll(int fd, uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = recv(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string BuildUri(const TDevice &d)
{
    char uri[1024];
    if (d.serial.empty())
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "vusb", nullptr, d.make.c_str(), 0,
                         "/%s", d.model.c_str());
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "vusb", nullptr, d.make.c_str(), 0,
                         "/%s?serial=%s", d.model.c_str(), d.serial.c_str());
    return uri;
}

std::string FirstOf(const std::string &id, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const std::string value = DeviceIdValue(id, key);
        if (!value.empty())
            return value;
    }
    return {};
}

} // namespace

std::string DeviceFolder()
{
    if (const char *dir = getenv("PRINTER_SETTINGS_VUSB_DIR"); dir && *dir)
        return dir;
    if (const char *runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/printer-settings/vusb";
    return {};
}

std::string DeviceIdValue(const std::string &deviceId, const char *key)
{
    size_t pos = 0;
    while (pos < deviceId.size()) {
        size_t end = deviceId.find(';', pos);
        if (end == std::string::npos)
            end = deviceId.size();
        const std::string field = deviceId.substr(pos, end - pos);
        const size_t colon = field.find(':');
        if (colon != std::string::npos) {
            std::string name = field.substr(0, colon);
            name.erase(0, name.find_first_not_of(' '));
            if (strcasecmp(name.c_str(), key) == 0)
                return field.substr(colon + 1);
        }
        pos = end + 1;
    }
    return {};
}

std::vector<TDevice> ListDevices(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = folder.empty() ? nullptr : opendir(folder.c_str())) {
        while (dirent *e = readdir(dir))
            names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<TDevice> devices;
    for (const std::string &name : names) {
        TDevice d;
        d.socketPath = folder + "/" + name;
        struct stat st {};
        if (lstat(d.socketPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        TConnection c;
        uint8_t status = 0;
        std::vector<uint8_t> reply;
        if (!c.Open(d.socketPath, 2000) || !c.Exchange(kDeviceId, {}, status, reply) || status != 0
            || reply.size() < 2)
            continue;
        const size_t length = std::min<size_t>(reply.size(), size_t(reply[0]) << 8 | reply[1]);
        d.deviceId.assign(reply.begin() + 2, reply.begin() + long(std::max<size_t>(length, 2)));
        d.make = FirstOf(d.deviceId, {"MFG", "MANUFACTURER"});
        d.model = FirstOf(d.deviceId, {"MDL", "MODEL"});
        d.serial = FirstOf(d.deviceId, {"SN", "SERN", "SERIALNUMBER"});
        if (d.make.empty() || d.model.empty())
            continue;
        d.uri = BuildUri(d);
        devices.push_back(d);
    }
    return devices;
}

TConnection::~TConnection()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool TConnection::Open(const std::string &socketPath, int timeoutMs)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    timeval tv {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
}

bool TConnection::Exchange(uint8_t op, const std::vector<uint8_t> &payload, uint8_t &status,
                           std::vector<uint8_t> &response)
{
    const uint32_t n = uint32_t(payload.size());
    const uint8_t header[5] = {op, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    uint8_t reply[5];
    if (!SendAll(m_fd, header, 5) || !SendAll(m_fd, payload.data(), payload.size())
        || !ReceiveAll(m_fd, reply, 5))
        return false;
    status = reply[0];
    const uint32_t length = uint32_t(reply[1]) | uint32_t(reply[2]) << 8 | uint32_t(reply[3]) << 16
                            | uint32_t(reply[4]) << 24;
    if (length > (64u << 20))
        return false;
    response.resize(length);
    return ReceiveAll(m_fd, response.data(), length);
}

bool TConnection::Write(const uint8_t *data, size_t size)
{
    uint8_t status = 0;
    std::vector<uint8_t> reply;
    if (!Exchange(kWrite, std::vector<uint8_t>(data, data + size), status, reply) || status != 0
        || reply.size() != 4)
        return false;
    const uint32_t count = uint32_t(reply[0]) | uint32_t(reply[1]) << 8 | uint32_t(reply[2]) << 16
                           | uint32_t(reply[3]) << 24;
    return count == size;
}

} // namespace vusb
