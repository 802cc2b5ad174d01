// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

namespace zid {

// Value of a field of an IEEE 1284 device ID ("KEY:value;") as CUPS reads
// it: the key matched without regard to case, the value trimmed, the last of
// repeated keys winning, and the first of the given keys present used (also
// when its value is empty).
std::string DeviceIdField(const std::string &deviceId, const char *const *keys);

// Make, model and serial number of a device ID, under the keys CUPS's USB
// backend reads, in its order ("MANUFACTURER"/"MFG", "MODEL"/"MDL",
// "SERIALNUMBER"/"SERN"/"SN"); empty when missing.
std::string DeviceIdMake(const std::string &deviceId);
std::string DeviceIdModel(const std::string &deviceId);
std::string DeviceIdSerial(const std::string &deviceId);

// The device ID inside a GET_DEVICE_ID reply of `size` bytes: the reply
// begins with a two-byte big-endian length that counts itself, read
// little-endian when out of range as CUPS and PAPPL do. The length is
// trusted only as far as the bytes that came; the ID ends at a NUL.
std::string DeviceIdFromReply(const unsigned char *reply, size_t size);

// What the USB device itself says, beside its device ID: its manufacturer
// and serial-number strings (empty when it has none). Not known for virtual
// printers, nor for usblp devices when sysfs cannot be read.
struct TUsbStrings
{
    bool known = false;
    std::string manufacturer;
    std::string product;
    std::string serial;
};

// A string descriptor as libusb_get_string_descriptor_ascii gives it, from
// its UTF-8 form (sysfs): each character beyond ASCII becomes '?' (two for
// one beyond the basic plane, a UTF-16 surrogate pair).
std::string AsciiOfUtf8(const std::string &text);

// The port name of a printer: "<scheme>://MAKE/MODEL?serial=SN", made the
// way CUPS's usb backend (CUPS 2.4) makes its device URIs, so that a CUPS
// queue on the same printer carries the same URI:
//  - make and model from the device ID ("Hewlett-Packard" as "HP",
//    "Lexmark International" as "Lexmark"), an empty value included; without
//    a make key, the device's manufacturer string, else the first word of
//    the model; without a model key, the device's product string; a model
//    that starts with the make loses it;
//  - the serial number is the device's serial-number string, untrimmed;
//    only when the USB strings are not known, the device ID's;
//  - "&interface=N" (or "?interface=N") for a printer interface other than 0;
//  - encoded as httpAssembleURIf(HTTP_URI_CODING_ALL, ...) encodes it.
// Without a serial number the "?serial=" part is left out.
std::string BuildDeviceUri(const char *scheme, const std::string &deviceId,
                           const TUsbStrings &usb = TUsbStrings(), int interfaceNumber = 0);

} // namespace zid
