// SPDX-License-Identifier: Apache-2.0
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

// Serves a request left in a named shared-memory block: the reply goes back into the same block,
// and the returned value carries only the done flag.
constexpr int kValueSize = 4;

} // namespace

uint32_t Answer(const QString &deviceUri, const QString &blockName, int capacity, QByteArray &value)
{
    // Checked first, so no command reaches the printer when the flag could not be returned.
    if (capacity < kValueSize)
        return PrinterData::MoreData;
    TSharedMemoryBlock block;
    if (!block.Open(blockName, DriverBlock::kSize))
        return PrinterData::FileNotFound;
    unsigned char *data = block.Data();
    QByteArray request;
    int replyCapacity = 0;
    if (!DriverBlock::ReadRequest(data, request, replyCapacity))
        return PrinterData::InvalidParameter;

    QByteArray reply;
    const bool ok = DeviceTransport::Exchange(deviceUri, request, replyCapacity, reply);
    // Written after a failed exchange too, since that may have brought part of an answer; the flag
    // below tells the two apart.
    const int replyLength = DriverBlock::WriteReply(data, reply, replyCapacity);
    PS_TRACE("Stand-in driver: request of %d bytes, reply of %d bytes, %s", int(request.size()),
             replyLength, ok ? "done" : "failed");

    value = QByteArray(kValueSize, '\0');
    value[0] = ok ? 1 : 0;
    return PrinterData::Success;
}

} // namespace DataChannelService
