// SPDX-License-Identifier: Apache-2.0
// Value lists of items: explicit pairs and computed SERIAL ranges answer the
// same questions (count, value and title at an index, index of a value).

#include "base/RuleValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds value lists from explicit pairs and from ranges, then puts the same lookups to both. The
// serial tests fill a TSerialRuleRange through this helper, which takes a count rather than a
// maximum, and hand it to Serial(); tests on titles set further fields before that call. RuleValue
// and RuleTitle are then compared with plain vectors.
TSerialRuleRange Range(int64_t min, int64_t step, int64_t count)
{
    TSerialRuleRange range;
    range.Min = min;
    range.Step = step;
    range.Count = count;
    return range;
}

TEST(RuleValues, EnumeratedListKeepsItsPairsAndTheLaterOfEqualValuesWins)
{
    const TTagItemRuleValues list = TTagItemRuleValues::Enumerated({0, 1, 1, 2}, {"a", "b", "c", "d"});
    EXPECT_EQ(list.Count(), 4);
    // Value 1 stands at indexes 1 and 2; the result is 2, so its title is "c" and not "b".
    EXPECT_EQ(list.IndexOfValue(1), 2);
    EXPECT_EQ(list.IndexOfValue(0), 0);
    EXPECT_EQ(list.IndexOfValue(7), -1);
    EXPECT_EQ(list.TitleAt(list.IndexOfValue(1)), "c");
    EXPECT_EQ(TTagItemRuleValues().IndexOfValue(0), -1);
    EXPECT_EQ(list.SerialRange(), nullptr);
}

TEST(RuleValues, ShorterArrayIsPaddedAndOutOfRangeIndexesAreEmpty)
{
    const TTagItemRuleValues list = TTagItemRuleValues::Enumerated({5}, {"five", "six"});
    // One value meets two titles: the count follows the longer array and the missing value reads
    // as 0.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ValueAt(1), 0);
    EXPECT_EQ(list.TitleAt(1), "six");
    // -1 is also what IndexOfValue gives for an unknown value, so a failed lookup can go straight
    // into TitleAt and yields an empty title.
    for (int index : {-1, 2, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(list.ValueAt(index), 0) << index;
        EXPECT_TRUE(list.TitleAt(index).isEmpty()) << index;
    }
}

TEST(RuleValues, SerialIndexAndValueRoundTripAtTheRangeEnds)
{
    // The widest range an item may list, at the top of the 32-bit values.
    const TTagItemRuleValues top = TTagItemRuleValues::Serial(Range(2147418112, 1, 65536));
    const TTagItemRuleValues bottom = TTagItemRuleValues::Serial(Range(INT32_MIN, 1, 65536));
    for (const TTagItemRuleValues *list : {&top, &bottom}) {
        ASSERT_EQ(list->Count(), 65536);
        for (int index : {0, 1, 65534, 65535})
            EXPECT_EQ(list->IndexOfValue(list->ValueAt(index)), index);
    }
    // 2147418112 + 65535 is exactly INT32_MAX, so one more entry would overflow.
    EXPECT_EQ(top.ValueAt(65535), INT32_MAX);
    EXPECT_EQ(bottom.ValueAt(0), INT32_MIN);
    EXPECT_EQ(top.IndexOfValue(2147418111), -1);
    EXPECT_EQ(bottom.IndexOfValue(INT32_MIN + 65536), -1);
}

TEST(RuleValues, StepThatDoesNotDivideTheRangeEndsBelowMax)
{
    // Min 0, Max 10, Step 3: 0, 3, 6, 9.
    const TTagItemRuleValues list = TTagItemRuleValues::Serial(Range(0, 3, (3 + 10 - 0) / 3));
    // The count is 13 / 3 = 4 in integer division, so the last entry is 3 * 3 = 9.
    EXPECT_EQ(list.RuleValue, (QVector<int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(list.IndexOfValue(9), 3);
    EXPECT_EQ(list.IndexOfValue(10), -1);
    EXPECT_EQ(list.IndexOfValue(4), -1);
    // 12 and -3 are multiples of the step but lie outside the four entries, so divisibility alone
    // is not enough.
    EXPECT_EQ(list.IndexOfValue(12), -1);
    EXPECT_EQ(list.IndexOfValue(-3), -1);
}

TEST(RuleValues, SerialTitlesAreFormattedWhenAsked)
{
    TSerialRuleRange range = Range(-2, 2, 3);
    range.DisplayAdd = 1;
    range.Title = " mm";
    range.mmMultiply = 0.5;
    range.DecimalPoint = ",";
    const TTagItemRuleValues list = TTagItemRuleValues::Serial(range);
    // DisplayAdd shifts only the leading number; the millimetres come from the raw value. For -2
    // that gives -2 + 1 = -1 and -2 * 0.5 = -1,00.
    EXPECT_EQ(list.RuleTitle, (QVector<QString>{"-1 mm\t ( -1,00mm )", "1 mm\t ( 0,00mm )",
                                                "3 mm\t ( 1,00mm )"}));
}

TEST(RuleValues, ViewsReadLikeTheArraysAndFollowCopies)
{
    TTagItemRuleValues list = TTagItemRuleValues::Serial(Range(10, 5, 3));
    EXPECT_EQ(list.RuleValue.size(), 3);
    EXPECT_EQ(list.RuleValue.first(), 10);
    EXPECT_EQ(list.RuleValue.last(), 20);
    EXPECT_TRUE(list.RuleValue.contains(15));
    EXPECT_EQ(list.RuleTitle.mid(1), (QVector<QString>{"15", "20"}));
    QVector<int32_t> iterated;
    for (int32_t value : list.RuleValue)
        iterated.append(value);
    EXPECT_EQ(iterated, (QVector<int32_t>{10, 15, 20}));

    // The copy must read its own range, not that of the list it came from, which is replaced next.
    const TTagItemRuleValues copy = list;
    list = TTagItemRuleValues::Enumerated({1}, {"one"});
    EXPECT_EQ(copy.RuleTitle, (QVector<QString>{"10", "15", "20"}));
    EXPECT_EQ(list.RuleTitle, (QVector<QString>{"one"}));
}

TEST(RuleValues, SerialListHoldsItsRangeNotItsEntries)
{
    TSerialRuleRange range = Range(0, 1, 65536);
    range.Title = " dots";
    const TTagItemRuleValues list = TTagItemRuleValues::Serial(range);
    // Stored values alone would take 65536 * 4 = 262144 bytes.
    EXPECT_LT(list.HeldBytes(), 256);
    EXPECT_EQ(list.TitleAt(65535), "65535 dots");
}

} // namespace
