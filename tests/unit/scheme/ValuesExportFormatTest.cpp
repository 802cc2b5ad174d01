// SPDX-License-Identifier: Apache-2.0
// The export file format, byte for byte, with a fixed time and locale.

#include "scheme/ValuesExport.h"

#include "platform/Codepage.h"
#include "base/SchemeTypes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ValuesExport;

namespace {

// Pins the text of an export at every stage, from one item's line through the encoded contents to
// the file on disk. Times, locales and the caption before each value are passed in as arguments,
// so the expected text does not depend on the machine. The code page is shared state instead, so a
// test that encodes text holds a TLanguageScope while it runs.
const QString kCurrentValue = QStringLiteral("Current :");

// Restores the English code page after a test that switched it.
struct TLanguageScope
{
    explicit TLanguageScope(TProgramLanguage language) { Codepage::SetLanguage(language); }
    // Goes back to English whatever was set before, so a scope nested in one for another language
    // would end that one early.
    ~TLanguageScope() { Codepage::SetLanguage(plEN); }
};

} // namespace

TEST(ValuesExportFormat, EnumTitlesOffAndOn)
{
    TLanguageScope english(plEN);
    const QStringList lines =
        BuildLines(QStringLiteral("1/2/24 3:04:05 PM"),
                   {{0, QStringLiteral("OFF")}, {1, QStringLiteral("ON")}}, kCurrentValue);
    EXPECT_EQ(EncodeLines(lines), QByteArray("[CurrentValues]\r\n"
                                             "Time = 1/2/24 3:04:05 PM\r\n"
                                             "0 = Current :OFF\r\n"
                                             "1 = Current :ON\r\n"));
}

TEST(ValuesExportFormat, ItemLines)
{
    struct Case
    {
        const char *name;
        TExportItem item;
        const char *expected;
    };
    // A value that was not read drops caption and title alike, while an empty title still keeps
    // the caption.
    const Case cases[] = {
        {"not read", {kNotReadMarker, QStringLiteral("OFF")}, "3 = "},
        {"empty title", {7, QString()}, "3 = Current :"},
        {"millimetre figure cut", {12, QStringLiteral("12\t ( 6.00mm )")}, "3 = Current :12\t "},
        {"inner blank kept", {1, QStringLiteral("Auto ON")}, "3 = Current :Auto ON"},
        {"only the first ( cut", {1, QStringLiteral("A (b) (c)")}, "3 = Current :A "},
    };
    // The number in front is the index passed in, not the item's value: value 12 still gives a
    // line that begins with "3 = ".
    for (const Case &c : cases)
        EXPECT_EQ(ItemLine(3, c.item, kCurrentValue), QString::fromUtf8(c.expected)) << c.name;
}

TEST(ValuesExportFormat, DisplayTitleCutsAfterTheBlank)
{
    EXPECT_EQ(DisplayTitle(QStringLiteral("1 Inch (25mm)")), QStringLiteral("1 Inch "));
    // A title that begins with the bracket stays whole; cutting it there would leave nothing.
    EXPECT_EQ(DisplayTitle(QStringLiteral("(x)")), QStringLiteral("(x)"));
    EXPECT_EQ(DisplayTitle(QString()), QString());
}

TEST(ValuesExportFormat, TimeUsesShortDateAndLongTimeWithoutZone)
{
    const QDateTime moment(QDate(2024, 1, 2), QTime(15, 4, 5));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(TimeText(moment, german), german.toString(moment.date(), QLocale::ShortFormat)
                                            + QStringLiteral(" 15:04:05"));
    const QString us = TimeText(moment, QLocale(QLocale::English, QLocale::UnitedStates));
    // Locale data differs between Qt builds: some put a narrow no-break space before PM, others a
    // plain one.
    EXPECT_TRUE(us.endsWith(QStringLiteral("3:04:05\u202FPM")) || us.endsWith(QStringLiteral("3:04:05 PM")))
        << qPrintable(us);
}

TEST(ValuesExportFormat, TextIsInTheLanguagesAnsiCodePage)
{
    TLanguageScope chinese(plCN);
    const QByteArray contents = EncodeLines({QStringLiteral("0 = 当前值：开")});
    EXPECT_EQ(contents, Codepage::EncodeAnsi(QStringLiteral("0 = 当前值：开")) + "\r\n");
    EXPECT_FALSE(contents.startsWith("\xEF\xBB\xBF"));
    // "0 = " takes 4 bytes, the five characters (the wide colon is one of them) take 10 and CR LF
    // takes 2, so 16 in all.
    EXPECT_EQ(contents.size(), 4 + 2 * 5 + 2);   // GBK: two bytes per Chinese character
}

TEST(ValuesExportFormat, WriteFileReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Printer");
    // Longer than the second content, 100 bytes against 7, so a write that did not truncate would
    // leave x bytes behind.
    ASSERT_TRUE(WriteFile(path, QByteArray(100, 'x')));
    ASSERT_TRUE(WriteFile(path, "short\r\n"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("short\r\n"));
    // Also fails if writing leaves a visible helper file next to the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Printer"});
}

TEST(ValuesExportFormat, WriteFileFailsInAMissingFolder)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WriteFile(QDir(dir.path()).filePath("missing/Printer"), "x"));
}
