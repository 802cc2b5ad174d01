// SPDX-License-Identifier: Apache-2.0
#pragma once

// One-shot raw writes to a printer, outside the setting exchange: a spooler
// job, a port or file, or a USB printer through the port library.

#include <QByteArray>
#include <QString>

// Hex text to bytes: blanks and tabs removed, pairs read as hex, invalid
// pairs skipped, an odd last character ignored; with `bReplace` bytes below
// 32 or above 126 become '.'. `bytes` is cleared first.
void HexToAnsi(const QString &hex, bool bReplace, QByteArray &bytes);

// One RAW spooler job with that document name.
bool SendRawToPrinter(const QString &printerName, const QByteArray &bytes, const QString &documentName);

// Writes the bytes to a port, device or file:
//  - "LPTn" / "COMn" (with or without ":", any case) are /dev/lp(n-1) and
//    /dev/ttyS(n-1);
//  - a path under /dev must already exist and is never created;
//  - the socket of a virtual USB printer (its device path) gets the bytes
//    through the port library; another existing non-file (device, FIFO)
//    is written as it is, never replaced;
//  - any other absolute path is a file, created or overwritten (whole);
//  - anything else is refused.
bool WriteRawToPort(const QByteArray &bytes, int length, const QString &target);

// Opens USB printer `index` (number index + 1) and writes the bytes with a
// 2 s time-out; true when every byte was written.
bool SendRawToUSBPrinter(const QByteArray &bytes, int index);

// Where WriteRawToPort writes for that name; empty when it is refused.
QString RawPortPath(const QString &target);
