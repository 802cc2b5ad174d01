// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as what a client sends the emulator on a vusb
// connection, fed in pieces of the sizes the first bytes choose. Requests
// are taken off the stream one by one as the device does; every request
// taken is exactly its header plus its declared payload, an incomplete
// request leaves the stream untouched, and a malformed one ends the stream.

#include "device/VusbRequest.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) % 16 + 1;
    emu::TBytes in;
    size_t fed = 1;
    size_t taken = 0;
    while (fed < size) {
        const size_t n = std::min(piece, size - fed);
        in.insert(in.end(), data + fed, data + fed + n);
        fed += n;
        for (;;) {
            const emu::TBytes before = in;
            uint8_t op = 0;
            emu::TBytes payload;
            const emu::TVusbParse parsed = emu::TakeVusbRequest(in, op, payload);
            if (parsed == emu::TVusbParse::Malformed)
                return 0;
            if (parsed == emu::TVusbParse::Incomplete) {
                if (in != before)
                    std::abort();
                break;
            }
            if (before.size() != in.size() + 5 + payload.size() || op != before[0]
                || !std::equal(payload.begin(), payload.end(), before.begin() + 5))
                std::abort();
            taken += 5 + payload.size();
            uint32_t maxCount = 0;
            uint32_t timeoutMs = 0;
            if (emu::ParseReadPayload(payload, maxCount, timeoutMs) != (payload.size() == 8))
                std::abort();
        }
    }
    if (taken + in.size() != size - 1)
        std::abort();
    return 0;
}
