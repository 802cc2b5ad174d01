#pragma once

#include "device/Bytes.h"

#include <chrono>
#include <deque>

namespace emu {

using TClock = std::chrono::steady_clock;
using TTime = TClock::time_point;

// One reply the printer offers; a read returns bytes of one chunk at most,
// as one bulk-IN transfer of a USB printer would.
struct TChunk
{
    TBytes bytes;
    TTime readyAt;
};

// The printer's side of one open handle (a vusb or TCP connection): bytes
// received but not yet understood, and the replies not yet read.
struct TSession
{
    TBytes pending;
    std::deque<TChunk> out;
    bool jobData = false;   // print data other than a lone form feed arrived
    int requests = 0;       // frames obeyed on this connection

    bool HasReady(TTime now) const { return !out.empty() && out.front().readyAt <= now; }
};

} // namespace emu
