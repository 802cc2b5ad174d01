// SPDX-License-Identifier: Apache-2.0
#include "comm/ReplyDecoding.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

namespace {

// Checks the helpers that find and decode a printer's reply: FindMem searches for a byte pattern,
// DecodeValue turns value bytes into a number, DecodeSingleItemReply applies it at fixed offsets,
// and LocateGetReply cuts a reply at its prefix. The tables feed the first two; the plain tests
// cover refusals, where the output argument must keep its earlier value.
struct FindCase
{
    QByteArray sub;
    QByteArray mem;
    int expected;
};

class FindMemory : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindMemory, FindsTheFirstWholeOccurrence)
{
    const FindCase &c = GetParam();
    EXPECT_EQ(Reply::FindMem(c.sub, c.mem), c.expected);
}

// The result is an offset into mem, or -1. A pattern cut off by the end of mem is no match, and an
// empty pattern is not found either.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindMemory,
    ::testing::Values(
        FindCase{Bytes({1, 2, 3, 4, 5}), Bytes({1, 2, 3, 4}), -1},
        // Only the first three bytes of the pattern fit at the very end.
        FindCase{Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03}), Bytes({0, 0, 0x1B, 0x1D, 0x1E}), -1},
        FindCase{Bytes({0x1B, 0x1D, 0x1E}), Bytes({0x1B, 0x1B, 0x1D, 0x1E, 0x1B, 0x1D, 0x1E}), 1},
        FindCase{Bytes({7}), Bytes({7}), 0},
        FindCase{Bytes({7}), Bytes({1, 2, 7}), 2},
        FindCase{Bytes({7}), QByteArray(), -1},
        FindCase{QByteArray(), QByteArray(), -1}));

struct ValueCase
{
    QByteArray valueBytes;
    uint32_t nParameterByte;
    int32_t expected;
};

class ReplyValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReplyValue, Decodes)
{
    const ValueCase &c = GetParam();
    // A start value that no case expects, so a decoder that returns true without storing anything
    // is noticed, even where 0 is expected.
    int32_t value = 12345;
    ASSERT_TRUE(Reply::DecodeValue(reinterpret_cast<const unsigned char *>(c.valueBytes.constData()),
                                   int(c.valueBytes.size()), c.nParameterByte, value));
    EXPECT_EQ(value, c.expected);
}

// One byte with nParameterByte 1 turns negative from 0xC0 on: 0xC0 is 192 - 256 = -64, while 0xBF
// stays 191. Two bytes with nParameterByte 2 are low byte first with the top bit as a minus sign,
// so 05 80 is -5 and 00 80 is 0. Two bytes with nParameterByte 1 use the second byte alone. Three
// bytes are high byte first and unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyValue,
    ::testing::Values(ValueCase{Bytes({0xC0}), 1, -64},
                      ValueCase{Bytes({0xBF}), 1, 191},
                      ValueCase{Bytes({0xFF}), 2, -1},
                      ValueCase{Bytes({0x05, 0x80}), 2, -5},
                      ValueCase{Bytes({0x05, 0x80}), 1, 128},
                      ValueCase{Bytes({0x05, 0xC5}), 1, -59},
                      ValueCase{Bytes({0xFF, 0x7F}), 2, 0x7FFF},
                      ValueCase{Bytes({0x00, 0x80}), 2, 0},
                      ValueCase{Bytes({0x01, 0x02, 0x03}), 3, 65536 + 2 * 256 + 3},
                      ValueCase{Bytes({0xFF, 0xFF, 0xFF}), 3, 0xFFFFFF}));

TEST(ReplyValue, OtherLengthsAreRefused)
{
    const unsigned char bytes[4] = {1, 2, 3, 4};
    int32_t value = 9;
    EXPECT_FALSE(Reply::DecodeValue(bytes, 0, 1, value));
    EXPECT_FALSE(Reply::DecodeValue(bytes, 4, 1, value));
    EXPECT_EQ(value, 9);
}

// Offset 7 holds the length, here 1, and the value starts at offset 8: 0xC5 is 197 - 256 = -59. No
// closing 1B 1D 1F is needed.
TEST(SingleItemReply, DecodedAtFixedOffsets)
{
    int32_t value = 0;
    ASSERT_TRUE(Reply::DecodeSingleItemReply(
        Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0xC5}), 1, value));
    EXPECT_EQ(value, -59);
}

TEST(SingleItemReply, BadLengthOrShortReplyLeavesTheValue)
{
    int32_t value = 77;
    EXPECT_FALSE(Reply::DecodeSingleItemReply(
        Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x04, 1, 2, 3, 4}), 1, value));
    // L says 2 but only one value byte arrived.
    EXPECT_FALSE(Reply::DecodeSingleItemReply(
        Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x02, 0x05}), 2, value));
    // Ends before the length byte at offset 7, so there is no length to read.
    EXPECT_FALSE(Reply::DecodeSingleItemReply(Bytes({0x1B, 0x1D}), 1, value));
    EXPECT_EQ(value, 77);
}

TEST(GetReply, StartsAtTheReturnPrefix)
{
    const QByteArray prefix = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03});
    QByteArray reply;
    ASSERT_TRUE(Reply::LocateGetReply(prefix, Bytes({0xAA, 0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01}), reply));
    EXPECT_EQ(reply, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01}));
    reply = "kept";
    // Differs from the prefix in its fifth byte only, which is enough to refuse it and leave reply
    // alone.
    EXPECT_FALSE(Reply::LocateGetReply(prefix, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x04}), reply));
    EXPECT_EQ(reply, QByteArray("kept"));
}

} // namespace
