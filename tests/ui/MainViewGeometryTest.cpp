// SPDX-License-Identifier: Apache-2.0
#include "ui/main/MainViewGeometry.h"

#include "base/SchemeTypes.h"

#include <gtest/gtest.h>

using namespace MainViewGeometry;

namespace {
// The standard glyph. A button is 6 pixels larger each way: 46 + 6 = 52 wide and 38 + 6 = 44 high.
const QSize kIcon(46, 38);
}

TEST(MainViewGeometry, PageCycleVisitsBaseMaintenanceAdvanced)
{
    // NextPage writes the following page here and returns whether the given page belongs to the
    // cycle 100, 99, 0.
    uint8_t next = 0;
    ASSERT_TRUE(NextPage(100, next));
    EXPECT_EQ(next, 99);
    ASSERT_TRUE(NextPage(99, next));
    EXPECT_EQ(next, 0);
    ASSERT_TRUE(NextPage(0, next));
    EXPECT_EQ(next, 100);
    // Page codes outside the cycle are refused, including the neighbours 1 and 101 of valid ones.
    for (uint8_t other : {uint8_t(1), uint8_t(101), uint8_t(128), uint8_t(255)})
        EXPECT_FALSE(NextPage(other, next)) << int(other);
}

TEST(MainViewGeometry, SlotsFillTwoColumnsOfStandardIcons)
{
    // Slots count from 0. An even slot goes left (12), an odd one right (210), and the row is slot
    // div 2. Slot 3 is in row 1, so its top is 1 * 57 + 15 = 72. A slot in the right column also
    // reports that the page switch group has to move.
    struct Case { int slot; int left; int top; bool movesGroup; };
    // Buttons are 52 x 44, rows 57 pixels apart, starting at 15.
    const Case cases[] = {
        {0, 12, 15, false}, {1, 210, 15, true}, {2, 12, 72, false},
        {3, 210, 72, true}, {14, 12, 7 * 57 + 15, false},
    };
    for (const Case &c : cases) {
        const TSlotPlace place = SlotPlace(c.slot, 15, PageCode::Base, kIcon);
        EXPECT_EQ(place.Button, QRect(c.left, c.top, 52, 44)) << c.slot;
        EXPECT_EQ(place.MovesSwitchGroup, c.movesGroup) << c.slot;
    }
}

TEST(MainViewGeometry, WideGlyphsStayInTheLeftColumn)
{
    // Slot 1 would normally be on the right. A glyph 60 wide gives a button of 66 and keeps it at
    // 12, and the switch group then stays where it is.
    const TSlotPlace place = SlotPlace(1, 4, PageCode::Base, QSize(60, 38));
    EXPECT_EQ(place.Button, QRect(12, 15, 66, 44));
    EXPECT_FALSE(place.MovesSwitchGroup);
}

TEST(MainViewGeometry, LastItemOfEvenMaintenancePageGetsOwnRow)
{
    // Four items: slot 3 is odd and last, so it moves to the left of row 2.
    EXPECT_EQ(SlotPlace(3, 4, PageCode::Maintenance, kIcon).Button, QRect(12, 2 * 57 + 15, 52, 44));
    // Other pages and odd counts keep the two-column order.
    EXPECT_EQ(SlotPlace(3, 4, PageCode::Base, kIcon).Button, QRect(210, 72, 52, 44));
    // With five items slot 3 is not the last one, and the last, slot 4, is even and starts row 2
    // anyway: 2 * 57 + 15 = 129.
    EXPECT_EQ(SlotPlace(3, 5, PageCode::Maintenance, kIcon).Button, QRect(210, 72, 52, 44));
    EXPECT_EQ(SlotPlace(4, 5, PageCode::Maintenance, kIcon).Button, QRect(12, 129, 52, 44));
}

TEST(MainViewGeometry, LabelsSitBesideTheButton)
{
    // The title starts 10 pixels after the button, 210 + 52 + 10 = 272, and 3 below its top, 72 +
    // 3 = 75. The value follows 5 pixels under the title, 75 + 14 + 5 = 94. Its height is that of
    // the text, limited to 50, which is also the default.
    const QRect button(210, 72, 52, 44);
    const QRect title = TitlePlace(button, QSize(80, 14));
    EXPECT_EQ(title, QRect(272, 75, 80, 14));
    EXPECT_EQ(ValuePlace(title), QRect(272, 94, 130, 50));
    EXPECT_EQ(ValuePlace(title, 15), QRect(272, 94, 130, 15));
    EXPECT_EQ(ValuePlace(title, 80), QRect(272, 94, 130, 50));
}

TEST(MainViewGeometry, WindowHeightPerPage)
{
    // Maintenance rounds up differently from the advanced page because an even count needs a row
    // more: 4 items give 3 rows here but would give 2 there. Three rows make 57 * 3 + 110 = 281.
    EXPECT_EQ(PageOuterHeight(PageCode::Maintenance, 4, 57), 57 * 3 + 110);   // (4 + 2) div 2 rows
    EXPECT_EQ(PageOuterHeight(PageCode::Maintenance, 5, 57), 57 * 3 + 110);
    EXPECT_EQ(PageOuterHeight(PageCode::Advance, 5, 57), 57 * 3 + 110);       // (5 + 1) div 2 rows
    EXPECT_EQ(PageOuterHeight(PageCode::Advance, 0, 57), 110);
    // Every other page has the designed height, whatever its item count.
    EXPECT_EQ(PageOuterHeight(PageCode::Base, 8, 57), 578);
    EXPECT_EQ(PageOuterHeight(PageCode::Base, 0, 57), 578);
}

TEST(MainViewGeometry, SwitchClearanceInWholeRows)
{
    // The box covers y from 291 up to 357. A place counts when it also overlaps the box sideways,
    // and growth is its depth below 291 rounded up to rows of 57. An end at 300 + 40 = 340 is 49
    // deep, one row; an end at 351 is 60 deep, two rows, 114. The place ending at x = 202 lies
    // left of the box and does not count.
    const QRect box(205, 291, 258, 66);
    const struct {
        const char *what;
        QList<QRect> places;
        int grow;
    } cases[] = {
        {"nothing under the box", {QRect(12, 300, 190, 50), QRect(210, 243, 190, 40)}, 0},
        {"touching edges do not count", {QRect(210, 243, 190, 48)}, 0},
        {"a button under the box: one row", {QRect(210, 300, 190, 40)}, 57},
        {"reaching 60 pixels into it: two rows", {QRect(210, 300, 190, 51)}, 114},
        {"the lowest slot decides", {QRect(210, 280, 190, 30), QRect(300, 300, 50, 20)}, 57},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SwitchClearance(box, c.places, 57), c.grow) << c.what;
    // A row height of 0 must give 0 and not end in a division by zero.
    EXPECT_EQ(SwitchClearance(box, {QRect(210, 300, 190, 40)}, 0), 0);
    // A box above the group's top (a page without items) comes down into it.
    EXPECT_EQ(SwitchClearance(QRect(205, -51, 258, 66), {}, 57), 57);
}

TEST(MainViewGeometry, ValueCaptionCutsBeforeBracket)
{
    const QString current = QStringLiteral("Current :");
    struct Case { const char *title; const char *caption; };
    // The caption is cut at the first bracket, and the blank or tab before it stays. A bracket as
    // the very first character is kept, since nothing would be left, and an empty title gives no
    // caption at all, not even the prefix.
    const Case cases[] = {
        {"ON", "Current :ON"},
        {"12\t (4.23mm)", "Current :12\t "},
        {"1/6 (4.23mm) (x)", "Current :1/6 "},
        {"(no blank)", "Current :(no blank)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueCaption(QString::fromUtf8(c.title), current), QString::fromUtf8(c.caption))
            << c.title;
}

TEST(MainViewGeometry, InkPrefixIsCaseSensitive)
{
    // The bare prefix is enough; nothing has to follow it.
    EXPECT_TRUE(IsInkIcon(QStringLiteral("Ink_Clean")));
    EXPECT_TRUE(IsInkIcon(QStringLiteral("Ink")));
    EXPECT_FALSE(IsInkIcon(QStringLiteral("INK_CLEAN")));
    EXPECT_FALSE(IsInkIcon(QStringLiteral("01_LINE_SPACING")));
}

TEST(MainViewGeometry, PortEntriesAreShortened)
{
    // The part after " - " decides. A plain USB port keeps six characters, so "USB0012345" becomes
    // "USB001". An address is reduced to its model, with the serial in brackets if it has one, and
    // percent codes are decoded: "A%201" becomes "A 1". Without a model the maker's name remains,
    // and an entry without a separator is unchanged.
    const struct { const char *entry; const char *shown; } cases[] = {
        {"Quillory RV-218 - USB001", "USB001"},
        {"Quillory RV-218 - USB0012345", "USB001"},
        {"QuilloryRV-218 - vusb://Quillory/RV-218?serial=Demo-RV-218", "RV-218 (SN Demo-RV-218)"},
        {"QuilloryRV-218 - usb://Quillory/RV-218?serial=A%201", "RV-218 (SN A 1)"},
        {"QuilloryIJ 700 - usb://Quillory/IJ%20700", "IJ 700"},
        {"Quillory - usb://Quillory/", "Quillory"},
        {"LPT1", "LPT1"},
        {"COM1", "COM1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortPortEntry(QString::fromUtf8(c.entry)), QString::fromUtf8(c.shown)) << c.entry;
}

TEST(MainViewGeometry, EqualPortEntriesAreNumbered)
{
    // Whole texts are compared, so "RV-218 (SN A)" is no repeat of "RV-218". The first of equal
    // entries keeps its text and the later ones count from #2.
    QStringList entries = {"RV-218", "LPT1", "RV-218", "RV-218 (SN A)", "RV-218"};
    MakeEntriesUnique(entries);
    EXPECT_EQ(entries, (QStringList{"RV-218", "LPT1", "RV-218 #2", "RV-218 (SN A)", "RV-218 #3"}));
}
