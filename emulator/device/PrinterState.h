// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"

#include <cstdint>
#include <map>
#include <string>

namespace emu {

// What the printer keeps across restarts. Setting values are the raw value
// bytes of their set frames, so a get returns exactly what was set.
struct TPrinterState
{
    std::map<uint8_t, TBytes> values;       // by item id
    std::map<int, uint8_t> alignment;       // by print-mode byte; -1: set without mode
    TBytes dryTime = {0, 0};                // low, high as set
    uint8_t verticalFine = 0;
    TBytes verticalCoarse = {0, 0};
    int64_t clockOffset = 0;                // printer clock minus local wall-clock, s
    uint32_t pagesTotal = 0;
    uint32_t pagesBlackBox = 0;
    uint32_t pagesRedBox = 0;
    int inkBlack = 100;
    int inkRed = 100;
    uint32_t cleanings = 0;
    uint32_t restarts = 0;
    bool screenLocked = true;
    bool paperLocked = true;
    std::string headSerial;
    uint16_t measuredHeight = 360;          // 1/60 inch
};

// Plain "key=value" lines. A missing file leaves the state as it is.
bool LoadState(const std::string &path, TPrinterState &state);
// Written whole: a temporary file in the same folder, then renamed.
bool SaveState(const std::string &path, const TPrinterState &state);

} // namespace emu
