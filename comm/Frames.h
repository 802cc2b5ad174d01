// SPDX-License-Identifier: Apache-2.0
#pragma once

// Setting command frames, built as hex instruction strings from the scheme's
// global settings and an item's fields. Every frame opens with 1B 1D 1E and
// closes with 1B 1D 1F; the scheme holds the fixed parts.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

namespace Frames {

// Most items a page get can name: the count travels as one byte.
constexpr int kMaxPageItems = 255;

// Value bytes of a set frame for an item of `nParameterByte` bytes:
//  1: v (v + 256 when negative);
//  2: low byte first, sign and magnitude (|v| + 0x8000 when negative);
//  3: bits 23-16, 15-8, 7-0.
// Bits beyond the item's width are dropped so that every value stays one
// byte of the frame; other widths carry no value bytes.
QByteArray EncodeSetValue(uint32_t nParameterByte, int32_t value);

// InstructionGetValueClass + " 01 " + GetInstruction + " " + InstructionTail
QString GetItemFrame(const TTagSections &settings, const TSettingItem &item);

// InstructionGetValueClass + " %.2x " (item count) + each GetInstruction
// followed by " ", then InstructionTail. False (and no text) for more than
// 255 items, whose count does not fit the count byte.
bool GetPageFrame(const TTagSections &settings, const ArrSettingItems &items, QString &frame);

// EnterInstruction + " " + SetInstruction + " %.2X" per value byte + " " +
// InstructionTail + " " + SaveInstruction: one write does enter, set, save.
QString SetItemFrame(const TTagSections &settings, const TSettingItem &item, int32_t value);

} // namespace Frames
