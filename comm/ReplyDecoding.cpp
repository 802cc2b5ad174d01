// SPDX-License-Identifier: Apache-2.0
#include "comm/ReplyDecoding.h"

#include "platform/Trace.h"

#include <cstring>

namespace Reply {

// Finds a reply within received bytes and turns its value bytes into a number. LocateGetReply
// searches with FindMem and cuts off what precedes the match; DecodeSingleItemReply checks the
// length byte and the size, then passes the value bytes to DecodeValue, which relies on its caller
// for L readable bytes. An empty pattern matches at offset 0 of non-empty data.
int FindMem(const void *pSub, const void *pMem, int size1, int size2)
{
    if (size2 <= 0 || size1 < 0 || size1 > size2)
        return -1;
    const auto *sub = static_cast<const unsigned char *>(pSub);
    const auto *mem = static_cast<const unsigned char *>(pMem);
    for (int offset = 0; offset <= size2 - size1; ++offset) {
        if (std::memcmp(mem + offset, sub, size_t(size1)) == 0)
            return offset;
    }
    return -1;
}

int FindMem(const QByteArray &sub, const QByteArray &mem)
{
    return FindMem(sub.constData(), mem.constData(), int(sub.size()), int(mem.size()));
}

namespace {

// 191 stays 191, 192 becomes -64 and 255 becomes -1.
int32_t OneByteValue(unsigned char b)
{
    return b >= 192 ? int32_t(b) - 256 : int32_t(b);
}

} // namespace

bool DecodeValue(const unsigned char *valueBytes, int L, uint32_t nParameterByte, int32_t &value)
{
    switch (L) {
    case 1:
        value = OneByteValue(valueBytes[0]);
        return true;
    case 2: {
        if (nParameterByte == 1) {
            value = OneByteValue(valueBytes[1]);
            return true;
        }
        // Low byte first, with the top bit as a sign and not as two's complement: 05 80 is 0x8005
        // and gives -5.
        const int32_t w = valueBytes[0] + 256 * valueBytes[1];
        value = w >= 0x8000 ? -(w - 0x8000) : w;
        return true;
    }
    case 3:
        // High byte first, unlike two bytes, and never negative: 01 00 02 gives 65538.
        value = valueBytes[0] * 65536 + valueBytes[1] * 256 + valueBytes[2];
        return true;
    default:
        return false;
    }
}

bool LocateGetReply(const QByteArray &returnPrefix, const QByteArray &delivered, QByteArray &reply)
{
    const int start = FindMem(returnPrefix, delivered);
    if (start < 0) {
        PS_TRACE("The correct instruction was not found at the head of the printer's reply.");
        return false;
    }
    reply = delivered.mid(start);
    return true;
}

bool DecodeSingleItemReply(const QByteArray &reply, uint32_t nParameterByte, int32_t &value)
{
    // Five prefix bytes, the count at 5 and the id at 6 put the length at 7.
    constexpr int kLengthOffset = 7;
    constexpr int kValueOffset = 8;
    if (reply.size() <= kLengthOffset)
        return false;
    const int L = uint8_t(reply[kLengthOffset]);
    if (L < 1 || L > 3 || reply.size() < kValueOffset + L)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(reply.constData()) + kValueOffset;
    return DecodeValue(bytes, L, nParameterByte, value);
}

} // namespace Reply
