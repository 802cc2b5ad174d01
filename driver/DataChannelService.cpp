#include "driver/DataChannelService.h"

#include "comm/DriverBlock.h"
#include "driver/DeviceTransport.h"
#include "platform/PrinterDriver.h"
#include "platform/SharedMemory.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

namespace DataChannelService {
namespace {

constexpr int kValueSize = 4;

} // namespace

uint32_t Answer(const QString &deviceUri, const QString &blockName, int capacity, QByteArray &value)
{
    if (capacity < kValueSize)
        return PrinterData::MoreData;
    TSharedMemoryBlock block;
    if (!block.Open(blockName, DriverBlock::kSize))
        return PrinterData::FileNotFound;
    unsigned char *data = block.Data();
    const uint32_t size = DriverBlock::ReadU32(data, DriverBlock::kOffsetSize);
    const uint32_t requestLength = DriverBlock::ReadU32(data, DriverBlock::kOffsetRequestLength);
    if (size != DriverBlock::kSize || requestLength > uint32_t(DriverBlock::kMaxData))
        return PrinterData::InvalidParameter;
    const int replyCapacity = int(std::min<uint32_t>(DriverBlock::ReadU32(data, DriverBlock::kOffsetReply),
                                                     uint32_t(DriverBlock::kMaxData)));
    const QByteArray request(reinterpret_cast<const char *>(data + DriverBlock::kOffsetData),
                             int(requestLength));

    QByteArray reply;
    const bool ok = DeviceTransport::Exchange(deviceUri, request, replyCapacity, reply);
    const int replyLength = int(std::min<qsizetype>(reply.size(), replyCapacity));
    DriverBlock::WriteU32(data, DriverBlock::kOffsetReply, uint32_t(replyLength));
    if (replyLength > 0)
        std::memcpy(data + DriverBlock::kOffsetData, reply.constData(), size_t(replyLength));
    PS_TRACE("Stand-in driver: request of %u bytes, reply of %d bytes, %s", requestLength,
             replyLength, ok ? "done" : "failed");

    value = QByteArray(kValueSize, '\0');
    value[0] = ok ? 1 : 0;
    return PrinterData::Success;
}

} // namespace DataChannelService
