// SPDX-License-Identifier: Apache-2.0
#pragma once

// The setting exchanges over USB: a worker thread writes the command and
// reads the reply through the port library while the caller's user
// interface stays alive. `settings` are the scheme's global settings (the
// time-outs, the pause before reading; the worker may switch
// AffirmReadDisable on).

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

namespace UsbExchange {

// Read time-out of an exchange: 1500 ms once AffirmReadDisable is set,
// else TimeOutPage + the addition.
int ReadTimeout(const TTagSections &settings, int iTimeOutAdd);

// USB form. iUSBPrinter: 0-based index in the port library's order.
// nBufMax: size of the caller's reply buffer minus one. nBuf: in, bytes to
// read; out, bytes delivered into pBuf (0 when the reply was longer than
// the buffer, when the frame start was asked for and is missing, or when
// the exchange failed). True when the write and, if asked, the read
// succeeded.
bool DoWriteAndReadPrinter(TTagSections &settings, int iUSBPrinter, const QString &strHexString,
                           QByteArray &pBuf, int nBufMax, int &nBuf, bool bReadData,
                           bool bResetFirst, int iTimeOutAdd, bool bFromFrame);

// By-name form: runs the USB form on the USB printer of the printer's port
// only when the printer can be queried, is not set to work off-line and its
// port is a USB port; otherwise false without sending anything.
bool DoWriteAndReadPrinter(TTagSections &settings, const QString &printerName,
                           const QString &strHexString, QByteArray &pBuf, int nBufMax, int &nBuf,
                           bool bReadData, bool bResetFirst, int iTimeOutAdd, bool bFromFrame);

// Raw bytes to g_strPrinterName, write only. A printer that cannot be found
// or is off-line gets the PrinterNotFound box.
bool WritePrinter(TTagSections &settings, const QByteArray &pBufWrite);

// Sends the bytes to g_strPrinterName and reads the reply (time-out
// addition 10 ms); the same check and box as WritePrinter.
bool WriteAndReadPrinter(TTagSections &settings, const QByteArray &pBufWrite, bool bFromFrame,
                         QByteArray &pBufRead, int &nBufRead, int nBufMax);

} // namespace UsbExchange
