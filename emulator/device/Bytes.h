// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Byte strings of the emulated printer and the helpers that turn the
// scheme's hex instruction texts into bytes and bytes into log text.
namespace emu {

using TBytes = std::vector<uint8_t>;

// "1B 1D 1E" (blanks and tabs ignored, pairs of hex digits; a pair that is
// not hexadecimal is skipped, a trailing odd digit ignored).
TBytes HexToBytes(const std::string &text);

// Upper-case hex pairs separated by single blanks: "1B 1D 1E".
std::string BytesToHex(const uint8_t *data, size_t size);
inline std::string BytesToHex(const TBytes &bytes) { return BytesToHex(bytes.data(), bytes.size()); }

bool StartsWith(const TBytes &data, size_t offset, const TBytes &prefix);

void AppendLe16(TBytes &out, uint32_t value);
void AppendLe32(TBytes &out, uint32_t value);
inline void Append(TBytes &out, const TBytes &more) { out.insert(out.end(), more.begin(), more.end()); }

// The value bytes a set frame carries for `count` parameter bytes: one
// byte (two's complement), two bytes low first in sign-and-magnitude,
// three bytes most significant first.
TBytes EncodeSetValue(int value, int count);

} // namespace emu
