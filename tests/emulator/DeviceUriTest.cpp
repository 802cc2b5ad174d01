// SPDX-License-Identifier: Apache-2.0
// Port names of USB printers: the rules of CUPS's usb backend for make,
// model, serial number and interface, and the device ID in a GET_DEVICE_ID
// reply. (UsbPathsTest compares whole names with CUPS's own backend.)
#include "DeviceUri.h"

#include <gtest/gtest.h>

namespace {

zid::TUsbStrings Strings(const char *manufacturer, const char *serial, const char *product = "")
{
    zid::TUsbStrings strings;
    strings.known = true;
    strings.manufacturer = manufacturer;
    strings.product = product;
    strings.serial = serial;
    return strings;
}

TEST(DeviceUriTest, NamesFollowCupsUsbBackend)
{
    struct TCase { const char *deviceId; zid::TUsbStrings usb; int interfaceNumber; const char *uri; };
    const TCase cases[] = {
        // The device's serial-number string, never the device ID's, when the USB strings are known.
        {"MFG:Quillory;MDL:RV-218;SN:in-id;", Strings("Q", "U1"), 0, "usb://Quillory/RV-218?serial=U1"},
        {"MFG:Quillory;MDL:RV-218;SN:in-id;", Strings("Q", ""), 0, "usb://Quillory/RV-218"},
        // Not known (virtual printers): the device ID's, SERIALNUMBER before SERN before SN.
        {"MFG:Q;MDL:M;SN:c;SERN:b;SERIALNUMBER:a;", {}, 0, "usb://Q/M?serial=a"},
        {"MFG:Q;MDL:M;SN:c;SERN:b;", {}, 0, "usb://Q/M?serial=b"},
        // Long keys before short ones, keys without regard to case, values trimmed.
        {"mfg:Short;MANUFACTURER: Long ;model:X;", {}, 0, "usb://Long/X"},
        // The last of repeated keys wins; an empty make stays empty.
        {"MFG:A;MDL:X;MFG:B;MDL:Y;", Strings("Q", ""), 0, "usb://B/Y"},
        {"MFG:;MDL:M;", Strings("Quillory", ""), 0, "usb:///M"},
        // The serial string as the device has it: blanks kept, encoded.
        {"MFG:Q;MDL:M;", Strings("", " S 1 "), 0, "usb://Q/M?serial=%20S%201%20"},
        {"MFG:Q;MDL:M;", Strings("", "A?B"), 0, "usb://Q/M?serial=A?B"},
        // No model key: the device's product string.
        {"MFG:Q;CLS:PRINTER;", Strings("", "", "RV-218"), 0, "usb://Q/RV-218"},
        {"MANUFACTURER:Hewlett-Packard;MODEL:HP LaserJet 5;", Strings("", ""), 0, "usb://HP/LaserJet%205"},
        {"MFG:Lexmark International;MDL:Lexmark E1;", Strings("", ""), 0, "usb://Lexmark/E1"},
        // No make: the device's manufacturer string, else the model's first word.
        {"MDL:Foo Bar 9;", Strings("Maker", ""), 0, "usb://Maker/Foo%20Bar%209"},
        {"MDL:Foo Bar 9;", {}, 0, "usb://Foo/Bar%209"},
        {"CLS:PRINTER;", {}, 0, "usb://Unknown/Printer"},
        {"MFG:Acme;", {}, 0, "usb://Acme/Unknown%20Model"},
        // A printer interface other than 0 is named.
        {"MFG:Q;MDL:M;", Strings("", "S"), 1, "usb://Q/M?serial=S&interface=1"},
        {"MFG:Q;MDL:M;", Strings("", ""), 2, "usb://Q/M?interface=2"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(zid::BuildDeviceUri("usb", c.deviceId, c.usb, c.interfaceNumber), c.uri) << c.deviceId;
}

TEST(DeviceUriTest, DeviceIdComesFromBehindItsBigEndianLengthPrefix)
{
    struct TCase { std::string reply; std::string id; };
    const TCase cases[] = {
        {std::string("\x00\x0E" "MFG:Q;MDL:M;xx", 16), "MFG:Q;MDL:M;"},   // the length counts itself; extra bytes dropped
        {std::string("\x01\x02", 2) + std::string(256, 'a'), std::string(256, 'a')},
        {std::string("\x0E\x00" "MFG:Q;MDL:M;", 14), "MFG:Q;MDL:M;"},     // little-endian, out of range big-endian
        {std::string("\x7F\xFF" "MFG:Q;MDL:M;", 14), "MFG:Q;MDL:M;"},     // claims more than came either way
        {std::string("\x00\x08" "MDL:M;", 8), ""},                        // shorter than the shortest ID
        {std::string("\x00\x10" "MFG:Q;\0DL:M;xx", 16), "MFG:Q;"},       // ends at a NUL
        {std::string("\x00", 1), ""},
    };
    for (const TCase &c : cases) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(c.reply.data());
        EXPECT_EQ(zid::DeviceIdFromReply(bytes, c.reply.size()), c.id);
    }
}

TEST(DeviceUriTest, StringsBeyondAsciiBecomeWhatLibusbGives)
{
    EXPECT_EQ(zid::AsciiOfUtf8("A1B2"), "A1B2");
    EXPECT_EQ(zid::AsciiOfUtf8(" S\xC3\x84 1 "), " S? 1 ");          // U+00C4: one UTF-16 unit
    EXPECT_EQ(zid::AsciiOfUtf8("x\xE2\x82\xACy"), "x?y");            // U+20AC
    EXPECT_EQ(zid::AsciiOfUtf8("\xF0\x9F\x96\xA8"), "??");           // U+1F5A8: a surrogate pair
}

} // namespace
