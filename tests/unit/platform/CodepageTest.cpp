// SPDX-License-Identifier: Apache-2.0
#include "platform/Codepage.h"

#include "tests/unit/platform/CodepageScope.h"

#include <gtest/gtest.h>

namespace {

// Checks how the program language selects an ANSI code page and how text is converted to its bytes
// and back. Each test holds a TCodepageScope, because language and environment override are shared
// by the whole process. The override wins over the language if it names a usable character set.
// Faulty input never stops a conversion; it leaves replacement marks in the result.
struct TRoundTrip
{
    TProgramLanguage Language;
    const char *Codepage;
    QString Text;
    QByteArray Bytes;
};

class CodepageRoundTrip : public ::testing::TestWithParam<TRoundTrip>
{
};

TEST_P(CodepageRoundTrip, EncodesAndDecodes)
{
    const TRoundTrip &c = GetParam();
    TCodepageScope scope(c.Language);
    EXPECT_EQ(Codepage::AnsiCodepageName(), c.Codepage);
    QByteArray bytes;
    EXPECT_TRUE(Codepage::TryEncodeAnsi(c.Text, bytes));
    EXPECT_EQ(bytes, c.Bytes);
    EXPECT_EQ(Codepage::DecodeAnsi(c.Bytes), c.Text);
    // Bytes without a byte order mark are read in the current code page, so both decoders must
    // agree here.
    EXPECT_EQ(Codepage::DecodeText(c.Bytes), c.Text);
}

// The BIG5 and CP932 rows include second bytes in the ASCII range, 63 and 7B, which must not be
// read as characters of their own.
INSTANTIATE_TEST_SUITE_P(
    Languages, CodepageRoundTrip,
    ::testing::Values(
        TRoundTrip{plCN, "GBK", QStringLiteral("简体中文"), "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4"},
        TRoundTrip{plCHT, "BIG5", QStringLiteral("繁體中文"), "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5"},
        TRoundTrip{plJP, "CP932", QStringLiteral("日本語"), "\x93\xFA\x96\x7B\x8C\xEA"},
        TRoundTrip{plEN, "CP1252", QStringLiteral("café"), "caf\xE9"}),
    [](const ::testing::TestParamInfo<TRoundTrip> &info) { return std::string(info.param.Codepage); });

TEST(Codepage, OverrideFromEnvironment)
{
    TCodepageScope scope(plEN, "UTF-8");
    EXPECT_EQ(Codepage::AnsiCodepageName(), "UTF-8");
    EXPECT_EQ(Codepage::DecodeAnsi("\xE4\xB8\xAD"), QStringLiteral("中"));
    EXPECT_EQ(Codepage::EncodeAnsi(QStringLiteral("中")), "\xE4\xB8\xAD");
}

TEST(Codepage, UnusableOverrideIsIgnored)
{
    // Paths, conversion suffixes and blanks are turned down like unknown names. Japanese is used
    // because falling back to the English default would then show.
    for (const char *bad : {"NO-SUCH-CHARSET", "../../tmp/x", "UTF-8//TRANSLIT", " "}) {
        TCodepageScope scope(plJP, bad);
        EXPECT_EQ(Codepage::AnsiCodepageName(), "CP932") << bad;
    }
}

TEST(Codepage, BrokenBytesAreReplacedNotDropped)
{
    // The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape before it.
    TCodepageScope scope(plCN);
    // A lead byte without its trail byte, in the middle and at the end.
    EXPECT_EQ(Codepage::DecodeAnsi("a\xFF" "b\xD6"), QStringLiteral("a\uFFFDb\uFFFD"));
}

TEST(Codepage, MissingCharactersBecomeQuestionMarks)
{
    TCodepageScope scope(plEN);
    QByteArray bytes;
    // False reports the loss, yet the bytes are filled in and the rest of the text is kept.
    EXPECT_FALSE(Codepage::TryEncodeAnsi(QStringLiteral("a日b"), bytes));
    EXPECT_EQ(bytes, "a?b");
    EXPECT_FALSE(Codepage::TryEncodeAnsi(QStringLiteral("x\U0001F600y"), bytes));
    EXPECT_EQ(bytes, "x?y");   // one mark for the whole surrogate pair
}

TEST(Codepage, DecodeTextHonoursByteOrderMarks)
{
    TCodepageScope scope(plEN);
    // Little-endian pairs: 2D 4E is U+4E2D and 41 00 is "A". The length is given because the text
    // ends in a zero byte, which would otherwise be taken as the terminator.
    EXPECT_EQ(Codepage::DecodeText(QByteArray("\xFF\xFE\x2D\x4E\x41\x00", 6)), QStringLiteral("中A"));
    EXPECT_EQ(Codepage::DecodeText("\xEF\xBB\xBF\xE4\xB8\xAD"), QStringLiteral("中"));
    EXPECT_EQ(Codepage::DecodeText("caf\xE9"), QStringLiteral("café"));
    // Half a UTF-16 unit after the mark gives empty text, not a fallback to the code page.
    EXPECT_EQ(Codepage::DecodeText(QByteArray("\xFF\xFE\x41", 3)), QString());
}

} // namespace
