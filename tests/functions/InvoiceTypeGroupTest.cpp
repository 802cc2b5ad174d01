// SPDX-License-Identifier: Apache-2.0
// The invoice-type group: query, reply decoding, encodings of the set
// stream and the height field.

#include "functions/InvoiceTypeGroup.h"

#include <gtest/gtest.h>

using namespace InvoiceType;

namespace {

// Checks both directions of the invoice-type exchange: replies decoded into list positions and a
// height text, and a user's choice encoded into one byte stream. Expected bytes are written as
// hex, and Reply assembles printer answers from single field values. The encodings mirror the
// decoding, so a changed list offset has to be changed on both sides. In the set streams each
// chosen field adds its own frame between the enter and save frames.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Both constants are built by Hex during static initialisation. They frame every successful set
// stream, also one without any field.
const QByteArray kEnter = Hex("1B1D1E05011B1D1F");
const QByteArray kSave = Hex("1B1D1E05021B1D1F");

// A reply as the printer gives it: prefix, count, records 4B 0A 0F (4D).
QByteArray Reply(const char *top, const char *left, const char *copy, const char *height = nullptr)
{
    // The count byte follows the number of records, 3 without a height and 4 with one. It is cast
    // to char so that one raw byte is appended and not a number as text.
    QByteArray r = Hex("1B1D1E0503") + char(height ? 4 : 3);
    // This fixes the offsets the tests rely on: the top of form is in bytes 8 and 9, the left
    // margin in byte 12, the copy mode in byte 15 and the height in bytes 18 and 19.
    r += Hex("4B02") + Hex(top) + Hex("0A01") + Hex(left) + Hex("0F01") + Hex(copy);
    if (height)
        r += Hex("4D02") + Hex(height);
    return r + Hex("1B1D1F");
}

TEST(InvoiceType, QueriesAreTwelveOrThirteenBytes)
{
    EXPECT_EQ(QueryBytes(false), Hex("1B1D1E0503034B0A0F1B1D1F"));
    EXPECT_EQ(QueryBytes(true), Hex("1B1D1E0503044B0A0F4D1B1D1F"));
    EXPECT_EQ(MeasureBytes(), Hex("1B1D1E001B00001B1D1F"));
    // QByteArray::fromHex skips characters that are not hex digits, so blanks may be used to group
    // the bytes.
    EXPECT_EQ(MeasuredHeightQuery(), Hex("1B1D1E050301 4E1B1D1F"));
}

TEST(InvoiceType, DecodesTheReply)
{
    // byte 9 = 80, byte 8 = 05: -5/60 inch, position 14.
    TInvoiceValues v = DecodeQueryReply(Reply("0580", "03", "06"), false);
    // The list starts at -19/60 inch, so the position is the value plus 19: -5 gives 14, and 70
    // (hex 46) gives 89.
    EXPECT_EQ(v.TopOfFormPosition, 14);
    EXPECT_EQ(v.LeftMarginPosition, 3);
    EXPECT_EQ(v.CopyModePosition, 7);   // 06: seven layers
    EXPECT_FALSE(v.HasHeight);

    v = DecodeQueryReply(Reply("4600", "00", "07", "F000"), true);
    EXPECT_EQ(v.TopOfFormPosition, 89);
    EXPECT_EQ(v.CopyModePosition, 0);   // 07: Auto
    ASSERT_TRUE(v.HasHeight);
    EXPECT_EQ(v.HeightText, QStringLiteral("102.0"));   // 240/60 inch = 101.6 mm
}

TEST(InvoiceType, ValuesOutsideTheListsSelectNothing)
{
    // Each field is one step beyond its list: 71 after 70 for the top of form, 6 after 5 for the
    // left margin and 8 after 7 for the copy mode.
    const TInvoiceValues v = DecodeQueryReply(Reply("4700", "06", "08"), false);
    EXPECT_EQ(v.TopOfFormPosition, -1);   // 71/60 inch
    EXPECT_EQ(v.LeftMarginPosition, -1);
    EXPECT_EQ(v.CopyModePosition, -1);
}

TEST(InvoiceType, ShortRepliesReadNothingBeyondTheirEnd)
{
    const QByteArray full = Reply("0500", "02", "01", "6801");
    struct Case { int length; int top; int left; int copy; bool height; };
    // Each length is the shortest tested at which one more field appears. With 11 bytes the top of
    // form is not taken although bytes 8 and 9 are there; with 12 it is, 5 + 19 = 24. At 19 the
    // second height byte is still absent, at 20 it is there.
    const Case cases[] = {{11, -1, -1, -1, false}, {12, 24, -1, -1, false}, {13, 24, 2, -1, false},
                          {16, 24, 2, 2, false}, {19, 24, 2, 2, false}, {20, 24, 2, 2, true}};
    for (const Case &c : cases) {
        const TInvoiceValues v = DecodeQueryReply(full.left(c.length), true);
        EXPECT_EQ(v.TopOfFormPosition, c.top) << c.length;
        EXPECT_EQ(v.LeftMarginPosition, c.left) << c.length;
        EXPECT_EQ(v.CopyModePosition, c.copy) << c.length;
        EXPECT_EQ(v.HasHeight, c.height) << c.length;
    }
    // The start value 1 shows that a refused reply leaves the caller's variable unchanged. The
    // refused bytes hold the complete height and lack just the closing 1B 1D 1F.
    uint16_t units = 1;
    EXPECT_FALSE(DecodeMeasuredHeight(Hex("1B1D1E0503014E026801"), units));
    EXPECT_EQ(units, 1);
    ASSERT_TRUE(DecodeMeasuredHeight(Hex("1B1D1E0503014E0268011B1D1F"), units));
    EXPECT_EQ(units, 360);
}

TEST(InvoiceType, HeightTextInWholeMillimetres)
{
    // Units are 1/60 inch: 360 are 6 inches or 152.4 mm, rounded to 152. The whole part is padded
    // to two digits, and the sign comes before the padding.
    EXPECT_EQ(HeightText(360), QStringLiteral("152.0"));
    EXPECT_EQ(HeightText(12), QStringLiteral("05.0"));     // 5.08 mm
    EXPECT_EQ(HeightText(0), QStringLiteral("00.0"));
    EXPECT_EQ(HeightText(-12), QStringLiteral("-05.0"));
    EXPECT_EQ(HeightText(30), QStringLiteral("13.0"));     // 12.7 mm
}

TEST(InvoiceType, TopOfFormAndCopyModeEncodings)
{
    // The low byte holds the magnitude and the second byte is 80 for a negative value. Position 0
    // is -19, hence 13 80; position 19 is zero and carries no sign.
    EXPECT_EQ(TopOfFormBytes(0), Hex("1380"));    // -19/60 inch
    EXPECT_EQ(TopOfFormBytes(89), Hex("4600"));   // 70/60 inch
    EXPECT_EQ(TopOfFormBytes(19), Hex("0000"));
    EXPECT_EQ(TopOfFormBytes(14), Hex("0580"));
    EXPECT_EQ(CopyModeByte(0), 7);   // Auto
    // Auto is first in the list but has the highest code, so every other position is sent as
    // itself minus one.
    EXPECT_EQ(CopyModeByte(1), 0);   // one layer
    EXPECT_EQ(CopyModeByte(7), 6);
}

TEST(InvoiceType, SetStreams)
{
    QByteArray stream;
    TInvoiceChoice nothing;
    ASSERT_EQ(BuildSetStream(nothing, stream), TBuildResult::Ok);
    EXPECT_EQ(stream, kEnter + kSave);
    EXPECT_EQ(stream.size(), 16);

    TInvoiceChoice all;
    all.TopOfFormPosition = 0;
    all.HeightShown = true;
    all.HeightText = QStringLiteral("101.6");
    all.LeftMarginPosition = 5;
    all.CopyModePosition = 0;
    // The stream still holds the 16 bytes of the first build, so the comparison below also shows
    // that a build replaces the content and does not append. The frames come in a fixed order: top
    // of form, height, left margin, copy mode. In total they make 54 bytes.
    ASSERT_EQ(BuildSetStream(all, stream), TBuildResult::Ok);
    EXPECT_EQ(stream, kEnter + Hex("1B1D1E0413 1380 1B1D1F") + Hex("1B1D1E001A F000 1B1D1F")
                          + Hex("1B1D1E000B 05 1B1D1F") + Hex("1B1D1E0010 07 1B1D1F") + kSave);
    EXPECT_LE(stream.size(), 63);
}

// A height the printer reported keeps its units while the field shows it:
// 360 units are shown as 152.0 mm, which read back would be 359 units.
TEST(InvoiceType, ReportedHeightIsSentInItsOwnUnits)
{
    struct Case { int shownUnits; const char *text; const char *heightFrame; };
    const Case cases[] = {
        {360, "152.0", "1B1D1E001A 6801 1B1D1F"},   // as shown: 360
        {360, " 152.0 ", "1B1D1E001A 6801 1B1D1F"},
        {-1, "152.0", "1B1D1E001A 6701 1B1D1F"},    // typed: 152 mm = 359 units
        {360, "150.0", "1B1D1E001A 6201 1B1D1F"},   // changed by the user: 354 units
        {240, "102.0", "1B1D1E001A F000 1B1D1F"},
    };
    for (const Case &c : cases) {
        TInvoiceChoice choice;
        choice.HeightShown = true;
        choice.HeightText = QString::fromLatin1(c.text);
        // The units count only while the text still equals what they are shown as, apart from
        // blanks around it. Without them 102.0 mm would be rounded to 241 units and not the
        // reported 240.
        choice.ShownHeightUnits = c.shownUnits;
        QByteArray stream;
        ASSERT_EQ(BuildSetStream(choice, stream), TBuildResult::Ok) << c.text;
        EXPECT_EQ(stream, kEnter + Hex(c.heightFrame) + kSave) << c.shownUnits << " " << c.text;
    }
    EXPECT_EQ(HeightText(360), QStringLiteral("152.0"));
}

TEST(InvoiceType, HeightField)
{
    struct Case { const char *text; bool ok; const char *heightFrame; };
    // Millimetres become units by value / 25.4 * 60, rounded: 1.1 mm is 2.6 units and is sent as
    // 3. A small height is accepted and merely left out, whereas a malformed or negative one
    // refuses the whole stream.
    const Case cases[] = {
        {"101.6", true, "1B1D1E001AF0001B1D1F"},
        {"0.5", true, nullptr},     // 1 mm or less: no height
        {"1", true, nullptr},
        {"1.1", true, "1B1D1E001A03001B1D1F"},
        {"1.2.3", false, nullptr},  // two decimal points
        {"", false, nullptr},
        {".", false, nullptr},
        {"14000", false, nullptr},  // 33071 units: beyond a positive 16-bit value
        {"-50", false, nullptr},
        {"inf", false, nullptr},
    };
    for (const Case &c : cases) {
        TInvoiceChoice choice;
        choice.HeightShown = true;
        choice.HeightText = QString::fromLatin1(c.text);
        QByteArray stream;
        const TBuildResult result = BuildSetStream(choice, stream);
        EXPECT_EQ(result == TBuildResult::Ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(stream.isEmpty()) << c.text;
            continue;
        }
        const QByteArray middle = c.heightFrame ? Hex(c.heightFrame) : QByteArray();
        EXPECT_EQ(stream, kEnter + middle + kSave) << c.text;
    }
    // The hidden height panel ignores the field altogether.
    TInvoiceChoice hidden;
    // The same text is refused in the table above. Here HeightShown keeps its default, so the text
    // is not parsed at all.
    hidden.HeightText = QStringLiteral("1.2.3");
    QByteArray stream;
    EXPECT_EQ(BuildSetStream(hidden, stream), TBuildResult::Ok);
}

} // namespace
