// SPDX-License-Identifier: Apache-2.0
#pragma once

// Framing of the vusb protocol as the device reads it: a request is 1 byte
// opcode, 4 bytes payload length (little-endian), then the payload.

#include "device/Bytes.h"

#include <cstdint>

namespace emu {

// A request may carry at most this much; a larger length is malformed.
constexpr uint32_t kMaxVusbPayload = 64u << 20;

enum class TVusbParse { Incomplete, Ready, Malformed };

// Takes the first whole request off the front of `in` (Ready), or leaves
// `in` as it is (Incomplete: more bytes needed; Malformed: the connection
// must be closed).
TVusbParse TakeVusbRequest(TBytes &in, uint8_t &op, TBytes &payload);

// The payload of a READ: max count and time-out in ms; false unless it is
// exactly 8 bytes.
bool ParseReadPayload(const TBytes &payload, uint32_t &maxCount, uint32_t &timeoutMs);

} // namespace emu
