// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

namespace emu {

// Faults the emulated printer injects so that error paths can be tested.
struct TFaults
{
    bool noReply = false;     // no-reply: frames are obeyed, never answered
    int delayMs = 0;          // delay=MS: every reply becomes ready MS later
    bool garbage = false;     // junk bytes before each reply
    bool foreign = false;     // each reply follows a whole reply to another command
    int truncate = -1;        // truncate=N: replies cut to N bytes
    int stallAfter = -1;      // stall-after=N: frames obeyed, no reply after the first N replies
    bool drop = false;        // close each connection after its first request
    bool busy = false;        // port status 1F
    bool noInkBox = false;    // port status 39
    bool noInkBoxAfterChange = false;   // no-ink-box=after-change: 39 once a change ended
    bool badCrc = false;      // model query answered with a wrong CRC-32
    bool badZlib = false;     // menu block carries a broken zlib stream
    bool zeroLength = false;  // menu reply announces length 0
    bool menuSplit = false;   // menu header and block on separate reads
    bool hugeSize = false;    // menu block claims an unpacked size of 4 GiB
    // status-during=MS:HH: MS milliseconds into a maintenance action the
    // port status turns to HH (hex) and stays there: the action ends in
    // that state (ink out, no box, an unknown code) instead of ready.
    int statusDuringMs = -1;
    int statusDuring = 0;
};

struct TOptions
{
    std::string vusbPath;
    std::string gadgetPath;     // /dev/g_printerN of a USB printer gadget
    std::string gadgetUdc;      // the gadget's configfs UDC file (drop fault)
    std::vector<std::string> schemes;
    std::string menuPath;
    std::string model;
    std::string deviceModel;    // MDL of the device ID when it differs from `model`
    std::string deviceId;
    std::string tcp;            // HOST:PORT
    std::string statePath;
    std::string logPath;
    TFaults faults;
    double cleanSeconds = 10;
    double changeSeconds = 15;
    int measureMs = 2000;
    int inkBlack = -1;          // -1: keep the stored level
    int inkRed = -1;
    double paperWidthMm = 210;   // the sheets loaded (--paper WxH in mm)
    double paperLengthMm = 297;
};

bool ParseFault(const std::string &spec, TFaults &faults);
bool ParseOptions(int argc, char **argv, TOptions &options, std::string &error);
const char *UsageText();

} // namespace emu
