// SPDX-License-Identifier: Apache-2.0
#pragma once

// The driver's answer to a data-channel request: opens the request block by
// name, sends the request bytes to the queue's device, reads the reply when
// a capacity above 0 is asked for, writes reply length and bytes into the
// block and returns the 4-byte value (first byte 1 = done, 0 = failed).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace DataChannelService {

// PrinterData codes: FileNotFound when the block is missing or not ours,
// InvalidParameter for a malformed block, MoreData for a value buffer
// under 4 bytes; Success otherwise, whatever the device did.
uint32_t Answer(const QString &deviceUri, const QString &blockName, int capacity, QByteArray &value);

} // namespace DataChannelService
