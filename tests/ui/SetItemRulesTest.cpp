// SPDX-License-Identifier: Apache-2.0
#include "ui/main/SetItemRules.h"

#include <gtest/gtest.h>

using namespace SetItemRules;

// Checks the SetItemRules functions as plain input and output, with no dialog or driver. The
// layout, height and mask cases fix the numbers the dialog tests rely on, and the last two cover
// item names and web addresses. Each test stands alone, so the order does not matter.
TEST(SetItemRules, LayoutFollowsTitleCount)
{
    const struct { int titles; TShowMode mode; } cases[] = {
        {0, smList}, {1, smPicture}, {2, smRadio}, {3, smRadio}, {4, smList}, {24, smList},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShowModeForTitleCount(c.titles), c.mode) << c.titles;
}

TEST(SetItemRules, DialogHeights)
{
    EXPECT_EQ(RadioHeight(2), 242);
    EXPECT_EQ(RadioHeight(3), 263);
    // A single-choice list steps from 260 to 330 between 10 and 11 titles, while a mask list is
    // 320 for 4 titles as for 24.
    EXPECT_EQ(ListHeight(10, false), 260);
    EXPECT_EQ(ListHeight(11, false), 330);
    EXPECT_EQ(ListHeight(4, true), 320);
    EXPECT_EQ(ListHeight(24, true), 320);
}

TEST(SetItemRules, MaskRowsAreBitsFromTheTop)
{
    // Row r is bit 23 - r, so row 0 gives 0x800000 and row 23 gives 1.
    EXPECT_EQ(MaskFromRows({0, 23}), 0x800001);
    EXPECT_EQ(MaskFromRows({}), 0);
    EXPECT_EQ(MaskFromRows({1, 2}), 0x600000);
    // Rows outside the 24 bits carry nothing.
    EXPECT_EQ(MaskFromRows({24, -1}), 0);
}

TEST(SetItemRules, MaskSelectsOnlyExistingRows)
{
    EXPECT_EQ(RowsFromMask(0x800001, 24), (QList<int>{0, 23}));
    // With 8 rows, bit 0 has no row to select.
    EXPECT_EQ(RowsFromMask(0x800001, 8), (QList<int>{0}));
    EXPECT_EQ(RowsFromMask(0, 24), QList<int>{});
    // Bits above 23 are not rows.
    EXPECT_EQ(RowsFromMask(int32_t(0x7F000000), 24), QList<int>{});
}


TEST(SetItemRules, ShortNameAndChangeGuides)
{
    EXPECT_EQ(ShortName(QStringLiteral("Ink_Clean")), QStringLiteral("Clean"));
    EXPECT_EQ(ShortName(QStringLiteral("Ink")), QString());
    EXPECT_TRUE(IsChangeGuide(QStringLiteral("ChangeheadB")));
    EXPECT_TRUE(IsChangeGuide(QStringLiteral("Changebox")));
    // The match is case-sensitive, so a lower-case c is refused.
    EXPECT_FALSE(IsChangeGuide(QStringLiteral("changebox")));
    EXPECT_FALSE(IsChangeGuide(QStringLiteral("Clean")));
}

TEST(SetItemRules, OnlyWebAddressesAreOpened)
{
    const struct { const char *text; const char *url; } cases[] = {
        {"https://shop.example.com/ink", "https://shop.example.com/ink"},
        {"http://example.com", "http://example.com"},
        {"www.example.com", "http://www.example.com"},
        {"0", nullptr},
        {"", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"ftp://example.com", nullptr},
    };
    for (const auto &c : cases) {
        QUrl url;
        const bool ok = WebUrl(QString::fromUtf8(c.text), url);
        EXPECT_EQ(ok, c.url != nullptr) << c.text;
        if (c.url)
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.url)) << c.text;
    }
}
