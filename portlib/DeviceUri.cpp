#include "DeviceUri.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zid {

namespace {

const char *const kMakeKeys[] = {"MANUFACTURER", "MFG", nullptr};
const char *const kModelKeys[] = {"MODEL", "MDL", nullptr};
const char *const kSerialKeys[] = {"SERIALNUMBER", "SERN", "SN", nullptr};
const char *const kDescriptionKeys[] = {"DESCRIPTION", "DES", nullptr};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trimmed(const std::string &text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string FirstWord(const std::string &text)
{
    const std::string trimmed = Trimmed(text);
    size_t end = 0;
    while (end < trimmed.size() && !IsBlank(trimmed[end]))
        ++end;
    return trimmed.substr(0, end);
}

// The names CUPS's usb backend shortens, as its older device backend did.
std::string UsualMakeName(const std::string &make)
{
    if (strcasecmp(make.c_str(), "Hewlett-Packard") == 0)
        return "HP";
    if (strcasecmp(make.c_str(), "Lexmark International") == 0)
        return "Lexmark";
    return make;
}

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
            if (colon != std::string::npos && strcasecmp(Trimmed(field.substr(0, colon)).c_str(), *keys) == 0) {
                const std::string value = Trimmed(field.substr(colon + 1));
                if (!value.empty())
                    return value;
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

std::string DeviceIdFromReply(const unsigned char *reply, size_t size)
{
    if (!reply || size < 2)
        return {};
    const size_t length = std::clamp<size_t>(size_t(reply[0]) << 8 | reply[1], 2, size);
    std::string id(reinterpret_cast<const char *>(reply + 2), length - 2);
    id.resize(std::min(id.size(), id.find('\0')));
    return id;
}

std::string BuildDeviceUri(const char *scheme, const std::string &deviceId, const TUsbStrings &usb,
                           int interfaceNumber)
{
    const std::string description = DeviceIdField(deviceId, kDescriptionKeys);
    std::string make = DeviceIdMake(deviceId);
    std::string model = DeviceIdModel(deviceId);
    const std::string serial = usb.known ? Trimmed(usb.serial) : DeviceIdSerial(deviceId);
    if (make.empty() && usb.known)
        make = Trimmed(usb.manufacturer);
    if (make.empty())
        make = FirstWord(!model.empty() ? model : !description.empty() ? description : "Unknown");
    else
        make = UsualMakeName(make);
    if (model.empty())
        model = !description.empty() ? description : strncasecmp(make.c_str(), "Unknown", 7) == 0
                                                         ? "Printer" : "Unknown Model";
    if (model.size() > make.size() && strncasecmp(model.c_str(), make.c_str(), make.size()) == 0
        && IsBlank(model[make.size()]))
        model = Trimmed(model.substr(make.size() + 1));

    std::string resource = "/" + model;
    if (!serial.empty())
        resource += "?serial=" + serial;
    if (interfaceNumber > 0)
        resource += (serial.empty() ? "?interface=" : "&interface=") + std::to_string(interfaceNumber);
    return std::string(scheme) + "://" + EncodeHost(make) + EncodeResource(resource);
}

} // namespace zid
