// SPDX-License-Identifier: Apache-2.0
#include "device/VusbRequest.h"

namespace emu {

namespace {

// Cuts requests out of a connection's receive buffer and decodes their little-endian numbers. This
// helper does no bounds check, so both callers test the size before they call it.
uint32_t Le32At(const TBytes &bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8
         | uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

} // namespace

TVusbParse TakeVusbRequest(TBytes &in, uint8_t &op, TBytes &payload)
{
    if (in.size() < 5)
        return TVusbParse::Incomplete;
    const uint32_t length = Le32At(in, 1);
    if (length > kMaxVusbPayload)
        return TVusbParse::Malformed;
    // Subtracting from the size, already known to be at least 5, cannot wrap. A length of 8 needs
    // 13 buffered bytes.
    if (in.size() - 5 < length)
        return TVusbParse::Incomplete;
    op = in[0];
    payload.assign(in.begin() + 5, in.begin() + long(5 + length));
    in.erase(in.begin(), in.begin() + long(5 + length));
    return TVusbParse::Ready;
}

bool ParseReadPayload(const TBytes &payload, uint32_t &maxCount, uint32_t &timeoutMs)
{
    if (payload.size() != 8)
        return false;
    maxCount = Le32At(payload, 0);
    timeoutMs = Le32At(payload, 4);
    return true;
}

} // namespace emu
