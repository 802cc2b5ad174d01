// SPDX-License-Identifier: Apache-2.0
// Value to display title.

#include "scheme/ItemRules.h"

#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"

namespace ItemRules {

namespace {

// Last rule entry holding the value wins; no entry gives an empty title.
QString EnumeratedTitle(const TSettingItem &item, int32_t value)
{
    return item.RuleValues.TitleAt(item.RuleValues.IndexOfValue(value));
}

// A 3-byte item is a set of flags: entry k of the rule is bit 23 - k, shown
// as the number k + 1; "1, 3" for bits 23 and 21.
QString FlagTitle(const TSettingItem &item, int32_t value, const QString &noText)
{
    if (value == 0)
        return noText;
    const int entries = int(qMin(item.RuleValues.Count(), 24));
    QStringList numbers;
    for (int bit = 23; bit >= 24 - entries; --bit) {
        if (uint32_t(value) & (1u << bit))
            numbers.append(QString::number(24 - bit));
    }
    return numbers.isEmpty() ? noText : numbers.join(QStringLiteral(", "));
}

} // namespace

QString TitleFromValue(const TSettingItem &item, int32_t value, const QString &noText)
{
    switch (item.nParameterByte) {
    case 1:
    case 2:
        return EnumeratedTitle(item, value);
    case 3:
        return FlagTitle(item, value, noText);
    default:
        return QString();
    }
}

} // namespace ItemRules

QString TSchemeOptions2::GetTitleFromValue(uint8_t page, int32_t index, int32_t value) const
{
    TSettingItem item;
    GetItem(page, index, item);
    return ItemRules::TitleFromValue(item, value, g_GlobalString.NO);
}
