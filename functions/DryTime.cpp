// SPDX-License-Identifier: Apache-2.0
#include "functions/DryTime.h"

#include "functions/ModelTables.h"

namespace DryTime {

namespace {

// Converts between a dry-time position and the printer's two value bytes, and carries both
// directions over TFunctionExchange. Read and Write only wrap the codec: DecodeReply and
// SetCommand hold the model-dependent byte layout, so a change to one needs the matching change in
// the other.
constexpr int kValueLow = 5;
constexpr int kValueHigh = 6;
constexpr int kStepUnits = 50;   // the printer counts the pause in 10 ms units

} // namespace

QByteArray QueryCommand()
{
    return QByteArray::fromHex("1B1D1E12091B1D1F");
}

bool DecodeReply(const QString &modelCode, const QByteArray &reply, int &position)
{
    if (reply.size() <= kValueHigh)
        return false;
    // The cast keeps bytes from 0x80 up positive where char is signed: 96 00 is 150 units, and 150
    // / 50 gives position 3.
    const unsigned low = uint8_t(reply.at(kValueLow));
    const unsigned high = uint8_t(reply.at(kValueHigh));
    position = ModelTables::Find(modelCode).bOneByteScale ? int(high)
                                                          : int((low + 256 * high) / kStepUnits);
    return true;
}

bool SetCommand(const QString &modelCode, int position, QByteArray &command)
{
    if (position < 0 || position > kMaxPosition)
        return false;
    const int units = position * kStepUnits;
    const bool oneByte = ModelTables::Find(modelCode).bOneByteScale;
    // The one-byte model carries the position in the high byte, where DecodeReply looks for it;
    // for the others position 4 is 200 units, sent as C8 00.
    const int low = oneByte ? 0 : units % 256;
    const int high = oneByte ? position : units / 256;
    const QString text = QString::asprintf("%s %.2X %.2X", "1B 1D 1E 11 1D", low, high)
                         + QStringLiteral(" 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F");
    return CommandTextToBytes(text, command);
}

TFunctionStatus Read(const TFunctionExchange &exchange, const QString &modelCode, int &position)
{
    QByteArray buffer = QueryCommand();
    // A reply under seven bytes ends as ReadFailed, before any decoding.
    const TFunctionStatus status = exchange.Exchange(buffer, kReplyLength, kValueHigh + 1);
    if (status == TFunctionStatus::Ok)
        DecodeReply(modelCode, buffer, position);
    return status;
}

TFunctionStatus Write(const TFunctionExchange &exchange, const QString &modelCode, int position)
{
    QByteArray command;
    if (!SetCommand(modelCode, position, command))
        return TFunctionStatus::Refused;
    return exchange.Send(command);
}

} // namespace DryTime
