// SPDX-License-Identifier: Apache-2.0
#include "device/MenuReply.h"

#include <zlib.h>

namespace emu {

namespace {

// Builds the answers to the model query and the menu query, bending single fields where a fault
// asks for it. BuildMenuReply puts a header around the block from BuildMenuBlock, which packs the
// menu file with Deflate. Nothing is kept between calls, so a reply depends on the arguments
// alone.
const TBytes kMenuHeader = {0x1B, 0x1D, 0x1E, 0x06, 0x03};

uint32_t Crc32(const uint8_t *data, size_t size)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), data, uInt(size)));
}

TBytes Deflate(const TBytes &data)
{
    // compressBound gives the worst case for the buffer; compress2 then lowers size to the bytes
    // really written.
    uLongf size = compressBound(uLong(data.size()));
    TBytes out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

TBytes BuildModelReply(const TBytes &challenge, const std::string &modelName, const TFaults &faults)
{
    uint32_t crc = Crc32(challenge.data(), challenge.size());
    if (faults.badCrc)
        crc = ~crc;
    TBytes reply = {0x1B, 0x1D, 0x1E, 0x04, 0x0F};
    AppendLe32(reply, crc);
    reply.push_back(0x01);   // two bytes the program does not read: a version
    reply.push_back(0x00);
    // The length travels in one byte, so a name of 300 bytes is cut to 255 and count and text
    // still agree.
    const size_t n = modelName.size() > 255 ? 255 : modelName.size();
    reply.push_back(uint8_t(n));
    reply.insert(reply.end(), modelName.begin(), modelName.begin() + long(n));
    Append(reply, {0x1B, 0x1D, 0x1F});
    return reply;
}

TBytes BuildMenuBlock(const TBytes &menuFile, const TFaults &faults)
{
    TBytes stream = Deflate(menuFile);
    if (faults.badZlib && stream.size() >= 2) {
        // XOR keeps the stream's size, so the length field written below stays right and only the
        // content is broken.
        for (size_t i = 0; i < stream.size(); ++i)
            stream[i] = uint8_t(stream[i] ^ 0x5A);   // header check fails at once
    }
    TBytes block = {0x4A, 0x5A, 0x01, 0x00};
    AppendLe32(block, faults.hugeSize ? 0xFFFFFFFFu : uint32_t(menuFile.size()));
    AppendLe32(block, Crc32(menuFile.data(), menuFile.size()));   // 8 bytes not read
    AppendLe32(block, uint32_t(stream.size()));
    Append(block, stream);
    return block;
}

std::vector<TBytes> BuildMenuReply(const TBytes &menuFile, const TFaults &faults)
{
    const TBytes block = menuFile.empty() ? TBytes() : BuildMenuBlock(menuFile, faults);
    TBytes head = kMenuHeader;
    // With the zero-length fault the block still follows, so the header contradicts the data.
    AppendLe32(head, faults.zeroLength ? 0u : uint32_t(block.size()));
    head.push_back(0x00);    // two bytes the program does not read
    head.push_back(0x00);
    // The split form goes out without the closing sum; an empty block is not split.
    if (faults.menuSplit && !block.empty())
        return {head, block};
    uint8_t sum = 0;
    for (uint8_t b : block)
        sum = uint8_t(sum + b);
    Append(head, block);
    head.push_back(sum);     // closing byte: a sum of the block
    return {head};
}

} // namespace emu
