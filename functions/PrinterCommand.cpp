// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterCommand.h"

#include "comm/DriverChannel.h"

namespace {
// Puts command bytes between a fixed opening and tail and passes finished bytes to the driver
// channel. Send adds no frame itself, so callers give it bytes that Framed has already wrapped.
const QByteArray kOpening("\x1B\x1D\x1E", 3);
const QByteArray kTail("\x1B\x1D\x1F", 3);
} // namespace

QByteArray PrinterCommand::Framed(const QByteArray &command)
{
    return kOpening + command + kTail;
}

QByteArray PrinterCommand::Framed(std::initializer_list<unsigned char> command)
{
    QByteArray bytes;
    for (unsigned char b : command)
        bytes.append(char(b));
    return Framed(bytes);
}

bool PrinterCommand::Send(const QString &printerName, const QByteArray &bytes)
{
    int replyLength = 0;
    QByteArray reply;
    return DriverExchange(printerName, bytes, replyLength, reply);
}
