// SPDX-License-Identifier: Apache-2.0
#include "functions/Alignment.h"

#include "functions/ModelTables.h"
#include "functions/PrinterCommand.h"

namespace Alignment {

namespace {

// Builds the alignment commands for a print mode and converts between the printer's value byte,
// the signed value and the track bar position. Query and pattern bytes, mode texts and the scale
// come from the model's table, while set values come from the item's rule. Read sends the query
// and decodes its reply; SetCommand applies the reverse conversion before it assembles the command
// text.
constexpr int kValueByte = 7;
constexpr int kSignedThreshold = 192;   // bytes from 192 up are negative

bool ValidMode(int printMode)
{
    return printMode >= 1 && printMode <= ModelTables::kPrintModes;
}

} // namespace

QByteArray QueryCommand(const QString &modelCode, int printMode)
{
    const auto &q = *ModelTables::Find(modelCode).QueryBytes;
    // The tables count from 0, so mode 3 uses entry 2. An invalid mode falls back to entry 1,
    // which is mode 2.
    return PrinterCommand::Framed({0x12, 0x02, 0x01, q[size_t(ValidMode(printMode) ? printMode - 1 : 1)]});
}

bool DecodeReply(const QString &modelCode, const QByteArray &reply, int &value)
{
    if (reply.size() <= kValueByte)
        return false;
    int v = uint8_t(reply.at(kValueByte));
    // 251 becomes -5, while 191 stays positive.
    if (v >= kSignedThreshold)
        v -= 256;
    // Must follow the sign step: 246 is first -10 and then -5, whereas halving the raw byte would
    // give 123. An odd -3 becomes -1.
    if (ModelTables::Find(modelCode).bDoubledAlignment)
        v /= 2;   // truncates toward zero
    value = v;
    return true;
}

int PositionOfValue(const QString &modelCode, int value)
{
    // On the offset scale, -3 sits at position 7.
    return ModelTables::Find(modelCode).bOneByteScale ? value : value + kPositionOffset;
}

int PrintModeOfListEntry(int index, int current)
{
    return index >= 0 && index <= 5 ? index + 1 : current;
}

QByteArray PatternCommand(const QString &modelCode, int printMode)
{
    const auto &m = *ModelTables::Find(modelCode).PatternBytes;
    return PrinterCommand::Framed({0x10, 0x10, 0x01, m[size_t(ValidMode(printMode) ? printMode - 1 : 1)]});
}

QByteArray ResultCommand(int printMode)
{
    return PrinterCommand::Framed({0x10, 0x10, 0x02, uint8_t(ValidMode(printMode) ? printMode - 1 : 1)});
}

bool ValueAtPosition(const QString &modelCode, const TSettingItem &item, int position, int &value)
{
    // No range check is made here; SetCommand still rejects what does not fit its byte.
    if (ModelTables::Find(modelCode).bOneByteScale) {
        value = position;
        return true;
    }
    if (position < 0 || position >= item.RuleValues.Count())
        return false;
    value = item.RuleValues.ValueAt(position);
    return true;
}

bool SetCommand(const QString &modelCode, int printMode, const TSettingItem &item,
                const QString &instructionTail, int position, QByteArray &command)
{
    const ModelTables::TModel &model = ModelTables::Find(modelCode);
    // Unlike the query and the patterns, a set has no fallback mode. This test also keeps the
    // index into the mode texts within range.
    if (!ValidMode(printMode))
        return false;
    const QString modeText = QLatin1String((*model.ModeTexts)[size_t(printMode - 1)]);
    int value = 0;
    if (modeText.isEmpty() || !ValueAtPosition(modelCode, item, position, value))
        return false;
    // Doubling comes before the range check because the doubled number is what gets sent. On such
    // a model -5 becomes -10, then 246, and goes out as "F6".
    if (model.bDoubledAlignment)
        value *= 2;
    if (value < -128 || value > 255)
        return false;   // does not fit the one value byte
    if (value < 0)
        value += 256;
    const QString text = QStringLiteral("1B 1D 1E 10 00 00 1B 1D 1F ")
                         + QString::asprintf("%s %s %.2X", qUtf8Printable(item.SetInstruction.trimmed()),
                                             qUtf8Printable(modeText), value)
                         + QLatin1Char(' ') + instructionTail + QLatin1Char(' ')
                         + QStringLiteral("1B 1D 1E 10 00 01 1B 1D 1F");
    return CommandTextToBytes(text, command);
}

TFunctionStatus Read(const TFunctionExchange &exchange, const QString &modelCode, int printMode,
                     int &value)
{
    QByteArray buffer = QueryCommand(modelCode, printMode);
    // The buffer carries the query in and the reply out. Eight bytes are the least DecodeReply can
    // work with, as the value is at index 7.
    const TFunctionStatus status = exchange.Exchange(buffer, kReplyLength, kValueByte + 1, false);
    if (status == TFunctionStatus::Ok)
        DecodeReply(modelCode, buffer, value);
    return status;
}

} // namespace Alignment
