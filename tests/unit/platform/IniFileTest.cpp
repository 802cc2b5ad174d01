// SPDX-License-Identifier: Apache-2.0
#include "platform/IniFile.h"

#include "tests/unit/platform/CodepageScope.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

namespace {

// Builds the bytes of a UTF-16 file, low byte first whatever the host's byte order. The letter S,
// for example, becomes 53 00.
QByteArray Utf16LeWithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        // The explicit length matters: the high byte of an ASCII character is zero and would
        // otherwise end the string.
        bytes.append(unit, 2);
    }
    return bytes;
}

// Text is a whole file and Section and Key are the lookup made in it. Name becomes part of the
// test name, so it must be unique and made of letters, digits or underscores.
struct TStringCase
{
    const char *Name;
    QByteArray Text;
    const char *Section;
    const char *Key;
    QString Expected;   // "<default>" when the default must come back
};

// No case stores this text as a value, so getting it back proves that the lookup failed. That also
// tells an empty value from a missing one.
const QString kDefault = QStringLiteral("<default>");

class IniReadString : public ::testing::TestWithParam<TStringCase>
{
};

TEST_P(IniReadString, FollowsTheProfileRules)
{
    const TStringCase &c = GetParam();
    const TIniFile ini = TIniFile::FromBytes(c.Text);
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, kDefault), c.Expected);
}

// Names match without regard to case, and the first of several equal keys or sections wins. A
// repeated section is not merged: b=3 under the second [s] stays hidden even though the first has
// no b. A header without its closing bracket still opens its section. NulEndsLine passes the
// length 12 so that the zero byte and the "cd" and line break behind it reach the parser; the
// value stops at "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadString,
    ::testing::Values(
        TStringCase{"Plain", "[Main]\r\nName=Value\r\n", "Main", "Name", "Value"},
        TStringCase{"SectionCase", "[GlobalSettings]\nA=1\n", "globalsettings", "A", "1"},
        TStringCase{"KeyCase", "[S]\nPrinterName=Q\n", "S", "PRINTERNAME", "Q"},
        TStringCase{"FirstKeyCounts", "[S]\nk=first\nK=second\n", "S", "k", "first"},
        TStringCase{"FirstSectionCounts", "[S]\na=1\n[s]\na=2\nb=3\n", "S", "a", "1"},
        TStringCase{"LaterDuplicateSectionHidden", "[S]\na=1\n[s]\nb=3\n", "S", "b", kDefault},
        TStringCase{"BlanksTrimmed", "[ S ]\n  key \t=  a b  \t\n", "S", "key", "a b"},
        TStringCase{"EqualsInValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
        TStringCase{"EmptyValueIsNotDefault", "[S]\nk=\n", "S", "k", ""},
        TStringCase{"MissingKey", "[S]\nk=v\n", "S", "x", kDefault},
        TStringCase{"MissingSection", "[S]\nk=v\n", "T", "k", kDefault},
        TStringCase{"KeyBeforeAnySection", "k=v\n[S]\n", "S", "k", kDefault},
        TStringCase{"LineWithoutEquals", "[S]\nnothing here\nk=v\n", "S", "k", "v"},
        TStringCase{"CommentLine", "[S]\n;k=hidden\nk=v\n", "S", "k", "v"},
        TStringCase{"CarriageReturnOnly", "[S]\rk=v\rj=w\r", "S", "j", "w"},
        TStringCase{"NoFinalLineBreak", "[S]\nk=v", "S", "k", "v"},
        TStringCase{"HeaderWithoutBracket", "[S\nk=v\n", "S", "k", "v"},
        TStringCase{"NulEndsLine", QByteArray("[S]\nk=ab\0cd\n", 12), "S", "k", "ab"},
        TStringCase{"EmptyKeyIgnored", "[S]\n=v\n", "S", "", kDefault}),
    [](const ::testing::TestParamInfo<TStringCase> &info) { return info.param.Name; });

struct TIntegerCase
{
    const char *Name;
    const char *Value;
    int Expected;   // with default -7
};

class IniReadInteger : public ::testing::TestWithParam<TIntegerCase>
{
};

// The default -7 is not the valid result of any row, so getting it back means that the text was
// rejected as a whole, as with "12abc".
TEST_P(IniReadInteger, DecimalOrHexElseDefault)
{
    const TIntegerCase &c = GetParam();
    const TIniFile ini = TIniFile::FromBytes(QByteArray("[S]\nv=") + c.Value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "v", -7), c.Expected);
}

// Decimal text must fit a signed 32-bit integer, so 2147483648 gives the default. Hex text may
// fill all 32 bits and is then taken as signed: 0xFFFFFFFF is -1, while 0x100000000 needs a 33rd
// bit and is refused. The minimum is written as a subtraction because 2147483648 is too large for
// an int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadInteger,
    ::testing::Values(TIntegerCase{"Decimal", "500", 500}, TIntegerCase{"Hex", "0x1F4", 500},
                      TIntegerCase{"HexUpperPrefix", "0X1f4", 500},
                      TIntegerCase{"PrefixAlone", "0x", -7}, TIntegerCase{"Negative", "-12", -12},
                      TIntegerCase{"Plus", "+12", 12}, TIntegerCase{"Blanks", "  42  ", 42},
                      TIntegerCase{"TrailingJunk", "12abc", -7},
                      TIntegerCase{"Word", "abc", -7}, TIntegerCase{"Empty", "", -7},
                      TIntegerCase{"InnerBlank", "1 2", -7},
                      TIntegerCase{"Max", "2147483647", 2147483647},
                      TIntegerCase{"Min", "-2147483648", -2147483647 - 1},
                      TIntegerCase{"Overflow", "2147483648", -7},
                      TIntegerCase{"HexAllBits", "0xFFFFFFFF", -1},
                      TIntegerCase{"HexOverflow", "0x100000000", -7},
                      TIntegerCase{"HexBadDigit", "0x1G", -7},
                      TIntegerCase{"DollarIsNotHex", "$1F4", -7}),
    [](const ::testing::TestParamInfo<TIntegerCase> &info) { return info.param.Name; });

// Any integer other than zero is true. The numeric checks pass the opposite of the expected answer
// as default, so a fallback cannot satisfy them. "yes" is not an integer, so it returns whichever
// default it is given.
TEST(IniReadBool, IntegersDecide)
{
    const TIniFile ini = TIniFile::FromBytes("[S]\nzero=0\ntwo=2\nword=yes\nneg=-1\n");
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "two", false));
    EXPECT_TRUE(ini.ReadBool("S", "neg", false));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

// Characters past the limit are dropped and do not spill into the following line, so "next" is
// still found.
TEST(IniValueLength, CappedAt2047Characters)
{
    const QByteArray longValue(3000, 'x');
    const TIniFile ini = TIniFile::FromBytes("[S]\nk=" + longValue + "\nnext=1\n");
    EXPECT_EQ(ini.ReadString("S", "k", "").size(), 2047);
    EXPECT_EQ(ini.ReadInteger("S", "next", 0), 1);

    // A value of exactly the limit must come back whole, which guards against a cap that is off by
    // one.
    const QByteArray exact(2047, 'y');
    EXPECT_EQ(TIniFile::FromBytes("[S]\nk=" + exact + "\n").ReadString("S", "k", ""),
              QString::fromLatin1(exact));
}

// The third header repeats [One] in another spelling, so it adds no section and its key c stays
// invisible. B=3 repeats b and is not listed again.
TEST(IniListing, SectionsAndKeysInFileOrderFirstSpellingKept)
{
    const TIniFile ini = TIniFile::FromBytes("[One]\nb=1\na=2\nB=3\n[Two]\n[one]\nc=4\n");
    EXPECT_EQ(ini.ReadSections(), QStringList({"One", "Two"}));
    EXPECT_EQ(ini.ReadSection("ONE"), QStringList({"b", "a"}));
    EXPECT_TRUE(ini.ReadSection("none").isEmpty());
    EXPECT_TRUE(ini.SectionExists("two"));
    EXPECT_FALSE(ini.SectionExists("three"));
    EXPECT_TRUE(ini.ValueExists("one", "A"));
    EXPECT_FALSE(ini.ValueExists("one", "c"));
}

TEST(IniEncoding, Utf16LittleEndianWithBom)
{
    const TIniFile ini = TIniFile::FromBytes(
        Utf16LeWithBom(QStringLiteral("[Infos]\r\nHintTitle.CN=提示\r\nHintTitle.JP=情報\r\n")));
    EXPECT_EQ(ini.ReadString("infos", "hinttitle.cn", ""), QStringLiteral("提示"));
    EXPECT_EQ(ini.ReadString("Infos", "HintTitle.JP", ""), QStringLiteral("情報"));
}

// The mark must not stay in the text, or the first line would no longer begin with the bracket of
// its header.
TEST(IniEncoding, Utf8WithBom)
{
    const TIniFile ini =
        TIniFile::FromBytes(QByteArray("\xEF\xBB\xBF") + QStringLiteral("[S]\nt=繁體\n").toUtf8());
    EXPECT_EQ(ini.ReadString("S", "t", ""), QStringLiteral("繁體"));
}

TEST(IniEncoding, AnsiFollowsTheLanguageCodePage)
{
    // Without a mark the bytes carry no hint of their encoding. Only the language set by the scope
    // makes these eight bytes four Chinese characters, two bytes each.
    const QByteArray gbk = "[S]\nTitle.CN=\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\n";
    {
        TCodepageScope scope(plCN);
        EXPECT_EQ(TIniFile::FromBytes(gbk).ReadString("S", "Title.CN", ""),
                  QStringLiteral("简体中文"));
    }
    {
        TCodepageScope scope(plEN);
        // The same route with a single-byte code page: E9 is one character here.
        EXPECT_EQ(TIniFile::FromBytes("[S]\nk=caf\xE9\n").ReadString("S", "k", ""),
                  QStringLiteral("café"));
    }
}

// Encoding is not guessed from the content. In UTF-8 é is the two bytes C3 A9, and the Western
// code page reads them as the two characters Ã and ©.
TEST(IniEncoding, Utf8WithoutBomIsReadAsAnsi)
{
    TCodepageScope scope(plEN);
    const QString read =
        TIniFile::FromBytes(QStringLiteral("[S]\nk=é\n").toUtf8()).ReadString("S", "k", "");
    EXPECT_EQ(read, QStringLiteral("Ã©"));
}

// A missing file is no error for the reader: the object is usable and behaves like an empty file,
// and FileExisted() tells the difference.
TEST(IniFileOnDisk, MissingFileGivesDefaults)
{
    const TIniFile ini(QString::fromStdString(testing::TempDir()) + "/does-not-exist.ini");
    EXPECT_FALSE(ini.FileExisted());
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5);
}

// The path exists but cannot be read as a file, so the result must look like an empty file too.
TEST(IniFileOnDisk, DirectoryIsNotReadAsFile)
{
    const TIniFile ini(QString::fromStdString(testing::TempDir()));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

// Malformed input must never crash or hang and must not hide valid text
// that follows it.
TEST(IniJunk, RandomBytesThenValidSection)
{
    // The fixed seed yields the same junk on each run, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 200; ++round) {
        // The upper bound is exclusive, giving 1 to 4095 bytes. They may start uninitialized
        // because the loop below overwrites each one.
        QByteArray junk(static_cast<qsizetype>(random.bounded(1, 4096)), Qt::Uninitialized);
        for (char &b : junk)
            b = static_cast<char>(random.bounded(256));
        // The leading "x" line keeps the junk away from the start of the file, where a random FF
        // FE would count as a byte-order mark and change how the valid tail is decoded. The line
        // break after the junk lets [ok] begin a line of its own.
        const QByteArray text = "x\n" + junk + "\n[ok]\nk=v\n";
        const TIniFile ini = TIniFile::FromBytes(text);
        ASSERT_EQ(ini.ReadString("ok", "k", ""), "v") << "round " << round;
    }
}

TEST(IniJunk, HugeLineNulsAndOddUtf16)
{
    const QByteArray huge(8 * 1024 * 1024, 'a');
    const TIniFile hugeIni = TIniFile::FromBytes("[S]\nk=" + huge + "\nafter=1\n");
    EXPECT_EQ(hugeIni.ReadString("S", "k", "").size(), 2047);
    EXPECT_EQ(hugeIni.ReadInteger("S", "after", 0), 1);

    // A zero byte ends the content of its line, not the file, so parsing resumes after the next
    // line break.
    const TIniFile nuls = TIniFile::FromBytes(QByteArray(100000, '\0') + "\n[S]\nk=1\n");
    EXPECT_EQ(nuls.ReadInteger("S", "k", 0), 1);

    // A UTF-16 file with an odd byte at the end and a lone surrogate.
    QByteArray odd = Utf16LeWithBom(QStringLiteral("[S]\nk=v\n"));
    // These two bytes form the unit D800, a high surrogate without its partner. The length is
    // given because the first byte is zero. The single byte appended next is half a unit, which
    // must not disturb the keys before it.
    odd.append("\x00\xD8", 2);
    odd.append('\x41');
    EXPECT_EQ(TIniFile::FromBytes(odd).ReadString("S", "k", ""), "v");

    // Input with nothing usable in it: a mark with no text, no bytes at all, and one long line of
    // opening brackets.
    EXPECT_TRUE(TIniFile::FromBytes("\xFF\xFE").ReadSections().isEmpty());
    EXPECT_TRUE(TIniFile::FromBytes("").ReadSections().isEmpty());
    EXPECT_TRUE(TIniFile::FromBytes(QByteArray(50000, '[')).ReadSection("").isEmpty());
}

TEST(IniJunk, ManySectionsAndKeysAllIndexed)
{
    QByteArray text;
    // Values are s * 100 + k with k below 20, so no two keys share one and a lookup in the wrong
    // section shows. The last is 1999 * 100 + 19 = 199919.
    for (int s = 0; s < 2000; ++s) {
        text += "[Section" + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 20; ++k)
            text += "Key" + QByteArray::number(k) + "=" + QByteArray::number(s * 100 + k) + "\n";
    }
    const TIniFile ini = TIniFile::FromBytes(text);
    EXPECT_EQ(ini.ReadSections().size(), 2000);
    EXPECT_EQ(ini.ReadInteger("section1999", "key19", 0), 199919);
}

} // namespace
