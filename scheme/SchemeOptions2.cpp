// SPDX-License-Identifier: Apache-2.0
// Item access of the scheme model.

#include "scheme/SchemeOptions2.h"

// Holds the process-wide model pointer and gives access to items by page code and index. ItemList
// maps a code to one of six lists, and the readers and setters go through it and check the index
// themselves. Getters hand out copies, so changing a fetched item leaves the model as it was.
std::unique_ptr<TSchemeOptions2> g_SchemeOptions;

ArrSettingItems *TSchemeOptions2::ItemList(uint8_t page)
{
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is allowed since the object is non-const here.
    return const_cast<ArrSettingItems *>(std::as_const(*this).ItemList(page));
}

const ArrSettingItems *TSchemeOptions2::ItemList(uint8_t page) const
{
    // Codes that share a list also share its values: a change made under Base shows under
    // BaseSingle and BaseExport.
    switch (page) {
    case PageCode::Advance:
        return &m_AdvanceItems;
    case PageCode::BaseSingle:
    case PageCode::Base:
    case PageCode::BaseExport:
        return &m_BaseItems;
    case PageCode::Maintenance:
        return &m_Maintenance;
    case PageCode::SubGroup1:
        return &m_CustomItems;
    case PageCode::SubGroup2:
        return &m_CustomItems2;
    case PageCode::SubGroup64:
        return &m_CustomItems64;
    default:
        return nullptr;
    }
}

void TSchemeOptions2::GetItem(uint8_t page, int32_t index, TSettingItem &item) const
{
    const ArrSettingItems *list = ItemList(page);
    if (list && index >= 0 && index < list->size())
        item = list->at(index);
}

int32_t TSchemeOptions2::GetItemLength(uint8_t page) const
{
    const ArrSettingItems *list = ItemList(page);
    return list ? int32_t(list->size()) : 0;
}

void TSchemeOptions2::GetIndexItem(uint8_t entry, TSettingItem &item) const
{
    // A uint8_t reaches 255 but the array ends at 191, hence the check.
    if (entry < kIndexItemCount)
        item = m_IndexItems[entry];
}

void TSchemeOptions2::SetItem_ValueCurrent(uint8_t page, int32_t index, int32_t value)
{
    ArrSettingItems *list = ItemList(page);
    if (list && index >= 0 && index < list->size())
        list->Edit(index).ValueCurrent = value;
}

void TSchemeOptions2::SetAffirmReadDisableStatus(bool affirmReadDisable)
{
    m_Sections.AffirmReadDisable = affirmReadDisable;
}
