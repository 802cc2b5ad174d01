// SPDX-License-Identifier: Apache-2.0
// Reading item values: the page read over USB, the storing of a page
// answer, and the single-item read through the driver data channel.

#include "scheme/PageValues.h"
#include "scheme/SchemeOptions2.h"

#include "base/AppState.h"
#include "comm/Frames.h"
#include "comm/ReplyDecoding.h"
#include "platform/Trace.h"
#include "scheme/ItemSetting.h"

#include <algorithm>

bool TSchemeOptions2::GetPrinterValues_ForPage(int iUSBPrinter, uint8_t byPage)
{
    ArrSettingItems *items = ItemList(byPage);
    if (!items)
        return false;
    // Nothing from before this read may pass for the printer's value.
    items->EditAll([](TSettingItem &item) { item.ValueCurrent = kNotReadMarker; });
    QString frame;
    if (!Frames::GetPageFrame(m_Sections, *items, frame)) {
        // The count byte of a page get names at most 255 items; a longer
        // page is refused rather than read in part.
        PS_TRACE("GetPrinterValues_ForPage: page %d has %d items, a page get names at most %d; "
                 "the page is not read",
                 int(byPage), int(items->size()), Frames::kMaxPageItems);
        return false;
    }

    QByteArray delivered;
    int count = PageValues::kPageReplyBufferSize;
    if (!DoWriteAndReadPrinter(iUSBPrinter, frame, delivered, PageValues::kPageReplyBufferMax, count,
                               true, false, int(m_Sections.WriteReadDelay), true))
        return false;
    QByteArray reply;
    if (!Reply::LocateGetReply(m_Sections.ReturnPrefix, delivered.left(count), reply))
        return false;
    SetAllCurrentValues_ForPage(reply, PageValues::kPageReplyBufferMax, byPage, int(reply.size()));
    // A reply that reports no item of the page answers nothing.
    const bool reported = std::any_of(items->cbegin(), items->cend(), [](const TSettingItem &item) {
        return item.ValueCurrent != kNotReadMarker;
    });
    if (!reported)
        PS_TRACE("GetPrinterValues_ForPage: the reply reports no item of page %d", int(byPage));
    return reported;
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
    items->EditAll([&answers](TSettingItem &item) {
        int32_t value = kNotReadMarker;
        if (!PageValues::FindAnswer(answers, item.GetInstruction, value))
            value = kNotReadMarker;
        item.ValueCurrent = value;
    });
    PS_TRACE("SetAllCurrentValues_ForPage");
}

bool TSchemeOptions2::GetItemValueFromPrinter(int32_t &iPrinterItemValue)
{
    bool valueRead = false;
    return GetItemValueFromPrinter(iPrinterItemValue, valueRead);
}

bool TSchemeOptions2::GetItemValueFromPrinter(int32_t &iPrinterItemValue, bool &bValueRead)
{
    bValueRead = false;
    TSettingItem item;
    GetItem(g_byPage, g_iItemIndex, item);
    int32_t value = 0;
    switch (ItemSetting::ReadValue(m_Sections, g_strPrinterName, item, value)) {
    case ItemSetting::TRead::Value:
        iPrinterItemValue = value;
        bValueRead = true;
        return true;
    case ItemSetting::TRead::NotReported:
        PS_TRACE("GetItemValueFromPrinter: the reply carries no value of item %d", g_iItemIndex);
        return true;
    case ItemSetting::TRead::ChannelFailed:
        break;
    }
    return false;
}
