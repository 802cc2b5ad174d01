// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as the driver data channel's request block
// (padded with zeros or cut to 65536 bytes). The driver's side reads the
// request and the printer name and writes a reply back; the program's side
// then reads that reply. Nothing may read or write outside the block, and
// the reply read back is the reply written.

#include "comm/DriverBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Exactly the block's size on the heap, so that the sanitizer sees any
    // access beyond it.
    std::vector<unsigned char> block(DriverBlock::kSize, 0);
    std::memcpy(block.data(), data, std::min(size, block.size()));

    (void)DriverBlock::PrinterNameField(block.data());
    QByteArray request;
    int capacity = -1;
    if (!DriverBlock::ReadRequest(block.data(), request, capacity))
        return 0;
    if (capacity < 0 || capacity > DriverBlock::kMaxData || request.size() > DriverBlock::kMaxData)
        std::abort();

    // The printer "answers" with the request turned around.
    QByteArray reply = request;
    std::reverse(reply.begin(), reply.end());
    const int written = DriverBlock::WriteReply(block.data(), reply, capacity);
    const uint32_t length = DriverBlock::ReadU32(block.data(), DriverBlock::kOffsetReply);
    if (written < 0 || uint32_t(written) != length || written > capacity
        || QByteArray(reinterpret_cast<const char *>(block.data() + DriverBlock::kOffsetData), written)
               != reply.left(written))
        std::abort();

    // A request written back through FillRequest reads back the same.
    if (DriverBlock::FillRequest(block.data(), QStringLiteral("Fuzz"), request, uint32_t(capacity))) {
        QByteArray again;
        int capacityAgain = -1;
        if (!DriverBlock::ReadRequest(block.data(), again, capacityAgain) || again != request
            || capacityAgain != capacity)
            std::abort();
    }
    return 0;
}
