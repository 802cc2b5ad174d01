// SPDX-License-Identifier: Apache-2.0
#include "device/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace emu {

namespace {

// Reads INI text into a map of sections, each a map of keys to values. Load picks the encoding by
// the byte-order mark and hands the text to Parse, which fills m_sections; the Read methods look
// there and return the fallback when nothing is found. Names go through Lower both when stored and
// when looked up, and the two sides must stay alike. Parse adds to what is already held, so after
// a second Load the first file's values still win.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string &text)
{
    const char *blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text made of blanks alone ends here, which keeps npos out of the substr below.
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void AppendUtf8(std::string &out, uint32_t cp)
{
    // The range picks the shortest form: U+00E9 takes two bytes, C3 A9.
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::string Utf16LeToUtf8(const std::string &bytes)
{
    std::string out;
    // An odd byte at the end is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = uint8_t(bytes[i + 2]) | (uint8_t(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}

bool TIniFile::Load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mark is cut off before parsing; left in, it would stick to the first line and hide a
    // section header there.
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE)
        Parse(Utf16LeToUtf8(bytes.substr(2)));
    else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        Parse(bytes.substr(3));
    else
        Parse(bytes);
    return true;
}

void TIniFile::Parse(const std::string &bytes)
{
    TSection *current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // CR and LF each end a line, so CRLF produces an extra empty line, which is skipped below.
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = Trim(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // The bracket sits at index 0, so close - 1 is the length of the name: 2 for "[Ab]".
            // Without a closing bracket the rest of the line is the name.
            const std::string name = Lower(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            current = &m_sections[name];   // a repeated section adds to the first
            continue;
        }
        const size_t eq = line.find('=');
        // Lines before the first section header and lines without an equals sign are dropped.
        if (!current || eq == std::string::npos)
            continue;
        const std::string key = Lower(Trim(line.substr(0, eq)));
        // Only the first equals sign splits, so a value may contain more of them; a semicolon
        // after the value stays part of it.
        std::string value = Trim(line.substr(eq + 1));
        if (value.size() > 2047)
            value.resize(2047);
        current->emplace(key, value);   // first one wins
    }
}

bool TIniFile::HasSection(const std::string &section) const
{
    return m_sections.count(Lower(section)) != 0;
}

std::string TIniFile::ReadString(const std::string &section, const std::string &key,
                                 const std::string &fallback) const
{
    const auto s = m_sections.find(Lower(section));
    if (s == m_sections.end())
        return fallback;
    const auto k = s->second.find(Lower(key));
    return k == s->second.end() ? fallback : k->second;
}

long long TIniFile::ReadInteger(const std::string &section, const std::string &key,
                                long long fallback) const
{
    // A missing key and an empty value look the same here, and both give the fallback.
    const std::string text = ReadString(section, key, "");
    if (text.empty())
        return fallback;
    // The base is chosen by hand so that a leading zero does not mean octal: 010 is 10, while 0x10
    // is 16.
    const bool hex = text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char *start = text.c_str() + (hex ? 2 : 0);
    char *end = nullptr;
    const long long value = std::strtoll(start, &end, hex ? 16 : 10);
    // Refuses text without digits and text with something left over, such as 12mm.
    if (end == start || *end != '\0')
        return fallback;
    return value;
}

} // namespace emu
