// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: replies to get frames. The first byte splits the input
// into a pattern and a reply. FindMem must agree with a plain search; the
// reply is located by its prefix and decoded as a one-item reply with each
// value width; every value length is decoded from the reply's own bytes.

#include "comm/ReplyDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kReturnPrefix("\x1B\x1D\x1E\x05\x03", 5);

void CheckFindMem(const QByteArray &sub, const QByteArray &mem)
{
    const int found = Reply::FindMem(sub, mem);
    if (sub.isEmpty() || sub.size() > mem.size()) {
        if (sub.size() > mem.size() && found != -1)
            std::abort();
        return;
    }
    if (found != int(mem.indexOf(sub)))
        std::abort();
}

// Range of every decoded value: one byte -64..191, two bytes
// -32767..32767, three bytes 0..0xFFFFFF.
void CheckValue(int32_t value)
{
    if (value < -32767 || value > 0xFFFFFF)
        std::abort();
}

void DecodeReply(const QByteArray &delivered)
{
    QByteArray reply;
    if (!Reply::LocateGetReply(kReturnPrefix, delivered, reply))
        return;
    if (!reply.startsWith(kReturnPrefix))
        std::abort();
    for (uint32_t width : {0u, 1u, 2u, 3u, 4u}) {
        int32_t value = 0;
        if (Reply::DecodeSingleItemReply(reply, width, value))
            CheckValue(value);
    }
}

void DecodeEveryLength(const QByteArray &bytes)
{
    // L bytes are decoded only when the reply holds them (as the parsers do).
    for (int L = 0; L <= 4; ++L) {
        if (bytes.size() < qMax(L, 1))
            break;
        for (uint32_t width : {1u, 2u, 3u}) {
            int32_t value = 0;
            const bool ok = Reply::DecodeValue(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                               L, width, value);
            if (ok != (L >= 1 && L <= 3))
                std::abort();
            if (ok)
                CheckValue(value);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype split = qMin<qsizetype>(data[0] % 8, rest.size());
    CheckFindMem(rest.left(split), rest.mid(split));
    CheckFindMem(kReturnPrefix, rest);
    DecodeReply(rest);
    DecodeEveryLength(rest);
    return 0;
}
