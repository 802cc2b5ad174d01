// SPDX-License-Identifier: Apache-2.0
#pragma once

// The driver data channel: a request block in shared memory plus one
// printer-data read on the printer, which the printer's driver answers by
// carrying the request to the printer and writing the reply into the block.
// Calls block their thread until the driver is done. Also the driver's
// stored value "TimeData" and raw print jobs.

#include <QByteArray>
#include <QString>

#include <cstdint>

// One request and reply. replyLength: in, the reply capacity (0 = write
// only); out, the bytes copied into `reply` (never more than the
// capacity). True when the driver answered, reported success and, when a
// reply was asked for, the reply answers the request (ReplyRule.h). One
// exchange of a login session runs at a time (a lock held from request to
// reply); another one waits for it, and fails when it stays busy longer
// than the channel's wait (10 s).
bool DriverExchange(const QString &printerName, const QByteArray &request, int &replyLength,
                    QByteArray &reply);

// "TimeData" as UTF-16 bytes (no terminator: 2 bytes per character).
bool SetDriverTimeData(const QString &printerName, const QByteArray &utf16Bytes);
// Reads "TimeData" into `buffer`; false also when it is larger than `capacity`.
bool GetDriverTimeData(const QString &printerName, QByteArray &buffer, int capacity);

// A RAW job named "Print test"; true when the spooler accepted it.
bool PrintRawJob(const QString &printerName, const QByteArray &bytes);

// How long an exchange waits for a busy channel (tests shorten it).
void SetDriverChannelLockWait(int milliseconds);

// Result code of the last printer-data call of this thread (0 = success).
uint32_t DriverLastError();
