// SPDX-License-Identifier: Apache-2.0
#include "device/Bytes.h"

#include <cstdio>

namespace emu {

// Converts between hex text, numbers and the byte strings of printer frames. HexDigit reports a
// bad character as -1, which lets HexToBytes drop that pair and go on. The Append helpers add to a
// buffer the caller holds, low byte first, and EncodeSetValue builds its two-byte form on them.
static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

TBytes HexToBytes(const std::string &text)
{
    std::string digits;
    // Blanks are removed before pairing, so they may fall anywhere: "1 B1D" still gives 1B 1D.
    for (char c : text)
        if (c != ' ' && c != '\t')
            digits.push_back(c);
    TBytes out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int hi = HexDigit(digits[i]);
        const int lo = HexDigit(digits[i + 1]);
        if (hi >= 0 && lo >= 0)
            out.push_back(uint8_t(hi * 16 + lo));
    }
    return out;
}

std::string BytesToHex(const uint8_t *data, size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        if (i)
            out.push_back(' ');
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 15]);
    }
    return out;
}

bool StartsWith(const TBytes &data, size_t offset, const TBytes &prefix)
{
    // The offset is compared first because the unsigned subtraction would wrap if it lay past the
    // end.
    if (offset > data.size() || data.size() - offset < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (data[offset + i] != prefix[i])
            return false;
    return true;
}

void AppendLe16(TBytes &out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void AppendLe32(TBytes &out, uint32_t value)
{
    AppendLe16(out, value & 0xFFFF);
    AppendLe16(out, value >> 16);
}

TBytes EncodeSetValue(int value, int count)
{
    TBytes out;
    if (count == 2) {
        // Bit 15 carries the sign: -5 becomes 0x8005 and goes out as 05 80.
        const uint32_t w = value < 0 ? uint32_t(-value) + 0x8000 : uint32_t(value);
        AppendLe16(out, w);
    } else if (count == 3) {
        const uint32_t v = uint32_t(value);
        out = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    } else {
        // Any count other than 2 or 3 ends up here as one byte; -1 becomes FF.
        out.push_back(uint8_t(value));
    }
    return out;
}

} // namespace emu
