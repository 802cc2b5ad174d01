// SPDX-License-Identifier: Apache-2.0
#include "comm/Frames.h"

namespace Frames {

// Builds get and set instructions as hex text by joining the scheme's fixed parts with an item's
// own instruction. Only SetItemFrame carries a value: it passes it through EncodeSetValue and
// prints each byte as a pair. The functions share no state and send nothing.
QByteArray EncodeSetValue(uint32_t nParameterByte, int32_t value)
{
    QByteArray bytes;
    switch (nParameterByte) {
    case 1:
        // -1 becomes 255 and travels as FF; the cast keeps the low eight bits of larger values.
        bytes.append(char(value < 0 ? value + 256 : value));
        break;
    case 2: {
        // -5 gives 5 + 0x8000 = 0x8005, sent as 05 80. Negating in 64 bits avoids overflow for the
        // smallest int32_t.
        const uint32_t w = value < 0 ? uint32_t(-int64_t(value)) + 0x8000u : uint32_t(value);
        bytes.append(char(w & 0xFF));
        bytes.append(char((w >> 8) & 0xFF));
        break;
    }
    case 3:
        bytes.append(char((uint32_t(value) >> 16) & 0xFF));
        bytes.append(char((uint32_t(value) >> 8) & 0xFF));
        bytes.append(char(uint32_t(value) & 0xFF));
        break;
    default:
        break;
    }
    return bytes;
}

QString GetItemFrame(const TTagSections &settings, const TSettingItem &item)
{
    return settings.InstructionGetValueClass + QStringLiteral(" 01 ") + item.GetInstruction
           + QStringLiteral(" ") + settings.InstructionTail;
}

bool GetPageFrame(const TTagSections &settings, const ArrSettingItems &items, QString &frame)
{
    // Returns before `frame` is assigned, so the caller's text stays as it was. An empty list
    // passes and gives the count 00.
    if (items.size() > kMaxPageItems)
        return false;
    QString text = settings.InstructionGetValueClass
                   + QString::asprintf(" %.2x ", unsigned(items.size()));
    for (const TSettingItem &item : items)
        text += item.GetInstruction + QStringLiteral(" ");
    frame = text + settings.InstructionTail;
    return true;
}

QString SetItemFrame(const TTagSections &settings, const TSettingItem &item, int32_t value)
{
    QString text = settings.EnterInstruction + QStringLiteral(" ") + item.SetInstruction;
    // The cast through uint8_t stops a signed char from being sign-extended: byte 80 would
    // otherwise print as FFFFFF80.
    for (char b : EncodeSetValue(item.nParameterByte, value))
        text += QString::asprintf(" %.2X", unsigned(uint8_t(b)));
    return text + QStringLiteral(" ") + settings.InstructionTail + QStringLiteral(" ")
           + settings.SaveInstruction;
}

} // namespace Frames
