#pragma once

#include <string>

namespace zid {

// Value of a field of an IEEE 1284 device ID ("KEY:value;"); the key is
// matched without regard to case and the first of the given keys found wins.
std::string DeviceIdField(const std::string &deviceId, const char *const *keys);

// Make, model and serial number of a device ID, under the keys CUPS's USB
// backend reads ("MFG"/"MANUFACTURER", "MDL"/"MODEL", "SN"/"SERN"/
// "SERIALNUMBER"); empty when missing.
std::string DeviceIdMake(const std::string &deviceId);
std::string DeviceIdModel(const std::string &deviceId);
std::string DeviceIdSerial(const std::string &deviceId);

// The port name of a printer: "<scheme>://MAKE/MODEL?serial=SN", encoded the
// way CUPS's httpAssembleURIf(HTTP_URI_CODING_ALL, ...) encodes it, so that
// a CUPS queue on the same printer carries the same device URI. Without a
// serial number the "?serial=" part is left out.
std::string BuildDeviceUri(const char *scheme, const std::string &deviceId);

} // namespace zid
