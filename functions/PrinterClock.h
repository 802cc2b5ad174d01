// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer's internal clock: seconds since 1970-01-01 00:00:00 counted
// in local wall-clock time (not UTC), as a 32-bit little-endian number.
//
// Setting it sends the local wall-clock time of the moment: UTC plus the
// zone's whole current offset, daylight saving and half-hour zones
// included. A time that does not fit 32 bits unsigned is refused.

#include "functions/FunctionExchange.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>

namespace PrinterClock {

constexpr int kReplyLength = 10;

QByteArray QueryCommand();
// The clock of a query reply (bytes 5 to 8) as a wall-clock date and time
// (Qt::UTC is used only as "no zone"); false when the reply is too short.
bool DecodeReply(const QByteArray &reply, QDateTime &clock);

// The zone offset in seconds (local minus UTC) in effect at `utcSeconds`,
// from the C library's zone (TZ).
int64_t LocalOffsetAt(int64_t utcSeconds);
// Printer seconds for a UTC time and the offset in effect then; false when
// they do not fit 32 bits unsigned.
bool PrinterSeconds(int64_t utcSeconds, int64_t offsetSeconds, uint32_t &seconds);
// Set and restart frames for those seconds.
QByteArray SetCommand(uint32_t seconds);

TFunctionStatus Read(const TFunctionExchange &exchange, QDateTime &clock);
// Sets the clock to the local wall-clock time of `utcSeconds`.
TFunctionStatus Write(const TFunctionExchange &exchange, int64_t utcSeconds);

// "yyyy-mm-dd hh:mm:ss" for the shell.
QString IsoText(const QDateTime &clock);

} // namespace PrinterClock
