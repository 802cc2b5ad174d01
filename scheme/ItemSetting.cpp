// SPDX-License-Identifier: Apache-2.0
#include "scheme/ItemSetting.h"

#include "comm/DriverChannel.h"
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "comm/ReplyDecoding.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace ItemSetting {

namespace {

// Reply capacity of a single-item read.
constexpr int kSingleItemReplyCapacity = 64;
// Reply layout from its first byte: prefix, count, then id, L, value.
constexpr int kIdOffset = 6;

// The record at the fixed offset belongs to the item: the same id, when the
// item is named by one id byte (the id of a longer get instruction is not
// known, so it is not checked).
bool CarriesItemRecord(const QByteArray &reply, const TSettingItem &item)
{
    QByteArray id;
    if (!HexString::StrideToBytes(item.GetInstruction.trimmed(), id) || id.size() != 1)
        return true;
    return reply.size() > kIdOffset && reply.at(kIdOffset) == id.at(0);
}

} // namespace

TRead ReadValue(const TTagSections &settings, const QString &printerName, const TSettingItem &item,
                int32_t &value)
{
    QByteArray request;
    if (!HexString::StrideToBytes(Frames::GetItemFrame(settings, item), request)) {
        PS_TRACE("ItemSetting: the get frame of %s is not valid hex", qUtf8Printable(item.Name));
        return TRead::ChannelFailed;
    }
    QByteArray reply;
    int replyLength = kSingleItemReplyCapacity;
    if (!DriverExchange(printerName, request, replyLength, reply))
        return TRead::ChannelFailed;
    reply.truncate(replyLength);
    int32_t decoded = 0;
    if (!Reply::DecodeSingleItemReply(reply, item.nParameterByte, decoded)
        || !CarriesItemRecord(reply, item))
        return TRead::NotReported;
    value = decoded;
    return TRead::Value;
}

bool BuildSetBytes(const TTagSections &settings, const TSettingItem &item, int32_t value,
                   QByteArray &bytes)
{
    TSettingItem trimmed = item;
    trimmed.SetInstruction = item.SetInstruction.trimmed();
    const QString frame = Frames::SetItemFrame(settings, trimmed, value);
    return HexString::StrideToBytes(frame, bytes) && bytes.size() <= kMaxSetFrameBytes;
}

TSetResult SetValue(const TTagSections &settings, const QString &printerName,
                    const TSettingItem &item, int32_t value)
{
    TSetResult result;
    QByteArray bytes;
    if (!BuildSetBytes(settings, item, value, bytes)) {
        PS_TRACE("ItemSetting: the set frame of %s cannot be built", qUtf8Printable(item.Name));
        return result;
    }
    int replyLength = 0;   // write only
    QByteArray reply;
    if (!DriverExchange(printerName, bytes, replyLength, reply)) {
        result.Outcome = TSet::SendFailed;
        return result;
    }
    Clock::Sleep(settings.SleepBeforeRead);
    int32_t readBack = 0;
    if (ReadValue(settings, printerName, item, readBack) != TRead::Value) {
        result.Outcome = settings.AffirmReadDisable ? TSet::Unconfirmed : TSet::ReadBackFailed;
        return result;
    }
    result.ReadBack = readBack;
    result.Outcome = readBack == value ? TSet::Confirmed : TSet::Differs;
    return result;
}

} // namespace ItemSetting
