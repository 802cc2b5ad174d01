// SPDX-License-Identifier: Apache-2.0
#pragma once

// Vertical print position, on one of two scales chosen by the item's Name:
// fine ("Ink_Horizontal2", positions -5 to 4, one signed byte) or coarse
// (positions 1 to 12, sent as (position - 6) x 30 in a signed 16-bit
// little-endian number).

#include "functions/FunctionExchange.h"

#include <QByteArray>
#include <QString>

namespace Vertical {

enum class TScale { Fine, Coarse };

struct TScaleRange
{
    int Minimum;
    int Maximum;
};

TScale ScaleOfItem(const QString &itemName);
TScaleRange Range(TScale scale);

QByteArray QueryCommand(TScale scale);
int ReplyLength(TScale scale);
// Fine: reply byte 6, minus 256 from 200 up. Coarse: bytes 6 and 7 as a
// signed 16-bit number. False when the reply is too short.
bool DecodeReply(TScale scale, const QByteArray &reply, int &value);
// Track bar position that shows `value` (coarse: value / 30 + 6, the
// division truncating toward zero).
int PositionOfValue(TScale scale, int value);

QByteArray PatternCommand();
// False for a position outside the scale.
bool SetCommand(TScale scale, int position, QByteArray &command);

// The query makes no busy check.
TFunctionStatus Read(const TFunctionExchange &exchange, TScale scale, int &value);

} // namespace Vertical
