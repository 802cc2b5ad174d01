// SPDX-License-Identifier: Apache-2.0
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

namespace {

// Builds command frames as text, hex pairs with single blanks between them, and converts some of
// them to bytes to check that both forms agree. These settings give the fixed parts, Item() gives
// an item's instructions and value width, and the Frames functions join them. A get frame is
// prefix, count, ids and tail; a set frame is enter, instruction, value, tail and save.
TTagSections DefaultSettings()
{
    TTagSections s;
    s.EnterInstruction = "1B 1D 1E 05 01 1B 1D 1F";
    s.SaveInstruction = "1B 1D 1E 05 02 1B 1D 1F";
    s.InstructionGetValueClass = "1B 1D 1E 05 03";
    s.InstructionTail = "1B 1D 1F";
    return s;
}

TSettingItem Item(const char *get, const char *set, uint32_t parameterBytes)
{
    TSettingItem item;
    item.GetInstruction = get;
    item.SetInstruction = set;
    item.nParameterByte = parameterBytes;
    return item;
}

struct EncodeCase
{
    uint32_t nParameterByte;
    int32_t value;
    QByteArray expected;
};

class SetValueEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(SetValueEncoding, GivesTheValueBytes)
{
    const EncodeCase &c = GetParam();
    EXPECT_EQ(Frames::EncodeSetValue(c.nParameterByte, c.value), c.expected)
        << c.nParameterByte << " / " << c.value;
}

// The width decides the form. One byte is two's complement: -5 is 256 - 5 = FB. Two bytes hold the
// magnitude, low byte first, with the sign in the top bit of the second: -5 is 05 80, and 300, or
// 0x012C, is 2C 01. Three bytes go high byte first. Widths 0 and 4 give no bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetValueEncoding,
    ::testing::Values(EncodeCase{1, -5, Bytes({0xFB})},
                      EncodeCase{1, 0, Bytes({0x00})},
                      EncodeCase{1, 191, Bytes({0xBF})},
                      EncodeCase{1, -64, Bytes({0xC0})},
                      EncodeCase{2, -5, Bytes({0x05, 0x80})},
                      EncodeCase{2, 300, Bytes({0x2C, 0x01})},
                      EncodeCase{2, 0, Bytes({0x00, 0x00})},
                      EncodeCase{3, 0x010203, Bytes({0x01, 0x02, 0x03})},
                      // Entry 0 of a flag rule is bit 23.
                      EncodeCase{3, 1 << 23, Bytes({0x80, 0x00, 0x00})},
                      EncodeCase{0, 7, QByteArray()},
                      EncodeCase{4, 7, QByteArray()}));

TEST(SetValueEncoding, OutOfRangeOneByteValueStaysOneByte)
{
    // 300 is 0x012C and only the low byte is kept, so the frame does not grow.
    EXPECT_EQ(Frames::EncodeSetValue(1, 300), Bytes({0x2C}));
}

TEST(GetFrames, OneItem)
{
    const QString frame = Frames::GetItemFrame(DefaultSettings(), Item("20", "21", 1));
    // A single item still carries a count, the 01 before its id 20.
    EXPECT_EQ(frame, QString("1B 1D 1E 05 03 01 20 1B 1D 1F"));
    EXPECT_EQ(HexString::CompactToBytes(frame),
              Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x1B, 0x1D, 0x1F}));
}

TEST(GetFrames, PageListsCountAndIdsInListOrder)
{
    const ArrSettingItems items{Item("22", "", 1), Item("20", "", 1), Item("2A", "", 2)};
    QString frame;
    ASSERT_TRUE(Frames::GetPageFrame(DefaultSettings(), items, frame));
    EXPECT_EQ(frame, QString("1B 1D 1E 05 03 03 22 20 2A 1B 1D 1F"));
    // The same frame survives the driver's stride conversion.
    QByteArray bytes;
    ASSERT_TRUE(HexString::StrideToBytes(frame, bytes));
    EXPECT_EQ(bytes, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x03, 0x22, 0x20, 0x2A, 0x1B, 0x1D, 0x1F}));
}

TEST(GetFrames, PageCountIsLowerCaseHex)
{
    ArrSettingItems items(26, Item("01", "", 1));
    QString frame;
    ASSERT_TRUE(Frames::GetPageFrame(DefaultSettings(), items, frame));
    // 26 items give the count 1a.
    EXPECT_TRUE(frame.startsWith("1B 1D 1E 05 03 1a 01 01")) << frame.toStdString();
}

TEST(GetFrames, PageOfMoreThan255ItemsIsRefused)
{
    QString frame("unchanged");
    ArrSettingItems items(255, Item("01", "", 1));
    EXPECT_TRUE(Frames::GetPageFrame(DefaultSettings(), items, frame));
    // The count is a single byte, so 255, or FF, is the most it can hold.
    items.append(Item("01", "", 1));
    // The call before filled the frame, so the marker is set again to show that a refusal leaves
    // it alone.
    frame = "unchanged";
    EXPECT_FALSE(Frames::GetPageFrame(DefaultSettings(), items, frame));
    EXPECT_EQ(frame, QString("unchanged"));
}

TEST(GetFrames, EmptyPageStillFormsAFrame)
{
    QString frame;
    ASSERT_TRUE(Frames::GetPageFrame(DefaultSettings(), {}, frame));
    // The count is 00 and the tail follows after one blank, with no gap where the ids would be.
    EXPECT_EQ(frame, QString("1B 1D 1E 05 03 00 1B 1D 1F"));
}

TEST(SetFrames, EnterSetValueTailSaveInOneText)
{
    const QString frame = Frames::SetItemFrame(DefaultSettings(), Item("20", "1B 1D 1E 06 20", 2), -5);
    EXPECT_EQ(frame, QString("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 06 20 05 80 1B 1D 1F "
                             "1B 1D 1E 05 02 1B 1D 1F"));
    QByteArray bytes;
    ASSERT_TRUE(HexString::StrideToBytes(frame, bytes));
    // 26 bytes in all: enter, instruction, value, tail and save.
    EXPECT_EQ(bytes.size(), 8 + 5 + 2 + 3 + 8);
}

TEST(SetFrames, ThreeByteItemSendsMostSignificantFirst)
{
    const QString frame = Frames::SetItemFrame(DefaultSettings(), Item("30", "31", 3), 0xA00001);
    // 0xA00001 is sent as A0 00 01, the reverse of the byte order used for two-byte values.
    EXPECT_TRUE(frame.contains(" 31 A0 00 01 1B 1D 1F ")) << frame.toStdString();
}

} // namespace
