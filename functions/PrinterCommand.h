// SPDX-License-Identifier: Apache-2.0
#pragma once

// Commands of the printer functions: a command's bytes between the frame
// opening 1B 1D 1E and the frame tail 1B 1D 1F, sent through the driver
// data channel. Several framed commands may travel in one write.

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace PrinterCommand {

// 1B 1D 1E + command + 1B 1D 1F.
QByteArray Framed(const QByteArray &command);
QByteArray Framed(std::initializer_list<unsigned char> command);

// Sends the bytes with DriverExchange, nothing read back; true when the
// driver carried them to the printer.
bool Send(const QString &printerName, const QByteArray &bytes);

} // namespace PrinterCommand
