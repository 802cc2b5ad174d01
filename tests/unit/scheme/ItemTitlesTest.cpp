// SPDX-License-Identifier: Apache-2.0
// Value to title: enumerated items, 3-byte flag items, other byte counts.

#include "scheme/ItemRules.h"
#include "scheme/SchemeOptions2.h"

#include "SchemeTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fills by hand the fields the title lookup works from, so these tests do not depend on the rule
// parser. The count is set from the list and must go on matching it.
TSettingItem Item(uint32_t parameterBytes, QVector<int32_t> values, QVector<QString> titles)
{
    TSettingItem item;
    item.nParameterByte = parameterBytes;
    item.RuleValues = TTagItemRuleValues::Enumerated(values, titles);
    item.nRuleValueCount = uint32_t(values.size());
    return item;
}

// Entry i stands for bit 23 - i, so the first entry is the top bit of the three bytes. The "Flag
// n" titles never show up in the expected texts, because flag items are listed by number.
TSettingItem FlagItem(int entries)
{
    QVector<int32_t> values;
    QVector<QString> titles;
    for (int i = 0; i < entries; ++i) {
        values.append(i);
        titles.append(QStringLiteral("Flag %1").arg(i + 1));
    }
    return Item(3, values, titles);
}

TEST(ItemTitles, EnumeratedItemsTakeTheLastMatchingTitle)
{
    for (uint32_t bytes : {1u, 2u}) {
        // Value 1 is entered twice, and the later title wins.
        const TSettingItem item = Item(bytes, {0, 1, 1, 5}, {"OFF", "ON", "Also on", "Five"});
        EXPECT_EQ(ItemRules::TitleFromValue(item, 0, "No"), "OFF");
        EXPECT_EQ(ItemRules::TitleFromValue(item, 1, "No"), "Also on");
        EXPECT_EQ(ItemRules::TitleFromValue(item, 5, "No"), "Five");
        // A value without an entry gives an empty text, not the "No" text, which belongs to flag
        // items.
        EXPECT_EQ(ItemRules::TitleFromValue(item, 2, "No"), "");
        EXPECT_EQ(ItemRules::TitleFromValue(item, kNotReadMarker, "No"), "");
    }
}

TEST(ItemTitles, FlagItemsListTheNumbersOfTheSetBits)
{
    // Numbers count down from bit 23: bits 23 and 21 give "1, 3", and bit 0 gives "24". With 8
    // entries only bits 23 to 16 can show, so 0x00FFFF leaves nothing set and reads "No".
    struct
    {
        int Entries;
        uint32_t Value;
        const char *Title;
    } cases[] = {
        {8, 0, "No"},
        {8, (1u << 23) | (1u << 21), "1, 3"},
        {8, 1u << 23, "1"},
        {8, 0xFF0000, "1, 2, 3, 4, 5, 6, 7, 8"},
        {8, 0x00FFFF, "No"},            // bits beyond the 8 entries are not shown
        {8, 0x80000000u, "No"},         // bits above 23 never count
        {3, 0xFFFFFF, "1, 2, 3"},
        {30, 1u, "24"},                 // at most 24 bits
        {0, 0xFFFFFF, "No"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ItemRules::TitleFromValue(FlagItem(c.Entries), int32_t(c.Value), "No"), c.Title);
    }
}

TEST(ItemTitles, OtherByteCountsHaveNoTitle)
{
    // One and two bytes mean enumerated and three mean flags. Other counts give an empty text even
    // where the value has a matching entry.
    for (uint32_t bytes : {0u, 4u, 255u}) {
        const TSettingItem item = Item(bytes, {0, 1}, {"OFF", "ON"});
        EXPECT_EQ(ItemRules::TitleFromValue(item, 1, "No"), "");
        EXPECT_EQ(ItemRules::TitleFromValue(item, 0, "No"), "");
    }
}

TEST(ItemTitles, ModelUsesTheNoTextOfTheMessageTable)
{
    schemetest::TScratch scratch;
    // The first item has three bytes and so is a flag item. The second gives no ParameterCount and
    // is still looked up as an enumerated one.
    const QString file = scratch.WriteText("flags.Dat", "[BaseSection]\nItemCount=2\n"
                                                        "[BaseItem01]\nParameterCount=3\nRuleType=ENUM\n"
                                                        "Rule.EN=0=A,1=B,2=C\n"
                                                        "[BaseItem02]\nRuleType=ENUM\nRule.EN=0=OFF,1=ON\n");
    schemetest::TLanguageGuard english(plEN);
    // The text is global, so it is kept here and put back at the end for the tests that follow.
    const QString savedNo = g_GlobalString.NO;
    g_GlobalString.NO = QStringLiteral("Nein");
    TSchemeOptions2 scheme;
    scheme.LoadPrinterMenu(file);
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 0, 0), "Nein");
    // 0x600000 has bits 22 and 21 set, the second and third flag.
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 0, 0x600000), "2, 3");
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 1, 1), "ON");
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 1, 9), "");
    // Items are counted from 0 here, so BaseItem02 is item 1 and item 2 is past the end.
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 2, 0), "");   // no such item
    EXPECT_EQ(scheme.GetTitleFromValue(2, 0, 0), "");                  // no such page
    g_GlobalString.NO = savedNo;
}

} // namespace
