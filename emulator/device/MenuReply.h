// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"
#include "device/Options.h"

#include <string>
#include <vector>

namespace emu {

// The replies of the menu download: the model query (CRC-32 of the
// challenge, two bytes, name length, name) and the menu query (header,
// block length, two bytes, the file block "JZ" with the zlib stream of the
// menu file, one closing byte). Faults shape both.
TBytes BuildModelReply(const TBytes &challenge, const std::string &modelName, const TFaults &faults);

// One element per read the printer offers: the whole reply, or with
// menu-split the header and length first and the block on the next read.
// An empty menu file (none given) announces length 0.
std::vector<TBytes> BuildMenuReply(const TBytes &menuFile, const TFaults &faults);

// The file block alone: 4A 5A 01 00, unpacked size, 8 bytes, zlib stream.
TBytes BuildMenuBlock(const TBytes &menuFile, const TFaults &faults);

} // namespace emu
