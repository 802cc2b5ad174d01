// SPDX-License-Identifier: Apache-2.0
// Parsing of page answers: records matched by id, first answer wins, at
// most N + 1 records, never past the reply.

#include "scheme/PageValues.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a reply by hand, runs it through PageValues::ParsePageAnswer and checks the
// decoded records, directly or through FindAnswer. A reply here is a five-byte prefix, a count
// byte at index 5 and, from index 6, records of id, value length and value bytes, mostly followed
// by a three-byte tail. Items supplies the ids that were asked for, and its order matters because
// a record's position also picks the item whose byte count steers two-byte decoding.
const QByteArray kPrefix = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03});
const QByteArray kTail = Bytes({0x1B, 0x1D, 0x1F});

// The byte count changes the result only where a test sends a two-byte value, so the other tests
// can leave it at 1.
TSettingItem Item(const QString &id, uint32_t parameterBytes = 1)
{
    TSettingItem item;
    item.GetInstruction = id;
    item.nParameterByte = parameterBytes;
    return item;
}

ArrSettingItems Items(std::initializer_list<const char *> ids)
{
    ArrSettingItems items;
    for (const char *id : ids)
        items.append(Item(QString::fromLatin1(id)));
    return items;
}

QVector<PageValues::TItemAnswer> Parse(const QByteArray &reply, const ArrSettingItems &items)
{
    // The claimed length equals the real size here; tests where the two differ call
    // ParsePageAnswer themselves.
    return PageValues::ParsePageAnswer(reply, int(reply.size()), items);
}

} // namespace

TEST(PageAnswer, ItemMissingFromTheAnswerHasNoValue)
{
    // Count 2 is followed by 0x20 with value 5 and 0x22 with value 7, so the gap at 21 must not
    // shift the value of 22.
    const QByteArray reply = kPrefix + Bytes({2, 0x20, 1, 0x05, 0x22, 1, 0x07}) + kTail;
    const auto answers = Parse(reply, Items({"20", "21", "22"}));
    int32_t value = 0;
    ASSERT_TRUE(PageValues::FindAnswer(answers, "20", value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(PageValues::FindAnswer(answers, "21", value));
    ASSERT_TRUE(PageValues::FindAnswer(answers, "22", value));
    EXPECT_EQ(value, 7);
}

TEST(PageAnswer, FirstOfTwoAnswersForOneIdCounts)
{
    // The list names id 20 twice as well, so both records have an item at their position and the 5
    // wins only by coming first.
    const QByteArray reply = kPrefix + Bytes({2, 0x20, 1, 0x05, 0x20, 1, 0x09}) + kTail;
    int32_t value = 0;
    ASSERT_TRUE(PageValues::FindAnswer(Parse(reply, Items({"20", "20"})), "20", value));
    EXPECT_EQ(value, 5);
}

TEST(PageAnswer, IdsMatchWithoutRegardToCase)
{
    const QByteArray reply = kPrefix + Bytes({1, 0x1A, 1, 0x03}) + kTail;
    const auto answers = Parse(reply, Items({"1a"}));
    ASSERT_EQ(answers.size(), 1);
    // The parser writes the id byte 0x1A in upper case, although the item asked for "1a".
    EXPECT_EQ(answers.at(0).Id, QStringLiteral("1A"));
    int32_t value = 0;
    EXPECT_TRUE(PageValues::FindAnswer(answers, "1a", value));
    EXPECT_EQ(value, 3);
    // Only one byte written as two hex digits can ever match.
    EXPECT_FALSE(PageValues::FindAnswer(answers, "1A 00", value));
}

TEST(PageAnswer, CountByteZeroStillReadsOneRecord)
{
    // The zero bytes make the reply 15 long. The position after the record (9) thus stays below
    // length - 5 (10), and the single result comes from the count rule, 0 + 1 records.
    const QByteArray reply = kPrefix + Bytes({0, 0x20, 1, 0x05, 0, 0, 0}) + kTail;
    const auto answers = Parse(reply, Items({"20"}));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.at(0).Value, 5);
}

TEST(PageAnswer, AtMostOneRecordMoreThanTheCount)
{
    // The reply is 21 bytes long, so the near-end stop lies at 16. Record 22 would start at 12,
    // and only the limit of 1 + 1 records keeps it out.
    const QByteArray reply =
        kPrefix + Bytes({1, 0x20, 1, 1, 0x21, 1, 2, 0x22, 1, 3, 0, 0, 0}) + kTail;
    const auto answers = Parse(reply, Items({"20", "21", "22"}));
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.at(1).Id, QStringLiteral("21"));
}

TEST(PageAnswer, StopsAfterARecordThatEndsNearTheEnd)
{
    // After the second record the position (12) reaches length - 5 (12).
    const QByteArray reply = kPrefix + Bytes({5, 0x20, 1, 5, 0x21, 1, 6, 0x22, 1, 7, 0, 0});
    ASSERT_EQ(reply.size(), 17);
    const auto answers = Parse(reply, Items({"20", "21", "22"}));
    // Count 5 would allow the third record, and its bytes 12 to 14 are all present; the position
    // alone ends the loop.
    EXPECT_EQ(answers.size(), 2);
}

TEST(PageAnswer, ValueLengthOutsideOneToThreeEndsTheRecords)
{
    // Length 4 at id 21 ends the parse, so the well-formed record for 22 behind it is not reported
    // either.
    const QByteArray reply =
        kPrefix + Bytes({3, 0x20, 1, 5, 0x21, 4, 1, 2, 3, 4, 0x22, 1, 7, 0, 0}) + kTail;
    const auto answers = Parse(reply, Items({"20", "21", "22"}));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.at(0).Id, QStringLiteral("20"));
}

TEST(PageAnswer, NeverReadsPastTheReply)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        // Passed apart from the reply, so it can claim more or fewer bytes than the array holds.
        int length;
        int expected;
    };
    // In "value cut" the three value bytes would be at 8, 9 and 10, but the array ends at 9. In
    // "length beyond bytes" record 20 is complete, while 21 has a header and no value. In the last
    // row length 6 ends before the first record, although two whole ones follow.
    const Case cases[] = {
        {"six bytes", kPrefix + Bytes({1}), 6, 0},
        {"record header cut", kPrefix + Bytes({1, 0x20}), 7, 0},
        {"value cut", kPrefix + Bytes({1, 0x20, 3, 1, 2}), 11, 0},
        // The length claims more than the bytes there are.
        {"length beyond bytes", kPrefix + Bytes({2, 0x20, 1, 5, 0x21, 2}), 64, 1},
        {"length shorter than bytes", kPrefix + Bytes({2, 0x20, 1, 5, 0x21, 1, 6}) + kTail, 6, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageValues::ParsePageAnswer(c.reply, c.length, Items({"20", "21"})).size(),
                  c.expected)
            << c.name;
}

TEST(PageAnswer, TwoByteValuesFollowTheItemAtTheRecordsPosition)
{
    // Record 0 belongs to a one-byte item (second byte alone), record 1 to
    // a two-byte item (sign and magnitude).
    ArrSettingItems items{Item("20", 1), Item("21", 2)};
    // Both records carry 05 80. The one-byte item takes 0x80 as 128; the two-byte item takes 5 as
    // the magnitude and 0x80 as the minus sign, giving -5.
    const QByteArray reply = kPrefix + Bytes({2, 0x20, 2, 0x05, 0x80, 0x21, 2, 0x05, 0x80}) + kTail;
    const auto answers = Parse(reply, items);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.at(0).Value, 128);
    EXPECT_EQ(answers.at(1).Value, -5);
}

TEST(PageAnswer, ValueDecodingByLength)
{
    // A single byte turns negative from 0xC0 on: 192 - 256 = -64, while 0xBF stays 191. Three
    // bytes are read high byte first, so 1, 2, 3 gives 66051.
    const QByteArray reply =
        kPrefix + Bytes({3, 0x20, 1, 0xC0, 0x21, 1, 0xBF, 0x22, 3, 1, 2, 3}) + kTail;
    const auto answers = Parse(reply, {Item("20"), Item("21"), Item("22", 3)});
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers.at(0).Value, -64);
    EXPECT_EQ(answers.at(1).Value, 191);
    EXPECT_EQ(answers.at(2).Value, 1 * 65536 + 2 * 256 + 3);
}
