// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"
#include "device/PrintStream.h"

#include <chrono>
#include <deque>

namespace emu {

using TClock = std::chrono::steady_clock;
using TTime = TClock::time_point;

// One reply the printer offers. A read returns every byte that is ready, up
// to its maximum, across replies; a chunk marked as its own transfer is kept
// for a later read once a read has taken other bytes.
struct TChunk
{
    TBytes bytes;
    TTime readyAt;
    bool ownTransfer = false;
};

// The printer's side of one open handle (a vusb or TCP connection): bytes
// received but not yet understood, and the replies not yet read.
struct TSession
{
    TBytes pending;
    std::deque<TChunk> out;
    bool jobData = false;   // print data other than a lone form feed arrived
    int requests = 0;       // frames obeyed on this connection
    TPrintStream print;     // where its print data stands within a command

    bool HasReady(TTime now) const { return !out.empty() && out.front().readyAt <= now; }
};

} // namespace emu
