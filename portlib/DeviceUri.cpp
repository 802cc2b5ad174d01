// SPDX-License-Identifier: Apache-2.0
#include "DeviceUri.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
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

// The key/value pairs of a device ID as CUPS reads them
// (_cupsGet1284Values): "[blanks]key:value[blanks];", key and value trimmed,
// an empty value kept, a repeated key replaced by its last value.
std::vector<std::pair<std::string, std::string>> DeviceIdValues(const std::string &deviceId)
{
    std::vector<std::pair<std::string, std::string>> values;
    size_t pos = 0;
    const size_t n = deviceId.size();
    while (pos < n) {
        while (pos < n && IsBlank(deviceId[pos]))
            ++pos;
        const size_t colon = deviceId.find(':', pos);
        if (pos >= n || colon == std::string::npos)
            break;
        const std::string key = Trimmed(deviceId.substr(pos, colon - pos));
        pos = colon + 1;
        while (pos < n && IsBlank(deviceId[pos]))
            ++pos;
        if (pos >= n)
            break;
        size_t end = deviceId.find(';', pos);
        if (end == std::string::npos)
            end = n;
        const std::string value = Trimmed(deviceId.substr(pos, end - pos));
        auto same = std::find_if(values.begin(), values.end(), [&key](const auto &kv) {
            return strcasecmp(kv.first.c_str(), key.c_str()) == 0;
        });
        if (same != values.end())
            same->second = value;
        else
            values.emplace_back(key, value);
        pos = end + 1;
    }
    return values;
}

std::optional<std::string> DeviceIdLookup(const std::string &deviceId, const char *const *keys)
{
    const auto values = DeviceIdValues(deviceId);
    for (; *keys; ++keys)
        for (const auto &[key, value] : values)
            if (strcasecmp(key.c_str(), *keys) == 0)
                return value;
    return std::nullopt;
}

std::string DeviceIdField(const std::string &deviceId, const char *const *keys)
{
    return DeviceIdLookup(deviceId, keys).value_or(std::string());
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

// As CUPS's usb backend and PAPPL read it: a length out of range (beyond
// the reply, or below the 14 bytes of the shortest ID "MFG:x;MDL:y;" with
// its prefix) is read again little-endian, from printers that got the
// byte order wrong; still below 14, there is no device ID.
std::string DeviceIdFromReply(const unsigned char *reply, size_t size)
{
    constexpr size_t kShortest = 14;
    if (!reply || size < 2)
        return {};
    size_t length = size_t(reply[0]) << 8 | reply[1];
    if (length > size || length < kShortest)
        length = size_t(reply[1]) << 8 | reply[0];
    length = std::min(length, size);
    if (length < kShortest)
        return {};
    std::string id(reinterpret_cast<const char *>(reply + 2), length - 2);
    id.resize(std::min(id.size(), id.find('\0')));
    return id;
}

std::string AsciiOfUtf8(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        // One code point: its length from the lead byte; beyond the basic
        // plane it is two UTF-16 units, each of which libusb makes a '?'.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        out += length == 4 ? "??" : "?";
        i += length;
    }
    return out;
}

std::string BuildDeviceUri(const char *scheme, const std::string &deviceId, const TUsbStrings &usb,
                           int interfaceNumber)
{
    std::optional<std::string> make = DeviceIdLookup(deviceId, kMakeKeys);
    std::optional<std::string> model = DeviceIdLookup(deviceId, kModelKeys);
    if (!make && usb.known && !usb.manufacturer.empty())
        make = usb.manufacturer;
    if (!model && usb.known && !usb.product.empty())
        model = usb.product;
    std::optional<std::string> description;
    if (make) {
        make = UsualMakeName(*make);
    } else {
        if (!model)
            description = DeviceIdLookup(deviceId, kDescriptionKeys);
        make = FirstWord(model ? *model : description ? *description : "Unknown");
    }
    if (!model)
        model = description ? *description : strncasecmp(make->c_str(), "Unknown", 7) == 0 ? "Printer"
                                                                                         : "Unknown Model";
    const size_t makeLength = make->size();
    if (model->size() > makeLength && strncasecmp(model->c_str(), make->c_str(), makeLength) == 0
        && IsBlank((*model)[makeLength])) {
        size_t start = makeLength + 1;
        while (start < model->size() && IsBlank((*model)[start]))
            ++start;
        model = model->substr(start);
    }
    // The device's serial-number string as it is (CUPS neither trims it nor
    // falls back on the device ID's); a virtual printer has only its ID's.
    const std::string serial = usb.known ? usb.serial : DeviceIdSerial(deviceId);

    std::string resource = "/" + *model;
    if (!serial.empty())
        resource += "?serial=" + serial;
    if (interfaceNumber > 0)
        resource += (serial.empty() ? "?interface=" : "&interface=") + std::to_string(interfaceNumber);
    return std::string(scheme) + "://" + EncodeHost(*make) + EncodeResource(resource);
}

} // namespace zid
