// SPDX-License-Identifier: Apache-2.0
#include "base/GlobalString.h"
#include "platform/Codepage.h"

#include "tests/unit/base/LanguageEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

namespace {

// One locale and what must follow from it: the program language, the ANSI code page name and one
// sample text of the message table.
struct TLanguageCase
{
    const char *Lang;
    TProgramLanguage Language;
    const char *CodePage;
    QString ErrorTitle;
};

class MessageLanguage : public ::testing::TestWithParam<TLanguageCase>
{
};

// Goes from LANG to the loaded table: the choice of language must set the table, the code page and
// the file suffix together.
TEST_P(MessageLanguage, ChosenFromTheEnvironment)
{
    const TLanguageCase &c = GetParam();
    // Must come before the load, which reads the environment. Its destructor puts back the
    // variables, the global table and the code page, so no case affects the next.
    TLanguageEnvironment environment(c.Lang);
    InitializeGlobalStrings();
    EXPECT_EQ(g_GlobalString.Language, c.Language);
    EXPECT_EQ(Codepage::AnsiCodepageName(), c.CodePage);
    EXPECT_EQ(g_GlobalString.ErrorTitle, c.ErrorTitle);
    // The given prefix is kept and the language code is appended to it.
    EXPECT_EQ(LanguageSuffix("."), "." + Locale::LanguageCode(c.Language));
}

// Two locales may share a language: zh_HK and zh_TW both give plCHT. German has no texts of its
// own and falls back to plEN with CP1252.
INSTANTIATE_TEST_SUITE_P(
    Locales, MessageLanguage,
    ::testing::Values(TLanguageCase{"en_US.UTF-8", plEN, "CP1252", "Error"},
                      TLanguageCase{"de_DE.UTF-8", plEN, "CP1252", "Error"},
                      TLanguageCase{"zh_HK.UTF-8", plCHT, "BIG5", QStringLiteral("錯誤")},
                      TLanguageCase{"zh_TW.UTF-8", plCHT, "BIG5", QStringLiteral("錯誤")},
                      TLanguageCase{"zh_CN.UTF-8", plCN, "GBK", QStringLiteral("错误")},
                      TLanguageCase{"ja_JP.UTF-8", plJP, "CP932", QStringLiteral("エラー")}),
    [](const ::testing::TestParamInfo<TLanguageCase> &info) {
        // Test names may not contain '.' or '-', so "en_US.UTF-8" becomes "en_US". The first five
        // characters must therefore differ between all cases.
        return std::string(info.param.Lang).substr(0, 5);
    });

// The card dialog and the guide's Cancel have Japanese texts; the one
// message without a text in any language falls back to its built-in text.
TEST(MessageTable, JapaneseTextsOfTheCardDialogAndTheGuide)
{
    TLanguageEnvironment environment("ja_JP.UTF-8");
    InitializeGlobalStrings();
    EXPECT_EQ(g_GlobalString.ON_, QStringLiteral("オン"));
    EXPECT_EQ(g_GlobalString.OFF, QStringLiteral("オフ"));
    EXPECT_EQ(g_GlobalString.Group64_Name2, QStringLiteral("証書を開いたときの高さ："));
    EXPECT_EQ(g_GlobalString.Group64_Name1, QStringLiteral("単票紙の先頭行位置："));
    EXPECT_EQ(g_GlobalString.btnInkCancel, QStringLiteral("キャンセル"));
    EXPECT_EQ(g_GlobalString.Layer, QStringLiteral("枚複写"));
    EXPECT_EQ(g_GlobalString.CanSelectMultiItem,
              "Can select or cancel several values, use a mouse to click an item.");
    EXPECT_EQ(g_GlobalString.HintTitle, QStringLiteral("情報"));
}

// Compares the texts exactly, spelling and punctuation included, so a changed wording in the
// resource has to be changed here too.
TEST(MessageTable, EnglishTextsOfTheResource)
{
    TLanguageEnvironment environment("en_US.UTF-8");
    InitializeGlobalStrings();
    // A reference to the global table, not a copy; it shows whatever was loaded last.
    const TGlobalString &s = g_GlobalString;
    EXPECT_EQ(s.Group64_Name2, "Height of the certificate open:");
    EXPECT_EQ(s.btnInkCancel, "Cancel");
    EXPECT_EQ(s.CurrentValue, "Current :");
    EXPECT_EQ(s.NO, "No");
    EXPECT_EQ(s.HintTitle, "Information");
    EXPECT_EQ(s.ErrorTitle, "Error");
    EXPECT_EQ(s.OutOfIndex, "Out of index (%d)");
    EXPECT_EQ(s.ReadPrinterFailRetry,
              "Printer communication error, please make sure the printer supports this function "
              "and restart the printer again before the operation!");
    EXPECT_EQ(s.PrinterNotFound,
              "No printer is found!\r\nPlease make sure the interface cable is connected correctly "
              "and the printer should be ONLINE.");
    EXPECT_EQ(s.mPrintQueue, "There are some print task in driver,please delete and tray again.");
    // The resource writes the break as the visible characters \r\n; after loading, the table holds
    // a real carriage return and line feed.
    EXPECT_EQ(s.InkWaitStr,
              "Setting is working,please wait.\r\nIt may take you almost %s minutes.");
    EXPECT_EQ(s.mSetTime,
              QStringLiteral("The clock of the printer has been set to your computer‘ETC,\r\nin order "
                             "for the settings to take effect,please wait for the printer restart."));
    EXPECT_EQ(s.WaitingForPrinterWork, "Printer is working, please wait.");
    EXPECT_EQ(s.WaitingForPrinterRW, "Reading printer, please wait a minute.");
    EXPECT_EQ(s.HaveToSelectAnItem, "Must choose one value can the setup goes on!");
    EXPECT_EQ(s.SetPrinterSuccessI, "Setup is successful.");
    EXPECT_EQ(s.CanSelectAnItem, "Please select an item");
    EXPECT_EQ(s.Clean, "Click OK to clean printhead.");
    EXPECT_EQ(s.DeepClean, "Click OK to Deepclean printhead.");
    EXPECT_EQ(s.Holecheck, "Click OK to check printhead hole.");
    EXPECT_EQ(s.Adjust, "Click OK to print the checkpage.");
    EXPECT_EQ(s.BearingClean, "Click OK to BearingClean.");
    EXPECT_EQ(s.InkFinish, "Finish.");
    EXPECT_EQ(s.CleanFinish, "Clean Finish.");
    EXPECT_EQ(s.DeepCleanFinish, "Deep Clean Finish.");
    EXPECT_EQ(s.btnInkPrn, "Print");
    EXPECT_EQ(s.InputHeadSN, "Input head sn");
    EXPECT_EQ(s.HeadSNError, "The head sn is incorrect.");
    EXPECT_EQ(s.PutTheCard, "Place the credentials into printer for gage length !");
    EXPECT_EQ(s.PaperLengthInvalid, "The length of the paper value is invalid, please re-detect!");
    EXPECT_EQ(s.ON_, "ON");
    EXPECT_EQ(s.CanSelectMultiItem,
              "Can select or cancel several values, use a mouse to click an item.");
}

// InkWaitStr passes through line-break expansion and still needs its %s for the minutes. German
// stands for the English text here.
TEST(MessageTable, InkWaitStrHasARealLineBreakAndItsPlaceholder)
{
    for (const char *lang : {"zh_CN.UTF-8", "zh_TW.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        TLanguageEnvironment environment(lang);
        InitializeGlobalStrings();
        const QString &text = g_GlobalString.InkWaitStr;
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1) << lang;
        EXPECT_TRUE(text.contains(QStringLiteral("%s"))) << lang;
        // Looks for the unexpanded marker, backslashes included; finding it would mean that the
        // expansion was skipped.
        EXPECT_FALSE(text.contains(QStringLiteral("\\r\\n"))) << lang;
        // The break comes before the number of minutes. The checks above matter for this one,
        // because indexOf gives -1 for a text that is not found.
        EXPECT_LT(text.indexOf(QStringLiteral("\r\n")), text.indexOf(QStringLiteral("%s"))) << lang;
    }
}

TEST(MessageTable, LoadingLeavesNoTemporaryFile)
{
    // Taken before the load, so that a file left behind by it shows up as an extra name.
    const QStringList before = QDir::temp().entryList(QDir::Files);
    TLanguageEnvironment environment("zh_CN.UTF-8");
    LoadGlobalStrings("RESSTRING");
    EXPECT_EQ(QDir::temp().entryList(QDir::Files), before);
    // Shows that the load really ran for the chosen language, since a load that did nothing would
    // leave no file either.
    EXPECT_EQ(g_GlobalString.Language, plCN);
}

// The language still follows the environment or the argument when the texts can't be read; only
// the texts fall back, and the built-in ones are English.
TEST(MessageTable, MissingOrDamagedResourceGivesBuiltInTexts)
{
    TLanguageEnvironment environment("zh_CN.UTF-8");
    LoadGlobalStrings("NO_SUCH_RESOURCE");
    EXPECT_EQ(g_GlobalString.Language, plCN);
    EXPECT_EQ(g_GlobalString.HintTitle, "Information");
    EXPECT_EQ(g_GlobalString.InkWaitStr,
              "Setting is working,please wait.\r\nIt may take you almost %s minutes.");

    // The length is given because the data contains a zero byte; without it the array would end
    // after the first two bytes. Those two are the UTF-16 byte order mark, so the damage lies in
    // what follows the mark.
    const TGlobalString junk = BuildGlobalStrings(plJP, QByteArray("\xFF\xFE\x00\xD8[[[=\n", 9));
    EXPECT_EQ(junk.ErrorTitle, "Error");
    EXPECT_EQ(junk.Language, plJP);
}

// Pins the number of messages and the place of some of them. Adding, removing or moving a field
// shifts these numbers, and they have to be updated with it.
TEST(MessageTable, KeysAreTheFieldsInOrder)
{
    const auto keys = MessageKeys();
    // Stops the test on a wrong count, before the fixed indexes below could run past the end.
    ASSERT_EQ(keys.size(), 127u);
    EXPECT_STREQ(keys.front().Key, "CurrentValue");
    EXPECT_STREQ(keys[20].Key, "CanSelectMultiItem");
    EXPECT_STREQ(keys.back().Key, "OFF");
    QSet<QString> names;
    for (const TMessageKey &key : keys) {
        // Lower-cased because lookup ignores case: two keys that differ only in case would
        // collapse into one entry and make the set smaller than 127.
        names.insert(QString::fromLatin1(key.Key).toLower());
        EXPECT_FALSE(QString::fromUtf8(key.DefaultText).isEmpty()) << key.Key;
    }
    EXPECT_EQ(names.size(), 127);
    // Compares addresses, so FindMessageKey has to return the entry of the very table that
    // MessageKeys shows, not a copy.
    EXPECT_EQ(FindMessageKey("inkwaitstr"), &keys[92]);
    EXPECT_EQ(FindMessageKey("NoSuchKey"), nullptr);
}

// Only the four visible characters \r\n in this order become a real line break; a single \r or \n
// stays as written.
TEST(MessageTable, LineBreakExpansion)
{
    EXPECT_EQ(ExpandLineBreaks("a\\r\\nb\\r\\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(ExpandLineBreaks("only \\r or \\n"), "only \\r or \\n");
    // The leading \n is kept, the \r\n after it is replaced, and the last \r is left over and
    // kept.
    EXPECT_EQ(ExpandLineBreaks("\\n\\r\\n\\r"), "\\n\r\n\\r");
    EXPECT_EQ(ExpandLineBreaks(""), "");
}

} // namespace
