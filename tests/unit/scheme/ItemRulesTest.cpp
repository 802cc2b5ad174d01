// SPDX-License-Identifier: Apache-2.0
// The rule parser: rule text to value list, its notices and its fatal errors.

#include "scheme/ItemRules.h"
#include "scheme/SchemeLoadError.h"

#include "SchemeTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

using schemetest::TNoticeRecorder;

namespace {

// Builds an item from title, type and rule text and lets ParseItemRule fill its value list in
// place. The title has no effect on the list; it is passed in because notices and load errors
// quote it. A TSchemeLoadError is not caught here, so the tests that expect one see it come out of
// this call.
TSettingItem Parsed(const QString &type, const QString &rule, const QString &title = "Item")
{
    TSettingItem item;
    item.Title = title;
    item.RuleType = type;
    item.RuleString = rule;
    ItemRules::ParseItemRule(item);
    return item;
}

// Both helpers return copies, so they can be used on the temporary item that Parsed returns. The
// two lists run in parallel: entry i of the titles belongs to entry i of the values.
QVector<int32_t> Values(const TSettingItem &item) { return item.RuleValues.RuleValue; }
QVector<QString> Titles(const TSettingItem &item) { return item.RuleValues.RuleTitle; }

// One row of the table below. Both lists are compared in order and in full, and the item's count
// must equal the length of Values, so a row with empty lists also demands a count of 0.
struct TRuleCase
{
    const char *Type;
    const char *Rule;   // as written in the scheme ("\r" = backslash, r)
    QVector<int32_t> Values;
    QVector<QString> Titles;
};

class WorkedRuleExamples : public testing::TestWithParam<TRuleCase>
{};

TEST_P(WorkedRuleExamples, GiveTheirValuesAndTitles)
{
    // Created before the parse, so that a notice raised by a rule meant to be good lands in
    // Requests and fails the last check.
    TNoticeRecorder notices;
    const TRuleCase &c = GetParam();
    const TSettingItem item = Parsed(QString::fromUtf8(c.Type), QString::fromUtf8(c.Rule));
    EXPECT_EQ(Values(item), c.Values);
    EXPECT_EQ(Titles(item), c.Titles);
    EXPECT_EQ(item.nRuleValueCount, uint32_t(c.Values.size()));
    EXPECT_TRUE(notices.Requests.isEmpty());
}

// A SERIAL rule counts its values from both ends: Min=0, Max=4, Step=2 gives 0, 2, 4, and Min=7,
// Max=7 gives one value whatever the step. With Max=0, Min=3, Step=-1 the list still comes out
// ascending, 0 to 3. DisplayAdd changes only the title: -2 with DisplayAdd=10 is stored as -2 and
// shown as "8 mm". The millimetre text is value times mmMultiply, so 2 with 0.5 shows 1.00mm.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedRuleExamples,
    testing::Values(
        TRuleCase{"ENUM", R"(0=OFF\r1=ON\r2=Auto)", {0, 1, 2}, {"OFF", "ON", "Auto"}},
        TRuleCase{"ENUM", "0=OFF,1=ON", {0, 1}, {"OFF", "ON"}},
        TRuleCase{"ENUM", R"(0 = OFF\r1 = ON)", {0, 1}, {"OFF", "ON"}},
        TRuleCase{"SERIAL", R"(Min=1\rMax=3\rStep=1\rDisplayAdd=0\rTitle= Layer)", {1, 2, 3},
                  {"1 Layer", "2 Layer", "3 Layer"}},
        TRuleCase{"SERIAL", R"(Min=0\rMax=2\rStep=1\rDisplayAdd=1\rTitle= Inch)", {0, 1, 2},
                  {"1 Inch", "2 Inch", "3 Inch"}},
        TRuleCase{"SERIAL", R"(Min=0\rMax=4\rStep=2\rDisplayAdd=0\rmmMultiply=0.5)", {0, 2, 4},
                  {"0\t ( 0.00mm )", "2\t ( 1.00mm )", "4\t ( 2.00mm )"}},
        TRuleCase{"SERIAL", R"(Max=0\rMin=3\rStep=-1\rDisplayAdd=0)", {0, 1, 2, 3},
                  {"0", "1", "2", "3"}},
        // Rule types compare without regard to case.
        TRuleCase{"enum", "5=Five", {5}, {"Five"}},
        TRuleCase{"Serial", R"(Min=7\rMax=7\rStep=3\rDisplayAdd=0)", {7}, {"7"}},
        // Inner blanks and tabs survive, outer ones are trimmed.
        TRuleCase{"ENUM", R"(0=Auto ON\r1= Tab	here )", {0, 1}, {"Auto ON", "Tab\there"}},
        // A quoted entry holds a comma; a doubled quote stands for one.
        TRuleCase{"ENUM", R"("0=OFF,ON","1=say ""hi""")", {0, 1}, {"OFF,ON", R"(say "hi")"}},
        // Hexadecimal and signed names.
        TRuleCase{"ENUM", "$1F=a,0x10=b,-3=c,+4=d", {31, 16, -3, 4}, {"a", "b", "c", "d"}},
        // Runs of line breaks separate like one; blanks stay with the entries
        // and are trimmed from them.
        TRuleCase{"ENUM", R"(  0=A\r\r\r 1=B ,  2=C)", {0, 1, 2}, {"A", "B", "C"}},
        // Only the first "=" splits; key names of SERIAL ignore case; the
        // Title keeps its leading blank.
        TRuleCase{"ENUM", "1=a=b", {1}, {"a=b"}},
        TRuleCase{"SERIAL", R"(min=-2\rMAX=0\rstep=1\rdisplayadd=10\rtitle= mm)", {-2, -1, 0},
                  {"8 mm", "9 mm", "10 mm"}},
        // An unknown rule type gives no list at all.
        TRuleCase{"LIST", "0=OFF,1=ON", {}, {}}));

TEST(ItemRules, MillimetreTextNeedsMoreThanAThousandth)
{
    // A multiplier of exactly 0.001 is still too small, so the title stays the bare number.
    EXPECT_EQ(Titles(Parsed("SERIAL", R"(Min=1\rMax=1\rStep=1\rDisplayAdd=0\rmmMultiply=0.001)")),
              QVector<QString>{"1"});
    // Just above the limit the text appears, although 1 * 0.0011 rounds to 0.00. The limit
    // therefore applies before rounding, not to the digits shown.
    EXPECT_EQ(Titles(Parsed("SERIAL", R"(Min=1\rMax=1\rStep=1\rDisplayAdd=0\rmmMultiply=0.0011)")),
              QVector<QString>{"1\t ( 0.00mm )"});
    // A negative multiplier counts by its size: -2 * -0.5 gives 1.00.
    EXPECT_EQ(Titles(Parsed("SERIAL", R"(Min=-2\rMax=-2\rStep=1\rDisplayAdd=0\rmmMultiply=-0.5)")),
              QVector<QString>{"-2\t ( 1.00mm )"});
}

TEST(ItemRules, MillimetresFollowTheLocaleDecimalSeparator)
{
    // The default locale belongs to the whole process, so both rules are parsed between this call
    // and the one that sets the C locale again. Later tests expect a decimal point in their
    // titles.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A comma separates entries, so the number is quoted.
    const TSettingItem comma =
        Parsed("SERIAL", R"(Min=3\rMax=3\rStep=1\rDisplayAdd=0\r"mmMultiply=0,5")");
    const TSettingItem point = Parsed("SERIAL", R"(Min=3\rMax=3\rStep=1\rDisplayAdd=0\rmmMultiply=0.5)");
    QLocale::setDefault(QLocale::c());
    // 3 * 0,5 is 1,5, shown with two decimals and the separator of the locale that was set during
    // the parse.
    EXPECT_EQ(Titles(comma), QVector<QString>{"3\t ( 1,50mm )"});
    EXPECT_EQ(Titles(point), QVector<QString>{"3"});   // not a number in that locale
}

TEST(ItemRules, StoredValueIsRawWhileDisplayAddShiftsTheNumberShown)
{
    const TSettingItem item =
        Parsed("SERIAL", R"(Min=0\rMax=4\rStep=2\rDisplayAdd=100\rTitle=/60\rmmMultiply=1)");
    // The values keep Min and Step as written. In the titles only the leading number is shifted: 2
    // becomes 102, while its millimetres come from the raw 2 and read 2.00, not 102.00.
    EXPECT_EQ(Values(item), (QVector<int32_t>{0, 2, 4}));
    EXPECT_EQ(Titles(item), (QVector<QString>{"100/60\t ( 0.00mm )", "102/60\t ( 2.00mm )",
                                              "104/60\t ( 4.00mm )"}));
}

TEST(ItemRules, CaretAndBacktickInTheTextBecomeBlankAndTab)
{
    // They protect blanks and tabs during the split, so a written "^" or
    // "`" turns into one as well.
    EXPECT_EQ(Titles(Parsed("ENUM", "0=a^b,1=c`d")), (QVector<QString>{"a b", "c\td"}));
}

TEST(ItemRules, TrailingCommaAddsAnEntryReportedAsAParseError)
{
    TNoticeRecorder notices;
    const TSettingItem item = Parsed("ENUM", "0=OFF,1=ON,", "Beeper");
    // The empty text after the last comma counts as a third entry. It gets value 0 and an empty
    // title, which keeps the two lists the same length.
    EXPECT_EQ(Values(item), (QVector<int32_t>{0, 1, 0}));
    EXPECT_EQ(Titles(item), (QVector<QString>{"OFF", "ON", ""}));
    ASSERT_EQ(notices.Requests.size(), 1);
    const MessageBox::Request &box = notices.Requests.first();
    EXPECT_EQ(box.Caption, "Rule parse error");
    // The number in brackets is the zero-based index of the entry, counted over good and bad
    // entries alike.
    EXPECT_EQ(box.Text, R"(while parseing Enum rule"Beeper"(2)Exception !)");
    EXPECT_EQ(box.IconKind, MessageBox::Icon::Error);
    EXPECT_EQ(box.Owner, nullptr);
}

TEST(ItemRules, EveryBadEnumEntryIsReportedAndParsingGoesOn)
{
    TNoticeRecorder notices;
    // Entry 0 has no number before "=", entry 2 has no "=" at all, entry 3 does not fit 32 bits
    // and entry 4 has nothing before "=". Each gets value 0 but keeps the title it has, and only
    // the good entry 1 raises no notice.
    const TSettingItem item = Parsed("ENUM", R"(x=A\r1=B\rC\r99999999999=D\r=E)", "T");
    EXPECT_EQ(Values(item), (QVector<int32_t>{0, 1, 0, 0, 0}));
    EXPECT_EQ(Titles(item), (QVector<QString>{"A", "B", "", "D", "E"}));
    EXPECT_EQ(notices.Texts(),
              (QStringList{R"(while parseing Enum rule"T"(0)Exception !)",
                           R"(while parseing Enum rule"T"(2)Exception !)",
                           R"(while parseing Enum rule"T"(3)Exception !)",
                           R"(while parseing Enum rule"T"(4)Exception !)"}));
}

TEST(ItemRules, SerialWithFewerThanFourEntriesIsReportedBeforeTheLoadError)
{
    TNoticeRecorder notices;
    // Blanks do not separate entries: this is one entry.
    EXPECT_THROW(Parsed("SERIAL", "Min=0 Max=2 Step=1 DisplayAdd=0", "Copies"), TSchemeLoadError);
    // The one call both shows the notice and throws, so the user sees the hint about a missing key
    // word as well as the load error.
    ASSERT_EQ(notices.Requests.size(), 1);
    EXPECT_EQ(notices.Requests.first().Caption, "Rule parse error");
    EXPECT_EQ(notices.Requests.first().Text,
              "while parseing Serial rule\"Copies\"Exception !\r\nMay be leak to write a key word");
    EXPECT_EQ(notices.Requests.first().IconKind, MessageBox::Icon::Error);

    // Emptied so that the last check sees only what the second parse raises.
    notices.Requests.clear();
    // The trailing comma makes a fifth, empty entry. SERIAL passes over it without a notice, while
    // ENUM reports such an entry.
    const TSettingItem item = Parsed("SERIAL", "Min=0,Max=2,Step=1,DisplayAdd=0,", "Copies");
    EXPECT_EQ(Values(item), (QVector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(notices.Requests.isEmpty());
}

TEST(ItemRules, SerialThatCannotBeBuiltIsALoadError)
{
    TNoticeRecorder notices;
    // The first rule has four entries and so gets past the count check, then fails on the missing
    // key. The full 32-bit range holds 2147483647 + 2147483648 + 1 = 2^32 values, a count that
    // would read 0 if kept in 32 bits.
    const char *broken[] = {
        R"(Min=0\rMax=5\rStep=1\rTitle= copies)",          // DisplayAdd missing
        R"(Min=0\rMax=five\rStep=1\rDisplayAdd=0)",         // not an integer
        R"(Min = 0\rMax=5\rStep=1\rDisplayAdd=0)",          // blank before "="
        R"(Min=0\rMax=5\rStep=0\rDisplayAdd=0)",            // division by zero
        R"(Min=-2147483648\rMax=2147483647\rStep=1\rDisplayAdd=0)",   // 4 billion values
        "",
    };
    for (const char *rule : broken) {
        SCOPED_TRACE(rule);
        EXPECT_THROW(Parsed("SERIAL", QString::fromUtf8(rule)), TSchemeLoadError);
    }
}

TEST(ItemRules, LoadErrorNamesTheItemAndTheProblem)
{
    // Caught by hand because EXPECT_THROW checks the type only and gives no access to the message.
    try {
        Parsed("SERIAL", R"(Min=0\rMax=5\rStep=0\rDisplayAdd=0)", "Copies");
        // Reached only when nothing was thrown; FAIL also leaves the test.
        FAIL() << "no load error";
    } catch (const TSchemeLoadError &error) {
        EXPECT_TRUE(error.Message().contains("\"Copies\"")) << qPrintable(error.Message());
        EXPECT_TRUE(error.Message().contains("Step is 0")) << qPrintable(error.Message());
        EXPECT_STREQ(error.what(), error.Message().toUtf8().constData());
    }
}

TEST(ItemRules, LargestListedRangeStillLoads)
{
    // 2147483647 - 2147418112 + 1 = 65536 values, exactly the limit. The range ends at the largest
    // int32_t, so one step past the last value would overflow.
    const TSettingItem item = Parsed(
        "SERIAL", QStringLiteral(R"(Min=2147418112\rMax=2147483647\rStep=1\rDisplayAdd=1)"));
    // An ASSERT, because last() below must not be called on an empty list.
    ASSERT_EQ(item.nRuleValueCount, uint32_t(ItemRules::kMaxSerialValues));
    EXPECT_EQ(Values(item).last(), 2147483647);
    EXPECT_EQ(Titles(item).last(), "-2147483648");   // the shown number wraps at 32 bits
}

TEST(ItemRuleText, SplitKeepsQuotedSeparatorsAndMarksBlanks)
{
    // Blanks come out as "^", also inside quotes. Two commas in a row give an empty entry, unlike
    // a run of line breaks, which separates only once.
    EXPECT_EQ(ItemRules::SplitRuleEntries(R"(a b\rc,"d, e",,f)"),
              (QStringList{"a^b", "c", "d,^e", "", "f"}));
    // A quote that is never closed runs to the end of the text, and its comma does not split.
    EXPECT_EQ(ItemRules::SplitRuleEntries(R"("unterminated, quote)"),
              (QStringList{"unterminated,^quote"}));
    // A closing quote ends the entry even with no separator behind it.
    EXPECT_EQ(ItemRules::SplitRuleEntries(R"("a"b)"), (QStringList{"a", "b"}));
    // A zero character ends the text, so the entry after it is lost.
    EXPECT_EQ(ItemRules::SplitRuleEntries(QString("0=A") + QChar(0) + ",1=B"),
              (QStringList{"0=A"}));
    // Text of nothing but blanks and tabs gives no entry, not one empty entry.
    EXPECT_TRUE(ItemRules::SplitRuleEntries("  \t ").isEmpty());
}

TEST(ItemRuleText, IntegersAsRulesWriteThem)
{
    // Hexadecimal text may use all 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648 is
    // refused as one above INT32_MAX. A leading blank is accepted and a trailing one is not.
    // Full-width digits are no digits here.
    struct
    {
        const char *Text;
        bool Ok;
        int32_t Value;
    } cases[] = {{"12", true, 12},          {"-12", true, -12},     {"+7", true, 7},
                 {" 5", true, 5},           {"$FF", true, 255},     {"0x7fffffff", true, INT32_MAX},
                 {"$FFFFFFFF", true, -1},   {"-$10", true, -16},    {"2147483647", true, INT32_MAX},
                 {"-2147483648", true, INT32_MIN},
                 {"2147483648", false, 0},  {"$100000000", false, 0}, {"", false, 0},
                 {"-", false, 0},           {"0x", false, 0},       {"5 ", false, 0},
                 {"1e3", false, 0},         {"１２", false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        int32_t value = 0;
        EXPECT_EQ(ItemRules::ParseRuleInteger(QString::fromUtf8(c.Text), value), c.Ok);
        if (c.Ok)
            EXPECT_EQ(value, c.Value);
    }
}

} // namespace
