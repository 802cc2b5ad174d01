// SPDX-License-Identifier: Apache-2.0
#include "device/Options.h"

#include <cstdlib>
#include <cstring>

namespace emu {

namespace {

// Turns the command line into a TOptions and each --fault text into fields of TFaults.
// ParseOptions walks the arguments in pairs of option and value, sends numbers through the To
// helpers and faults through ParseFault, and checks how options combine only after the loop, so
// their order does not matter. The helpers insist on using up the whole text and write their
// result only on success. When ParseOptions returns false, error holds the reason, or just "help"
// when usage was asked for.
bool ToInt(const std::string &text, int &value, int minimum)
{
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The upper limit fits an int, so the cast below loses nothing, and it also catches the
    // maximum strtol returns for a number too large. Empty text needs its own test because *end is
    // the terminator there too.
    if (text.empty() || *end != '\0' || v < minimum || v > 1000000000L)
        return false;
    value = int(v);
    return true;
}

bool ToPaper(const std::string &text, double &width, double &length)
{
    char *end = nullptr;
    const double w = std::strtod(text.c_str(), &end);
    // The first number must stop exactly at the x: for 210x297 the rest starts at 297.
    if (end == text.c_str() || *end != 'x')
        return false;
    const char *rest = end + 1;
    const double l = std::strtod(rest, &end);
    // The ranges are written as negated conditions so that NaN, which strtod accepts and which
    // fails each comparison, is refused.
    if (end == rest || *end != '\0' || !(w >= 10 && w <= 600) || !(l >= 10 && l <= 2000))
        return false;
    width = w;
    length = l;
    return true;
}

bool ToSeconds(const std::string &text, double &value)
{
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Refuses NaN along with negative numbers; infinity fails the upper limit.
    if (text.empty() || *end != '\0' || !(v >= 0) || v > 1e6)
        return false;
    value = v;
    return true;
}

} // namespace

bool ParseFault(const std::string &spec, TFaults &f)
{
    const size_t eq = spec.find('=');
    // Without an equals sign eq is npos, and substr takes the whole text as the name.
    const std::string name = spec.substr(0, eq);
    const std::string arg = eq == std::string::npos ? std::string() : spec.substr(eq + 1);
    if (name == "delay")
        return ToInt(arg, f.delayMs, 0);
    if (name == "truncate")
        return ToInt(arg, f.truncate, 0);
    if (name == "stall-after")
        return ToInt(arg, f.stallAfter, 0);
    if (name == "status-during") {
        // For status-during=500:40 the part before the colon sets statusDuringMs to 500 and the
        // part after it, read as hex, sets statusDuring to 0x40.
        const size_t colon = arg.find(':');
        if (colon == std::string::npos || !ToInt(arg.substr(0, colon), f.statusDuringMs, 0))
            return false;
        char *end = nullptr;
        const std::string hex = arg.substr(colon + 1);
        const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
        if (hex.empty() || hex.size() > 2 || *end != '\0')
            return false;
        f.statusDuring = int(code);
        return true;
    }
    // This has to come before the test for an equals sign below, since no-ink-box without a value
    // is also a plain flag in the table.
    if (name == "no-ink-box" && arg == "after-change") {
        f.noInkBoxAfterChange = true;
        return true;
    }
    // Only plain flags are left from here on, and they take no value: drop=1 is refused, not read
    // as drop.
    if (eq != std::string::npos)
        return false;
    // Pairs each name with a pointer to its TFaults member, so a further on/off fault needs a bool
    // there and a row here, with no new branch.
    struct TFlag { const char *name; bool TFaults::*field; };
    static const TFlag kFlags[] = {
        {"no-reply", &TFaults::noReply},   {"garbage", &TFaults::garbage},
        {"foreign", &TFaults::foreign},
        {"drop", &TFaults::drop},          {"busy", &TFaults::busy},
        {"no-ink-box", &TFaults::noInkBox}, {"bad-crc", &TFaults::badCrc},
        {"bad-zlib", &TFaults::badZlib},   {"zero-length", &TFaults::zeroLength},
        {"menu-split", &TFaults::menuSplit}, {"huge-size", &TFaults::hugeSize},
    };
    for (const TFlag &flag : kFlags) {
        if (name == flag.name) {
            f.*flag.field = true;
            return true;
        }
    }
    return false;
}

bool ParseOptions(int argc, char **argv, TOptions &o, std::string &error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Tested before a value is demanded, because help has none.
        if (opt == "--help" || opt == "-h") {
            error = "help";
            return false;
        }
        // This runs before the name is looked at, so an unknown option at the very end is reported
        // as missing its value.
        if (i + 1 >= argc) {
            error = "missing value after " + opt;
            return false;
        }
        // The value is taken as it stands, even when it begins with dashes.
        const std::string v = argv[++i];
        // A repeated option replaces the earlier value, except that --scheme adds another file and
        // --fault adds to the faults already set.
        bool ok = true;
        if (opt == "--vusb") o.vusbPath = v;
        else if (opt == "--gadget") o.gadgetPath = v;
        else if (opt == "--gadget-udc") o.gadgetUdc = v;
        else if (opt == "--scheme") o.schemes.push_back(v);
        else if (opt == "--menu") o.menuPath = v;
        else if (opt == "--model") o.model = v;
        else if (opt == "--device-model") o.deviceModel = v;
        else if (opt == "--device-id") o.deviceId = v;
        else if (opt == "--tcp") o.tcp = v;
        else if (opt == "--state") o.statePath = v;
        else if (opt == "--log") o.logPath = v;
        else if (opt == "--fault") ok = ParseFault(v, o.faults);
        else if (opt == "--clean-seconds") ok = ToSeconds(v, o.cleanSeconds);
        else if (opt == "--change-seconds") ok = ToSeconds(v, o.changeSeconds);
        else if (opt == "--measure-ms") ok = ToInt(v, o.measureMs, 0);
        else if (opt == "--ink-black") ok = ToInt(v, o.inkBlack, 0) && o.inkBlack <= 100;
        else if (opt == "--paper") ok = ToPaper(v, o.paperWidthMm, o.paperLengthMm);
        else if (opt == "--ink-red") ok = ToInt(v, o.inkRed, 0) && o.inkRed <= 100;
        else {
            error = "unknown option " + opt;
            return false;
        }
        // Options before the bad one are already stored, as is an ink level above 100, so o must
        // not be used after a false return.
        if (!ok) {
            error = "bad value for " + opt + ": " + v;
            return false;
        }
    }
    // Only --gadget stands alone; --vusb and --tcp may be given together.
    if (!o.gadgetPath.empty() && (!o.vusbPath.empty() || !o.tcp.empty())) {
        error = "--gadget plays the printer on its own: no --vusb or --tcp with it";
        return false;
    }
    if (!o.gadgetUdc.empty() && o.gadgetPath.empty()) {
        error = "--gadget-udc needs --gadget";
        return false;
    }
    if (o.vusbPath.empty() && o.tcp.empty() && o.gadgetPath.empty()) {
        error = "give --vusb SOCKET, --tcp HOST:PORT or --gadget DEVICE";
        return false;
    }
    if (o.schemes.empty()) {
        error = "give at least one --scheme FILE";
        return false;
    }
    return true;
}

// This text is not derived from the parser: a new option or fault has to be added here by hand as
// well.
const char *UsageText()
{
    return "usage: printer-emulator --vusb SOCKET --scheme FILE [--scheme FILE ...]\n"
           "   or: printer-emulator --gadget /dev/g_printerN [--gadget-udc UDC-FILE] --scheme FILE ...\n"
           "         [--menu FILE] [--model NAME] [--device-model NAME] [--device-id ID]\n"
           "         [--tcp HOST:PORT]\n"
           "         [--state FILE] [--log FILE] [--fault SPEC ...]\n"
           "         [--clean-seconds N] [--change-seconds N] [--measure-ms N]\n"
           "         [--ink-black PCT] [--ink-red PCT] [--paper WIDTHxLENGTH (mm, default 210x297)]\n"
           "faults: no-reply delay=MS garbage foreign truncate=N stall-after=N drop busy no-ink-box\n"
           "        status-during=MS:HH (the status turns to HH, hex, MS into a maintenance action)\n"
           "        no-ink-box=after-change\n"
           "        bad-crc bad-zlib zero-length menu-split huge-size\n"
           "--gadget: the device side of a USB printer gadget; its device ID is the\n"
           "gadget's pnp_string. drop unplugs it through --gadget-udc for a second.\n"
           "Printed sheets go to pages/page-NNNN.png beside the --log (else --state) file.\n";
}

} // namespace emu
