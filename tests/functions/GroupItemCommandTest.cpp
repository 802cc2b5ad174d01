// SPDX-License-Identifier: Apache-2.0
// The group item stream: page codes of sub-groups, value bytes, lists
// without a selection, preselection.

#include "functions/GroupItemCommand.h"

#include <gtest/gtest.h>

namespace {

// Checks the command text that GroupItems builds from items and the position selected in each. The
// helpers supply the fixed enter, save and tail sections, an item with its allowed values, and a
// form without blanks, so that tests can compare bytes and not spacing. The tests share no state
// and can run in any order.
TTagSections Globals()
{
    TTagSections s;
    s.EnterInstruction = QStringLiteral("1B 1D 1E 05 01 1B 1D 1F");
    s.SaveInstruction = QStringLiteral("1B 1D 1E 05 02 1B 1D 1F");
    s.InstructionTail = QStringLiteral("1B 1D 1F");
    return s;
}

// The titles are the values as decimal text, so both lists have the same length and a position
// means the same entry in each.
TSettingItem Item(const char *set, uint32_t bytes, QVector<int32_t> values)
{
    TSettingItem item;
    item.SetInstruction = QString::fromLatin1(set);
    item.nParameterByte = bytes;
    QVector<QString> titles;
    for (int32_t v : values)
        titles.append(QString::number(v));
    item.RuleValues = TTagItemRuleValues::Enumerated(values, titles);
    return item;
}

QString Compact(QString text)
{
    return text.remove(QLatin1Char(' '));
}

TEST(GroupItems, SubGroupPages)
{
    struct Case { int subGroup; bool ok; int page; };
    // A valid page is the sub-group plus 127: 1 gives 128, and 64, the highest one accepted, gives
    // 191.
    const Case cases[] = {{1, true, 128}, {2, true, 129}, {64, true, 191},
                          {65, false, 0}, {0, false, 0}, {-1, false, 0},
                          // 129 + 127 wraps to page 0 in a byte: refused, not the advanced page
                          {129, false, 0}, {200, false, 0}};
    for (const Case &c : cases) {
        uint8_t page = 0;
        EXPECT_EQ(GroupItems::SubGroupPage(c.subGroup, page), c.ok) << c.subGroup;
        if (c.ok)
            EXPECT_EQ(page, c.page);
    }
    EXPECT_EQ(GroupItems::SubGroupOutOfIndexText(65), QStringLiteral("SubGroup out of index: 65"));
}

TEST(GroupItems, ItemCommandValueBytes)
{
    struct Case { uint32_t bytes; int32_t value; const char *expected; };
    // Two bytes go low byte first, so 300 (012C) becomes 2C 01. In two bytes -1 is its magnitude
    // with the top bit set, 01 80, but in one byte it is FF.
    const Case cases[] = {
        {1, -1, "1B1D1E0340FF1B1D1F"},
        {2, -1, "1B1D1E034001801B1D1F"},
        {2, 300, "1B1D1E03402C011B1D1F"},
        {1, 7, "1B1D1E0340071B1D1F"},
        {1, 300, "1B1D1E03402C1B1D1F"},   // one byte stays one byte
        {3, 5, "1B1D1E03401B1D1F"},       // other counts carry no value
        {0, 5, "1B1D1E03401B1D1F"},
    };
    for (const Case &c : cases) {
        const TSettingItem item = Item("  1B 1D 1E 03 40 ", c.bytes, {c.value});
        const QString text = GroupItems::BuildItemCommand(Globals(), item, 0);
        EXPECT_EQ(Compact(text), QString::fromLatin1(c.expected)) << c.bytes << " " << c.value;
        // Compact drops the blanks, so the spacing at the end has to be checked on the raw text.
        EXPECT_TRUE(text.endsWith(QStringLiteral(" 1B 1D 1F ")));
    }
}

TEST(GroupItems, NoSelectionAddsNothing)
{
    const TSettingItem item = Item("1B 1D 1E 03 40", 1, {0, 1});
    EXPECT_TRUE(GroupItems::BuildItemCommand(Globals(), item, -1).isEmpty());
    EXPECT_TRUE(GroupItems::BuildItemCommand(Globals(), item, 2).isEmpty());
    // The frame stays even when no item has a selection: enter and save follow each other, joined
    // by one blank.
    const QString none = GroupItems::BuildGroupCommand(Globals(), {item, item}, {-1, -1});
    EXPECT_EQ(none, QStringLiteral("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F"));
    const QString second = GroupItems::BuildGroupCommand(Globals(), {item, item}, {-1, 1});
    EXPECT_EQ(Compact(second), QStringLiteral("1B1D1E05011B1D1F1B1D1E0340011B1D1F1B1D1E05021B1D1F"));
}

TEST(GroupItems, AtMostEightItems)
{
    const TSettingItem item = Item("1B 1D 1E 03 40", 1, {9});
    // All ten items have position 0 selected, so a missing selection cannot be what shortens the
    // result to eight.
    const QVector<TSettingItem> items(10, item);
    const QString text = GroupItems::BuildGroupCommand(Globals(), items, QVector<int>(10, 0));
    EXPECT_EQ(text.count(QStringLiteral("03 40 09")), 8);
}

TEST(GroupItems, PreselectsTheLastMatch)
{
    // The value 0 stands at positions 1 and 3, and the later one wins. A value that is not in the
    // list gives -1, which BuildItemCommand takes as no selection.
    const TSettingItem item = Item("1B 1D 1E 03 40", 1, {7, 0, 1, 0});
    EXPECT_EQ(GroupItems::PreselectedPosition(item, 0), 3);
    EXPECT_EQ(GroupItems::PreselectedPosition(item, 7), 0);
    EXPECT_EQ(GroupItems::PreselectedPosition(item, 5), -1);
}

} // namespace
