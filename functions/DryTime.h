// SPDX-License-Identifier: Apache-2.0
#pragma once

// Ink dry time: the pause the printer makes after each page, 0 to 2 s in
// steps of 0.5 s (positions 0 to 4). Model "K1B2" keeps the position
// itself in one byte; every other model keeps position x 50 as a 16-bit
// little-endian number.

#include "functions/FunctionExchange.h"

#include <QByteArray>
#include <QString>

namespace DryTime {

constexpr int kMaxPosition = 4;
constexpr int kReplyLength = 10;

QByteArray QueryCommand();
// The position of a query reply; false when the reply is too short.
bool DecodeReply(const QString &modelCode, const QByteArray &reply, int &position);
// The set command (dry time, then the commit frame); false for a position
// outside 0..4.
bool SetCommand(const QString &modelCode, int position, QByteArray &command);

TFunctionStatus Read(const TFunctionExchange &exchange, const QString &modelCode, int &position);
TFunctionStatus Write(const TFunctionExchange &exchange, const QString &modelCode, int position);

} // namespace DryTime
