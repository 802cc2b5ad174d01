// Reading item values: the page read over USB, the storing of a page
// answer, and the single-item read through the driver data channel.

#include "scheme/PageValues.h"
#include "scheme/SchemeOptions2.h"

#include "base/AppState.h"
#include "comm/DriverChannel.h"
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "comm/ReplyDecoding.h"
#include "platform/Trace.h"

namespace {

// Reply capacity of a single-item read through the driver data channel.
const int kSingleItemReplyCapacity = 64;

} // namespace

bool TSchemeOptions2::GetPrinterValues_ForPage(int iUSBPrinter, uint8_t byPage)
{
    const ArrSettingItems *items = ItemList(byPage);
    if (!items)
        return false;
    QString frame;
    if (!Frames::GetPageFrame(m_Sections, *items, frame))
        return false;

    QByteArray delivered;
    int count = PageValues::kPageReplyBufferSize;
    if (!DoWriteAndReadPrinter(iUSBPrinter, frame, delivered, PageValues::kPageReplyBufferMax, count,
                               true, false, int(m_Sections.WriteReadDelay), true))
        return false;
    QByteArray reply;
    if (!Reply::LocateGetReply(m_Sections.ReturnPrefix, delivered.left(count), reply))
        return false;
    SetAllCurrentValues_ForPage(reply, PageValues::kPageReplyBufferMax, byPage, int(reply.size()));
    return true;
}

void TSchemeOptions2::SetAllCurrentValues_ForPage(const QByteArray &buf, int nBufMax, uint8_t byPage,
                                                  int nLen)
{
    // Never beyond the buffer, whatever length the caller claims.
    const int length = qMin(nLen, nBufMax + 1);
    if (length <= 6)
        return;
    ArrSettingItems *items = ItemList(byPage);
    PS_TRACE("SetAllCurrentValues_ForPage: %d", int(byPage));
    if (!items)
        return;
    const QVector<PageValues::TItemAnswer> answers = PageValues::ParsePageAnswer(buf, length, *items);
    for (TSettingItem &item : *items) {
        int32_t value = kNotReadMarker;
        if (!PageValues::FindAnswer(answers, item.GetInstruction, value))
            value = kNotReadMarker;
        item.ValueCurrent = value;
    }
    PS_TRACE("SetAllCurrentValues_ForPage");
}

bool TSchemeOptions2::GetItemValueFromPrinter(int32_t &iPrinterItemValue)
{
    TSettingItem item;
    GetItem(g_byPage, g_iItemIndex, item);
    QByteArray request;
    if (!HexString::StrideToBytes(Frames::GetItemFrame(m_Sections, item), request)) {
        PS_TRACE("GetItemValueFromPrinter: the get frame of item %d is not valid hex", g_iItemIndex);
        return false;
    }
    QByteArray reply;
    int replyLength = kSingleItemReplyCapacity;
    if (!DriverExchange(g_strPrinterName, request, replyLength, reply))
        return false;
    int32_t value = 0;
    if (Reply::DecodeSingleItemReply(reply.left(replyLength), item.nParameterByte, value))
        iPrinterItemValue = value;
    return true;
}
