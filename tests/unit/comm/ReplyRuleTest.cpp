// SPDX-License-Identifier: Apache-2.0
// Which bytes answer which command: the identifying bytes and lengths of
// get, function and menu answers, and what is skipped or refused.

#include "comm/ReplyRule.h"

#include <gtest/gtest.h>

namespace {

// Checks how a received byte sequence is matched to the command that asked for it. RuleFor derives
// a rule from the command, FindAnswer searches received data with that rule, and Answers judges a
// command and a reply directly from the first byte. The table covers Answers; the two tests after
// it follow FindAnswer through junk, foreign frames and partly received answers. Commands and
// replies are written as hex and converted by this helper.
QByteArray B(const char *hex)
{
    return QByteArray::fromHex(hex);
}

struct TAnswersCase
{
    const char *Name;
    const char *Command;
    const char *Reply;
    bool Answers;
};

class ReplyRuleAnswers : public ::testing::TestWithParam<TAnswersCase> {};

// The match is anchored at the first byte, so a correct answer behind junk counts as false here,
// although FindAnswer would locate it.
TEST_P(ReplyRuleAnswers, FromTheFirstByte)
{
    const TAnswersCase &c = GetParam();
    EXPECT_EQ(ReplyRule::Answers(B(c.Command), B(c.Reply)), c.Answers) << c.Name;
}

// A reply has to repeat the identifying bytes of its command: counter 07 02 is not answered by 07
// 05, nor alignment 02 01 02 by 02 01 03. Values must be present too, so a bare echo fails. A page
// may hold fewer records than were asked for, as 20 and 22 do for 20, 21 and 22, but not other
// ids. A command without a rule accepts whatever came.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplyRuleAnswers,
    ::testing::Values(
        TAnswersCase{"dry time", "1B1D1E12091B1D1F", "1B1D1E120996001B1D1F", true},
        TAnswersCase{"dry time answered by a clock reply", "1B1D1E12091B1D1F", "1B1D1E120E403020101F", false},
        TAnswersCase{"clock answered by a dry-time reply", "1B1D1E120E1B1D1F", "1B1D1E120996001B1D1F", false},
        TAnswersCase{"clock of 10 bytes", "1B1D1E120E1B1D1F", "1B1D1E120E403020101F", true},
        TAnswersCase{"counter of another kind", "1B1D1E1207021B1D1F", "1B1D1E120705500000001B1D1F", false},
        TAnswersCase{"counter", "1B1D1E1207021B1D1F", "1B1D1E120702102700001B1D1F", true},
        TAnswersCase{"alignment of another mode", "1B1D1E120201021B1D1F", "1B1D1E12020103FD1B1D1F", false},
        TAnswersCase{"alignment", "1B1D1E120201021B1D1F", "1B1D1E12020102FD1B1D1F", true},
        TAnswersCase{"vertical fine answered by coarse", "1B1D1E1216001B1D1F", "1B1D1E1214001E001B1D1F", false},
        TAnswersCase{"echo without a value byte", "1B1D1E12091B1D1F", "1B1D1E1209", false},
        TAnswersCase{"junk first", "1B1D1E12091B1D1F", "00A55A1B1D1E120996001B1D1F", false},
        TAnswersCase{"empty", "1B1D1E12091B1D1F", "", false},
        TAnswersCase{"single item, documented layout without tail", "1B1D1E050301201B1D1F", "1B1D1E0503012001C5", true},
        TAnswersCase{"single item of another id", "1B1D1E050301201B1D1F", "1B1D1E0503015101421B1D1F", false},
        TAnswersCase{"single item cut short", "1B1D1E050301201B1D1F", "1B1D1E050301200205", false},
        TAnswersCase{"record length 4", "1B1D1E050301201B1D1F", "1B1D1E0503012004010203041B1D1F", false},
        TAnswersCase{"page with records of ids asked", "1B1D1E0503032021221B1D1F",
                     "1B1D1E050302200105220205801B1D1F", true},
        TAnswersCase{"page answered by another page", "1B1D1E05030220211B1D1F",
                     "1B1D1E0503023001053101061B1D1F", false},
        TAnswersCase{"menu header and length", "1B1D1E06031B1D1F", "1B1D1E060310000000", true},
        TAnswersCase{"menu header without length", "1B1D1E06031B1D1F", "1B1D1E060310", false},
        TAnswersCase{"write-only command has no rule", "1B1D1E10011B1D1F", "00", true},
        TAnswersCase{"model query has its own check", "1B1D1E040F0801020304050607081B1D1F", "FF", true}));

TEST(ReplyRule, FindAnswerSkipsJunkAndForeignFrames)
{
    const ReplyRule::TRule dry = ReplyRule::RuleFor(B("1B1D1E12091B1D1F"));
    // Pins the kind of rule first, because the offsets checked below mean little if the command
    // was classified differently.
    ASSERT_EQ(dry.Kind, ReplyRule::TKind::Function);
    // junk, a late clock reply, then the answer
    const QByteArray received = B("00A55AFF1337" "1B1D1E120E403020101F" "1B1D1E120996001B1D1F");
    const ReplyRule::TAnswer a = ReplyRule::FindAnswer(dry, received, 10);
    // 6 junk bytes and the 10-byte clock reply come before the answer, so it starts at 16.
    EXPECT_EQ(a.Start, 16);
    EXPECT_TRUE(a.Complete);

    const ReplyRule::TRule get = ReplyRule::RuleFor(B("1B1D1E050301511B1D1F"));
    ASSERT_EQ(get.Kind, ReplyRule::TKind::Get);
    // The first frame is a well-formed get reply of 12 bytes, but for id FE and not 51, so the
    // search has to go on to offset 12.
    const QByteArray pages = B("1B1D1E050301FE01071B1D1F" "1B1D1E0503015101421B1D1F");
    const ReplyRule::TAnswer g = ReplyRule::FindAnswer(get, pages, 64);
    EXPECT_EQ(g.Start, 12);
    EXPECT_TRUE(g.Complete);
}

// Start tells where an answer begins and Complete whether it has fully arrived, so a reader can
// tell "keep reading" from "not here". The last argument is the capacity: the 13-byte counter
// reply is below its 14 and is complete through its tail, while the clock reply has no tail and is
// complete because it fills all 10.
TEST(ReplyRule, AnswerIsWholeOnlyWithItsValueBytes)
{
    const ReplyRule::TRule counter = ReplyRule::RuleFor(B("1B1D1E1207021B1D1F"));
    // opening and two of four value bytes: still coming
    ReplyRule::TAnswer a = ReplyRule::FindAnswer(counter, B("1B1D1E1207021027"), 14);
    EXPECT_EQ(a.Start, 0);
    EXPECT_FALSE(a.Complete);
    // the tail closes it
    a = ReplyRule::FindAnswer(counter, B("1B1D1E120702102700001B1D1F"), 14);
    EXPECT_TRUE(a.Complete);
    // no tail, but the capacity is reached
    const ReplyRule::TRule clock = ReplyRule::RuleFor(B("1B1D1E120E1B1D1F"));
    a = ReplyRule::FindAnswer(clock, B("1B1D1E120E403020101F"), 10);
    EXPECT_TRUE(a.Complete);
    // a get record whose value bytes have not all arrived
    const ReplyRule::TRule get = ReplyRule::RuleFor(B("1B1D1E050301201B1D1F"));
    // The length byte says 2 and one value byte is there. Answers refuses these same bytes, but
    // here they count as an answer that has begun.
    a = ReplyRule::FindAnswer(get, B("1B1D1E050301200205"), 64);
    EXPECT_EQ(a.Start, 0);
    EXPECT_FALSE(a.Complete);
    // nothing of the answer at all
    a = ReplyRule::FindAnswer(get, B("1B1D1E120996001B1D1F"), 64);
    EXPECT_EQ(a.Start, -1);
}

} // namespace
