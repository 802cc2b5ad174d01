// SPDX-License-Identifier: Apache-2.0
#pragma once

// Reading replies to get frames. A reply is ReturnPrefix (1B 1D 1E 05 03),
// the record count N and N records of: item id, value length L (1..3), L
// value bytes.

#include <QByteArray>

#include <cstdint>

namespace Reply {

// Offset of the first occurrence of the `size1` bytes at `pSub` within the
// `size2` bytes at `pMem`, or -1. Only offsets 0 .. size2 - size1 are tried;
// size2 of 0 gives -1.
int FindMem(const void *pSub, const void *pMem, int size1, int size2);
int FindMem(const QByteArray &sub, const QByteArray &mem);

// Value of L value bytes (L is 1, 2 or 3):
//  1: b, or b - 256 when b >= 192;
//  2: w = b0 + 256 * b1; with nParameterByte 1 only b1 counts (one-byte
//     rule); else w >= 0x8000 gives -(w - 0x8000);
//  3: b0 * 65536 + b1 * 256 + b2.
// False for any other L.
bool DecodeValue(const unsigned char *valueBytes, int L, uint32_t nParameterByte, int32_t &value);

// Locates a get reply in delivered bytes: the reply starts at the first
// occurrence of `returnPrefix`. False (with a trace) when it does not occur.
bool LocateGetReply(const QByteArray &returnPrefix, const QByteArray &delivered, QByteArray &reply);

// One-item reply read at fixed offsets from its first byte: L at offset 7,
// the value from offset 8. False when L is not 1..3 or the reply is too
// short to hold the value.
bool DecodeSingleItemReply(const QByteArray &reply, uint32_t nParameterByte, int32_t &value);

} // namespace Reply
