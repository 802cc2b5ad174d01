#include "DeviceUri.h"

#include <cstring>
#include <strings.h>

namespace zid {

namespace {

const char *const kMakeKeys[] = {"MFG", "MANUFACTURER", nullptr};
const char *const kModelKeys[] = {"MDL", "MODEL", nullptr};
const char *const kSerialKeys[] = {"SN", "SERN", "SERIALNUMBER", nullptr};

void AppendEncoded(std::string &out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
}

bool AlwaysEncoded(unsigned char c)
{
    return c == '%' || c <= ' ' || c >= 0x80;
}

std::string EncodeHost(const std::string &host)
{
    std::string out;
    if (host.find(':') != std::string::npos) {   // taken as an IPv6 literal
        out.push_back('[');
        for (char c : host) {
            if (c == '%')
                out += "%25";
            else
                out.push_back(c);
        }
        out.push_back(']');
        return out;
    }
    for (unsigned char c : host) {
        if (AlwaysEncoded(c) || std::strchr("\"#/:<>?@[\\]^`{|}", c))
            AppendEncoded(out, c);
        else
            out.push_back(char(c));
    }
    return out;
}

std::string EncodeResource(const std::string &resource)
{
    std::string out;
    for (unsigned char c : resource) {
        if (AlwaysEncoded(c))
            AppendEncoded(out, c);
        else
            out.push_back(char(c));
    }
    return out;
}

} // namespace

std::string DeviceIdField(const std::string &deviceId, const char *const *keys)
{
    for (; *keys; ++keys) {
        size_t pos = 0;
        while (pos < deviceId.size()) {
            size_t end = deviceId.find(';', pos);
            if (end == std::string::npos)
                end = deviceId.size();
            const std::string field = deviceId.substr(pos, end - pos);
            const size_t colon = field.find(':');
            if (colon != std::string::npos) {
                const size_t start = field.find_first_not_of(" \t");
                const std::string name = field.substr(start, colon - start);
                if (strcasecmp(name.c_str(), *keys) == 0 && colon + 1 < field.size())
                    return field.substr(colon + 1);
            }
            pos = end + 1;
        }
    }
    return {};
}

std::string DeviceIdMake(const std::string &deviceId)
{
    return DeviceIdField(deviceId, kMakeKeys);
}

std::string DeviceIdModel(const std::string &deviceId)
{
    return DeviceIdField(deviceId, kModelKeys);
}

std::string DeviceIdSerial(const std::string &deviceId)
{
    return DeviceIdField(deviceId, kSerialKeys);
}

std::string BuildDeviceUri(const char *scheme, const std::string &deviceId)
{
    const std::string make = DeviceIdMake(deviceId);
    const std::string model = DeviceIdModel(deviceId);
    const std::string serial = DeviceIdSerial(deviceId);
    std::string resource = "/" + model;
    if (!serial.empty())
        resource += "?serial=" + serial;
    return std::string(scheme) + "://" + EncodeHost(make) + EncodeResource(resource);
}

} // namespace zid
