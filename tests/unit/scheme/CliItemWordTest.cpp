// SPDX-License-Identifier: Apache-2.0
// The value a word on the command line stands for: a number the item
// allows, or one of its titles (a flag item's title is its bit).

#include "tools/cli/CliItem.h"

#include <gtest/gtest.h>

namespace {

TCliItem FlagItem(int titles)
{
    QVector<int32_t> values;
    QVector<QString> names;
    for (int i = 0; i < titles; ++i) {
        values.append(i);
        names.append(QStringLiteral("Flag %1").arg(i + 1));
    }
    TCliItem target;
    target.Item.nParameterByte = 3;
    target.Item.RuleValues = TTagItemRuleValues::Enumerated(values, names);
    return target;
}

TCliItem RangeItem()
{
    TSerialRuleRange range;
    range.Min = -32767;
    range.Count = 65536;
    range.Title = QStringLiteral(" dots");
    range.mmMultiply = 0.5;
    TCliItem target;
    target.Item.nParameterByte = 2;
    target.Item.RuleValues = TTagItemRuleValues::Serial(range);
    return target;
}

} // namespace

TEST(CliItemWord, TitlesAndNumbers)
{
    const struct {
        TCliItem target;
        const char *word;
        bool found;
        int32_t value;
    } cases[] = {
        {FlagItem(26), "flag 1", true, 0x800000},
        {FlagItem(26), " Flag 24 ", true, 0x000001},
        // Titles beyond the 24 bits stand for no flag.
        {FlagItem(26), "Flag 25", false, 0},
        {FlagItem(26), "Flag 26", false, 0},
        {FlagItem(24), "12582912", true, 0xC00000},
        {RangeItem(), "-32767 dots", true, -32767},
        {RangeItem(), "32768 DOTS", true, 32768},
        {RangeItem(), "0 dots\t ( 0.00mm )", true, 0},
        {RangeItem(), "1200", true, 1200},
        {RangeItem(), "32769", false, 0},
        {RangeItem(), "-32768 dots", false, 0},
    };
    for (const auto &c : cases) {
        int32_t value = 0;
        EXPECT_EQ(CliItem::ValueFromWord(c.target, QString::fromUtf8(c.word), value), c.found) << c.word;
        if (c.found)
            EXPECT_EQ(value, c.value) << c.word;
    }
}
