// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as print data the emulator receives, fed in
// pieces of the sizes the first byte chooses, onto a small sheet. Each piece
// is taken whole; the rest of a command under way never exceeds what its
// header announced (a bit image: 65535 columns of 3 bytes).

#include "device/Paper.h"
#include "device/PrintStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) % 32 + 1;
    int notes = 0;
    emu::TPaper paper(40, 60, std::string(), [&](const std::string &) { ++notes; });
    emu::TPrintStream stream;
    for (size_t fed = 1; fed < size;) {
        const size_t n = std::min(piece, size - fed);
        stream.Take(data + fed, n, paper, [&](const std::string &) { ++notes; });
        fed += n;
        if (stream.Wanted() > 65535u * 3u)
            std::abort();
        if (paper.X() < 0 || paper.X() > emu::TPaper::kFarRight)
            std::abort();
    }
    paper.Finish();
    return 0;
}
