// SPDX-License-Identifier: Apache-2.0
#include "functions/Vertical.h"

namespace Vertical {

namespace {

// Builds the byte commands for a print position and decodes the printer's replies, with TScale
// choosing between one-byte and two-byte values. Read() sends QueryCommand() and decodes the
// answer from the same buffer. SetCommand() and PatternCommand() only build bytes, which the
// caller has to send.
constexpr int kValueByte = 6;
constexpr int kFineThreshold = 200;   // fine bytes from 200 up are negative
constexpr int kCoarseStep = 30;
constexpr int kCoarseZero = 6;        // the coarse position of value 0

const QByteArray kCommit = QByteArray::fromHex("1B1D1E100001" "1B1D1F");

} // namespace

TScale ScaleOfItem(const QString &itemName)
{
    // Any other name, an empty one included, means the coarse scale.
    return itemName == QLatin1String("Ink_Horizontal2") ? TScale::Fine : TScale::Coarse;
}

TScaleRange Range(TScale scale)
{
    return scale == TScale::Fine ? TScaleRange{-5, 4} : TScaleRange{1, 12};
}

QByteArray QueryCommand(TScale scale)
{
    return scale == TScale::Fine ? QByteArray::fromHex("1B1D1E121600" "1B1D1F")
                                 : QByteArray::fromHex("1B1D1E121400" "1B1D1F");
}

int ReplyLength(TScale scale)
{
    return scale == TScale::Fine ? 10 : 11;
}

bool DecodeReply(TScale scale, const QByteArray &reply, int &value)
{
    const int bytes = scale == TScale::Fine ? 1 : 2;
    if (reply.size() < kValueByte + bytes)
        return false;
    if (scale == TScale::Fine) {
        const int v = uint8_t(reply.at(kValueByte));
        // 251 becomes -5, while 199 stays 199.
        value = v >= kFineThreshold ? v - 256 : v;
        return true;
    }
    const int v = uint8_t(reply.at(kValueByte)) + 256 * uint8_t(reply.at(kValueByte + 1));
    value = v >= 32768 ? v - 65536 : v;
    return true;
}

int PositionOfValue(TScale scale, int value)
{
    // Coarse -150 gives 1 and 45 gives 7. The result is not limited to Range(), and SetCommand()
    // refuses what lies outside it.
    return scale == TScale::Fine ? value : value / kCoarseStep + kCoarseZero;
}

QByteArray PatternCommand()
{
    return QByteArray::fromHex("1B1D1E102500" "1B1D1F");
}

bool SetCommand(TScale scale, int position, QByteArray &command)
{
    const TScaleRange range = Range(scale);
    // A refused position leaves `command` untouched.
    if (position < range.Minimum || position > range.Maximum)
        return false;
    command = QByteArray::fromHex("1B1D1E113100");
    if (scale == TScale::Fine) {
        command.append(char(position < 0 ? position + 256 : position));
    } else {
        // Two's complement, low byte first: position 1 is -150, then 65386, sent as 6A FF;
        // position 12 is 180, sent as B4 00.
        int v = (position - kCoarseZero) * kCoarseStep;
        if (v < 0)
            v += 65536;
        command.append(char(v % 256));
        command.append(char(v / 256));
    }
    command += QByteArray::fromHex("1B1D1F");
    command += kCommit;
    return true;
}

TFunctionStatus Read(const TFunctionExchange &exchange, TScale scale, int &value)
{
    QByteArray buffer = QueryCommand(scale);
    // The same minimum that DecodeReply() tests, 7 bytes for fine and 8 for coarse; change both
    // together.
    const int needed = kValueByte + (scale == TScale::Fine ? 1 : 2);
    const TFunctionStatus status = exchange.Exchange(buffer, ReplyLength(scale), needed, false);
    if (status == TFunctionStatus::Ok)
        DecodeReply(scale, buffer, value);
    return status;
}

} // namespace Vertical
