// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <map>
#include <string>

namespace emu {

// A small INI reader for scheme files: section and key names without
// regard to case, the first of two equal keys counts, values trimmed and
// cut at 2047 characters. A file with a UTF-16LE byte-order mark is read
// as UTF-16 (kept as UTF-8 here); any other file byte for byte.
class TIniFile
{
public:
    bool Load(const std::string &path);

    bool HasSection(const std::string &section) const;
    std::string ReadString(const std::string &section, const std::string &key,
                           const std::string &fallback) const;
    // Decimal, or hexadecimal with the prefix "0x"; anything else: fallback.
    long long ReadInteger(const std::string &section, const std::string &key,
                          long long fallback) const;

    // Parses text already in memory (used by Load and by tests).
    void Parse(const std::string &bytes);

private:
    using TSection = std::map<std::string, std::string>;
    std::map<std::string, TSection> m_sections;
};

// UTF-16LE text (without its byte-order mark) as UTF-8.
std::string Utf16LeToUtf8(const std::string &bytes);

} // namespace emu
