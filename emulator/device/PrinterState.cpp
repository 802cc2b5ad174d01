// SPDX-License-Identifier: Apache-2.0
#include "device/PrinterState.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace emu {

namespace {

// Stores a printer state as text and reads it back, one key=value line for each field or map
// entry. SaveState writes the lines; LoadState splits them and passes each to ApplyLine, which
// chooses the field by its key. Both sides must spell a key alike, because an unknown key is
// dropped without a message. Byte values are in hex and numbers in decimal. Keys of map entries
// carry their index, so alignment mode 10 is align.0A and -1 is align.none.
std::string Key2(const char *prefix, int id)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, id < 0 ? "%s.none" : "%s.%02X", prefix, id);
    return buf;
}

// A decimal number; anything else leaves the field as it was.
template <typename T>
void Number(const std::string &text, T &field)
{
    char *end = nullptr;
    // The parse must stop at the end of the text, so "12x" is refused. Empty text would pass that
    // test too, which is why it is checked separately.
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && *end == '\0')
        field = T(v);
}

void ApplyLine(TPrinterState &s, const std::string &key, const std::string &value)
{
    // Reverses Key2: "none" gives -1 and "0A" gives 10.
    auto idOf = [&](size_t prefixLen) {
        const std::string tail = key.substr(prefixLen);
        return tail == "none" ? -1 : int(std::strtol(tail.c_str(), nullptr, 16) & 0xFF);
    };
    if (key.rfind("value.", 0) == 0) {
        s.values[uint8_t(idOf(6))] = HexToBytes(value);
    } else if (key.rfind("align.", 0) == 0) {
        const TBytes b = HexToBytes(value);
        if (!b.empty())
            s.alignment[idOf(6)] = b[0];
    } else if (key == "dry-time") {
        const TBytes b = HexToBytes(value);
        // Only a two-byte value replaces the default, since the reply to a dry-time query sends
        // these bytes as they are.
        if (b.size() == 2)
            s.dryTime = b;
    } else if (key == "vertical-fine") {
        const TBytes b = HexToBytes(value);
        if (b.size() == 1)
            s.verticalFine = b[0];
    } else if (key == "vertical-coarse") {
        const TBytes b = HexToBytes(value);
        if (b.size() == 2)
            s.verticalCoarse = b;
    } else if (key == "clock-offset") Number(value, s.clockOffset);
    else if (key == "pages-total") Number(value, s.pagesTotal);
    else if (key == "pages-black-box") Number(value, s.pagesBlackBox);
    else if (key == "pages-red-box") Number(value, s.pagesRedBox);
    else if (key == "ink-black") Number(value, s.inkBlack);
    else if (key == "ink-red") Number(value, s.inkRed);
    else if (key == "cleanings") Number(value, s.cleanings);
    else if (key == "restarts") Number(value, s.restarts);
    else if (key == "screen-locked") Number(value, s.screenLocked);
    else if (key == "paper-locked") Number(value, s.paperLocked);
    else if (key == "head-serial") { const TBytes b = HexToBytes(value); s.headSerial.assign(b.begin(), b.end()); }
    else if (key == "measured-height") Number(value, s.measuredHeight);
}

} // namespace

bool LoadState(const std::string &path, TPrinterState &state)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // The first '=' ends the key, so a value may contain more of them. Fields with no line in
        // the file keep what the caller's state held.
        const size_t eq = line.find('=');
        if (eq != std::string::npos && !line.empty() && line[0] != '#')
            ApplyLine(state, line.substr(0, eq), line.substr(eq + 1));
    }
    return true;
}

bool SaveState(const std::string &path, const TPrinterState &s)
{
    std::ostringstream out;
    out << "# printer-emulator state\n";
    for (const auto &[id, bytes] : s.values)
        out << Key2("value", id) << '=' << BytesToHex(bytes) << '\n';
    for (const auto &[mode, v] : s.alignment)
        out << Key2("align", mode) << '=' << BytesToHex(&v, 1) << '\n';
    // The head serial is written in hex so that no byte in it can break the line format. The locks
    // are written as 1 or 0 because Number reads digits only.
    out << "dry-time=" << BytesToHex(s.dryTime) << '\n'
        << "vertical-fine=" << BytesToHex(&s.verticalFine, 1) << '\n'
        << "vertical-coarse=" << BytesToHex(s.verticalCoarse) << '\n'
        << "clock-offset=" << s.clockOffset << '\n'
        << "pages-total=" << s.pagesTotal << '\n'
        << "pages-black-box=" << s.pagesBlackBox << '\n'
        << "pages-red-box=" << s.pagesRedBox << '\n'
        << "ink-black=" << s.inkBlack << '\n'
        << "ink-red=" << s.inkRed << '\n'
        << "cleanings=" << s.cleanings << '\n'
        << "restarts=" << s.restarts << '\n'
        << "screen-locked=" << (s.screenLocked ? 1 : 0) << '\n'
        << "paper-locked=" << (s.paperLocked ? 1 : 0) << '\n'
        << "head-serial=" << BytesToHex(reinterpret_cast<const uint8_t *>(s.headSerial.data()), s.headSerial.size()) << '\n'
        << "measured-height=" << s.measuredHeight << '\n';
    const std::string text = out.str();
    // The process id keeps two emulators from writing the same temporary file.
    const std::string temp = path + ".tmp." + std::to_string(getpid());
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed first, whatever the write gave, because buffered data may fail only then.
    // The rename comes last, so on a failure the previous state file stays as it was.
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace emu
