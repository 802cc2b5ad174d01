// SPDX-License-Identifier: Apache-2.0
#pragma once

// Alignment of the print head, one print mode (1 to 7) at a time: the
// query of the current value, the calibration and result patterns and the
// set, each coded per model (ModelTables). Values are head steps, -10 to
// 10 on most models; model "K1B2" uses plain positions 0 to 16.

#include "base/SchemeTypes.h"
#include "functions/FunctionExchange.h"

#include <QByteArray>
#include <QString>

namespace Alignment {

constexpr int kReplyLength = 11;
constexpr int kPositionOffset = 10;   // track position of value 0 on the -10..10 scale
constexpr int kDefaultPrintMode = 2;

QByteArray QueryCommand(const QString &modelCode, int printMode);
// The value of a query reply: reply byte 7 as a signed byte with the
// threshold 192, halved on doubling models; false when the reply is short.
bool DecodeReply(const QString &modelCode, const QByteArray &reply, int &value);
// Track bar position that shows `value`.
int PositionOfValue(const QString &modelCode, int value);
// Print mode chosen by entry `index` of the resolution list (model K1B2):
// entries 0 to 5 are modes 1 to 6; any other entry keeps `current`.
int PrintModeOfListEntry(int index, int current);

QByteArray PatternCommand(const QString &modelCode, int printMode);
QByteArray ResultCommand(int printMode);

// The value sent for a track bar position: the position itself on K1B2,
// else entry `position` of the item's rule values. False when the rule has
// no value there (that position cannot be set).
bool ValueAtPosition(const QString &modelCode, const TSettingItem &item, int position, int &value);

// The whole set: adjustment mode on, the item's SetInstruction with mode
// text and value, the scheme's InstructionTail, commit. False (nothing is
// to be sent) when the model has no mode text for this print mode, the
// position has no value, the value does not fit one byte, or the texts do
// not form a well-made command.
bool SetCommand(const QString &modelCode, int printMode, const TSettingItem &item,
                const QString &instructionTail, int position, QByteArray &command);

// The query makes no busy check.
TFunctionStatus Read(const TFunctionExchange &exchange, const QString &modelCode, int printMode,
                     int &value);

} // namespace Alignment
