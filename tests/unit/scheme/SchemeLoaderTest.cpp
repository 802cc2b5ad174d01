// SPDX-License-Identifier: Apache-2.0
// Loading scheme and menu files: keys and defaults, section numbering,
// languages, special entries, and files that are missing or malformed.

#include "platform/DateTimeValue.h"
#include "platform/IniFile.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include "SchemeTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using schemetest::TLanguageGuard;
using schemetest::TNoticeRecorder;
using schemetest::TScratch;

namespace {

QString Fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("scheme/") + name); }

// Reads into a fresh item. An index outside the list therefore gives a default item and no
// failure, which is why the tests check the list length before relying on an index.
TSettingItem ItemAt(const TSchemeOptions2 &scheme, uint8_t page, int32_t index)
{
    TSettingItem item;
    scheme.GetItem(page, index, item);
    return item;
}

// Same for a special entry, which is addressed by its number alone.
TSettingItem Entry(const TSchemeOptions2 &scheme, uint8_t entry)
{
    TSettingItem item;
    scheme.GetIndexItem(entry, item);
    return item;
}

// Uses one file as both scheme and menu: the first call takes the global settings and entry 100,
// the second the lists and the other entries. Exceptions from either call pass through to the
// test.
TSchemeOptions2 LoadedBoth(const QString &file)
{
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(file);
    scheme.LoadPrinterMenu(file);
    return scheme;
}

// Each test gets its own set of these members. English is selected before the test body runs, so
// the loads read keys such as "Title.EN" unless a test puts another guard on top.
class SchemeLoader : public testing::Test
{
protected:
    TLanguageGuard m_english{plEN};
    TNoticeRecorder m_notices;
    TScratch m_scratch;
};

TEST_F(SchemeLoader, MissingFileLoadsNothing)
{
    // None of these calls may throw, and the model has to stay as it was created.
    TSchemeOptions2 scheme;
    // Adds a suffix to the path of a file that was written, which gives a path in an existing
    // folder where no file is.
    scheme.LoadFromFile(m_scratch.WriteText("x", "") + ".missing");
    scheme.LoadPrinterMenu(QString());
    scheme.LoadFromFile(QDir::tempPath());   // a folder is no file
    scheme.LoadDriverSettings(nullptr);
    scheme.LoadSettings(nullptr);
    // Zero shows that nothing was loaded at all. A file that exists but lacks the key would give
    // 3500 here and 1 for ReadOnLastFail.
    EXPECT_EQ(scheme.GlobalInfos().TimeOutPage, 0);
    EXPECT_TRUE(scheme.GlobalInfos().EnterInstruction.isEmpty());
    EXPECT_EQ(scheme.GlobalInfos().ReadOnLastFail, 0);
}

TEST_F(SchemeLoader, GlobalKeysMissingFromAFileTakeTheirDefaults)
{
    // The default for the last deep clean is the moment of loading. Taking the time before and
    // after the load gives a range for it, since no fixed value could be expected.
    const double before = DateTimeValue::FromDateTime(QDateTime::currentDateTime());
    // The file must exist and hold an unrelated section: only then are the keys missing, rather
    // than the whole file.
    const TSchemeOptions2 scheme = LoadedBoth(m_scratch.WriteText("empty.Dat", "[Other]\nA=1\n"));
    const double after = DateTimeValue::FromDateTime(QDateTime::currentDateTime());
    const TTagSections s = scheme.GlobalInfos();
    EXPECT_EQ(s.PrinterName, "Quillory Printer");
    EXPECT_EQ(s.MenuVersion, 0);
    EXPECT_EQ(s.nSectionCount, 0u);
    EXPECT_EQ(s.EnterInstruction, "1B 1D 1E 05 01 1B 1D 1F");
    EXPECT_EQ(s.SaveInstruction, "1B 1D 1E 05 02 1B 1D 1F");
    EXPECT_EQ(s.InstructionTail, "1B 1D 1F");
    EXPECT_EQ(s.InstructionGetValueClass, "1B 1D 1E 05 03");
    EXPECT_FALSE(s.AffirmReadDisable);
    EXPECT_EQ(s.ReadOnLastFail, 1);
    EXPECT_EQ(s.TimeOutItem, 3000);
    EXPECT_EQ(s.TimeOutPage, 3500);
    // Held as raw bytes, unlike the instruction fields, which stay hexadecimal text.
    EXPECT_EQ(s.ReturnPrefix, QByteArray("\x1B\x1D\x1E\x05\x03"));
    EXPECT_EQ(s.WriteReadDelay, 0u);
    EXPECT_EQ(s.ReadMenuDelay, 1000u);
    EXPECT_EQ(s.SleepBeforeRead, 30u);
    EXPECT_TRUE(s.ClearBeforeReadMenu);
    EXPECT_FALSE(s.MultiReadRetry);
    EXPECT_EQ(s.CleanSleeptime, 150u);
    EXPECT_EQ(s.DeepcleanSleeptime, 400u);
    EXPECT_EQ(s.RollercleanTime, 150u);
    EXPECT_EQ(s.ChangeHeadTime, 1200u);
    EXPECT_EQ(s.ChangeBoxTime, 500u);
    EXPECT_EQ(s.DeepcleanIntervaltime, 12u);
    EXPECT_EQ(s.NewPrinterSleeptime, 200u);
    EXPECT_GE(s.LastDeepcleantime, before);
    EXPECT_LE(s.LastDeepcleantime, after);
    EXPECT_EQ(s.DriverVersion, "1.0.0.1");
    EXPECT_FALSE(s.WebAddress.isEmpty());
    EXPECT_NE(s.WebAddress, "0");
    EXPECT_EQ(s.SettingCommand, "K1A1");
    EXPECT_EQ(s.PrinterType, "4");
    EXPECT_EQ(s.LenBM, 0);
    EXPECT_EQ(s.LenLock, 279);
    EXPECT_TRUE(s.Section.isEmpty());
    // Without a section for a list its count is 0, so there are no items to fill with defaults.
    for (uint8_t page : {0, 1, 99, 128, 129, 191})
        EXPECT_EQ(scheme.GetItemLength(page), 0);
}

TEST_F(SchemeLoader, HexadecimalAndNonNumericTimeOuts)
{
    const TTagSections hex = LoadedBoth(Fixture("timeouts-hex.Dat")).GlobalInfos();
    EXPECT_EQ(hex.TimeOutPage, 500);
    EXPECT_EQ(hex.TimeOutItem, 500);
    // Text that is no number counts as a missing key: each time-out falls back to its own default,
    // 3500 and 3000, and not to 0.
    const TTagSections text = LoadedBoth(Fixture("timeouts-not-numeric.Dat")).GlobalInfos();
    EXPECT_EQ(text.TimeOutPage, 3500);
    EXPECT_EQ(text.TimeOutItem, 3000);
    EXPECT_EQ(text.SleepBeforeRead, 30u);
    // With or without blanks, the prefix is the same five bytes.
    EXPECT_EQ(hex.ReturnPrefix, QByteArray("\x1B\x1D\x1E\x05\x03"));
    EXPECT_EQ(text.ReturnPrefix, hex.ReturnPrefix);
}

TEST_F(SchemeLoader, OnlyTwoDigitSectionNamesHoldTheFirstNineItems)
{
    const TSchemeOptions2 scheme = LoadedBoth(Fixture("single-digit-sections.Dat"));
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 10);
    // Item 1 is looked up as "BaseItem01". A section called "BaseItem1" is never found, yet the
    // item keeps its place in the list and takes the defaults.
    for (int32_t i = 0; i < 9; ++i) {
        const TSettingItem item = ItemAt(scheme, PageCode::Base, i);
        EXPECT_TRUE(item.Name.isEmpty()) << i;
        EXPECT_TRUE(item.GetInstruction.isEmpty()) << i;
        EXPECT_EQ(item.nParameterByte, 1u) << i;   // the default of "ParameterCount"
        EXPECT_EQ(item.nRuleValueCount, 0u) << i;
    }
    // Ten has two digits in either style, so this section is found and its rule is read.
    const TSettingItem tenth = ItemAt(scheme, PageCode::Base, 9);
    EXPECT_EQ(tenth.Name, "Ten");
    EXPECT_EQ(tenth.RuleValues.RuleTitle, (QVector<QString>{"OFF", "ON"}));
}

TEST_F(SchemeLoader, NinetyNineBaseItemsShareTheirLastSectionWithEntry99)
{
    const TSchemeOptions2 scheme = LoadedBoth(Fixture("base-99-items.Dat"));
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 99);
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 0).Name, "Item1");
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 98).Name, "Item99");
    // Entry 99 reads the section "BaseItem99", the same one that holds the 99th base item. Both
    // get its name, but the entry leaves the rest of the section alone.
    const TSettingItem entry = Entry(scheme, 99);
    EXPECT_EQ(entry.Name, "Item99");
    EXPECT_EQ(entry.Title, "Item 99");
    EXPECT_EQ(entry.Icon, "100_SETTINGS");
    // Special entries take only name, icon, title and note.
    EXPECT_TRUE(entry.GetInstruction.isEmpty());
    EXPECT_EQ(entry.nRuleValueCount, 0u);
    EXPECT_EQ(Entry(scheme, 0).Icon, "00_ADVANCE");

    TScratch scratch;
    QString text = "[BaseSection]\nItemCount=100\n";
    // The width of 2 is a minimum: the sections run from "BaseItem01" to "BaseItem99" and then
    // "BaseItem100".
    for (int n = 1; n <= 100; ++n)
        text += QStringLiteral("[BaseItem%1]\nName=N%2\n").arg(n, 2, 10, QChar('0')).arg(n);
    const TSchemeOptions2 hundred = LoadedBoth(scratch.WriteText("100.Dat", text));
    // Position 99 is item 100, so three-digit section names are found as well.
    EXPECT_EQ(ItemAt(hundred, PageCode::Base, 99).Name, "N100");
}

TEST_F(SchemeLoader, LocalizedKeysHaveNoFallback)
{
    const QString file = Fixture("japanese-cn-only.Dat");
    {
        // The guard has to be in place before the load, because the language decides which keys
        // are looked up. The braces end it before Chinese is selected.
        TLanguageGuard japanese(plJP);
        const TSchemeOptions2 scheme = LoadedBoth(file);
        const TSettingItem item = ItemAt(scheme, PageCode::Base, 0);
        // Name and icon have no language suffix, so they are found in any language.
        EXPECT_EQ(item.Name, "LineSpacing");
        EXPECT_TRUE(item.Title.isEmpty());
        EXPECT_TRUE(item.Note.isEmpty());
        // Rules carry a language suffix too. Without the text there are no choices, and this is
        // not reported as an error.
        EXPECT_EQ(item.nRuleValueCount, 0u);   // no rule text in Japanese
        EXPECT_TRUE(Entry(scheme, 100).Title.isEmpty());
        EXPECT_EQ(Entry(scheme, 100).Icon, "100_SETTINGS");
    }
    TLanguageGuard chinese(plCN);
    // The same file is loaded afresh, and now the texts and rule titles that were empty in
    // Japanese are there.
    const TSchemeOptions2 scheme = LoadedBoth(file);
    const TSettingItem item = ItemAt(scheme, PageCode::Base, 0);
    EXPECT_EQ(item.Title, QString::fromUtf8("行间距"));
    EXPECT_EQ(item.RuleValues.RuleTitle,
              (QVector<QString>{QString::fromUtf8("1/6 英寸"), QString::fromUtf8("1/8 英寸")}));
    EXPECT_EQ(Entry(scheme, 100).Title, QString::fromUtf8("基本设置"));
}

TEST_F(SchemeLoader, ItemKeysAndTheirDefaults)
{
    // Each key gets a value that differs from its default, so a key that is not read shows up.
    // Explain stands in both sections because only one kind of item takes it.
    const QString file = m_scratch.WriteText(
        "items.Dat",
        "[BaseSection]\nItemCount=1\n"
        "[BaseItem01]\nTaskIndex=7\nName=N\nIcon=01_LINE_SPACING\nTitle.EN=T\nNote.EN=No\n"
        "Explain.EN=Not read here\nGetInstruction=50\nSetInstruction=1B 1D 1E 03 50\n"
        "ParameterCount=2\nRuleType=ENUM\nRule.EN=0=A,1=B\nDefault=-3\nSubGroup=64\n"
        "[MaintenanceSection]\nItemCount=1\n"
        "[MaintenanceItem01]\nExplain.EN=Read for maintenance items\nDefault=0x10\n");
    const TSchemeOptions2 scheme = LoadedBoth(file);
    const TSettingItem item = ItemAt(scheme, PageCode::Base, 0);
    EXPECT_EQ(item.TaskIndex, 7);
    EXPECT_EQ(item.Name, "N");
    EXPECT_EQ(item.Icon, "01_LINE_SPACING");
    EXPECT_EQ(item.Title, "T");
    EXPECT_EQ(item.Note, "No");
    // The key is present in the file but is left unread for base items.
    EXPECT_TRUE(item.Explain.isEmpty());
    EXPECT_EQ(item.GetInstruction, "50");
    EXPECT_EQ(item.SetInstruction, "1B 1D 1E 03 50");
    EXPECT_EQ(item.nParameterByte, 2u);
    EXPECT_EQ(item.RuleType, "ENUM");
    EXPECT_EQ(item.RuleString, "0=A,1=B");
    EXPECT_EQ(item.ValueDefault, -3);
    // The current value starts out equal to the default, sign included, until something sets it.
    EXPECT_EQ(item.ValueCurrent, -3);
    EXPECT_EQ(item.iSubGroup, 64);
    // The rule "0=A,1=B" gives two choices, one for each part between commas.
    EXPECT_EQ(item.nRuleValueCount, 2u);

    const TSettingItem maintenance = ItemAt(scheme, PageCode::Maintenance, 0);
    EXPECT_EQ(maintenance.Explain, "Read for maintenance items");
    // Numbers may be hexadecimal here as well: 0x10 is 16.
    EXPECT_EQ(maintenance.ValueCurrent, 16);
    EXPECT_EQ(maintenance.nParameterByte, 1u);
}

TEST_F(SchemeLoader, EachFileGivesItsOwnSections)
{
    // The scheme file gives the global settings and entry 100, the menu file
    // entries 0 and 99 and the lists.
    const QString schemeFile = m_scratch.WriteText(
        "s.Dat", "[GlobalSettings]\nMenuVersion=1\n[BaseItemME]\nIcon=100_SETTINGS\n"
                 "[BaseItem00]\nIcon=FROM_SCHEME\n[BaseSection]\nItemCount=1\n");
    // Every section occurs in both files with different contents, so a value taken from the wrong
    // file cannot pass unnoticed.
    const QString menuFile = m_scratch.WriteText(
        "m.Dat", "[GlobalSettings]\nMenuVersion=7\n[BaseItemME]\nIcon=FROM_MENU\n"
                 "[BaseItem00]\nIcon=00_ADVANCE\n[BaseSection]\nItemCount=2\n");
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(schemeFile);
    // The scheme file does announce one base item and an icon for entry 0, but LoadFromFile takes
    // neither.
    EXPECT_EQ(scheme.GetItemLength(PageCode::Base), 0);
    EXPECT_TRUE(Entry(scheme, 0).Icon.isEmpty());
    scheme.LoadPrinterMenu(menuFile);
    // LoadPrinterMenu leaves the global settings alone, so the 7 of the menu file is ignored.
    EXPECT_EQ(scheme.GlobalInfos().MenuVersion, 1);
    // The section "BaseItemME" belongs to entry 100 and is taken from the scheme file only.
    EXPECT_EQ(Entry(scheme, 100).Icon, "100_SETTINGS");
    EXPECT_EQ(Entry(scheme, 0).Icon, "00_ADVANCE");
    EXPECT_EQ(scheme.GetItemLength(PageCode::Base), 2);
}

TEST_F(SchemeLoader, LoadingAgainReplacesListsAndOverwritesEntries)
{
    TSchemeOptions2 scheme;
    scheme.LoadPrinterMenu(Fixture("base-99-items.Dat"));
    // Marks an item of the first menu. If a second load only added to the list or reused its
    // items, the 42 would survive.
    scheme.SetItem_ValueCurrent(PageCode::Base, 0, 42);
    scheme.LoadPrinterMenu(Fixture("single-digit-sections.Dat"));
    EXPECT_EQ(scheme.GetItemLength(PageCode::Base), 10);
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 0).ValueCurrent, 0);
    EXPECT_TRUE(Entry(scheme, 99).Name.isEmpty());   // no "BaseItem99" in the new menu
    // An entry missing from the new menu is emptied, so nothing of the first menu stays behind.
    EXPECT_TRUE(Entry(scheme, 0).Icon.isEmpty());
}

TEST_F(SchemeLoader, MissingItemSectionsGiveDefaultItems)
{
    const TSchemeOptions2 scheme = LoadedBoth(Fixture("missing-sections.Dat"));
    // The count comes from ItemCount and not from the sections found. Items without a section stay
    // in the list, so that positions keep matching item numbers.
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 4);
    EXPECT_TRUE(ItemAt(scheme, PageCode::Base, 0).Name.isEmpty());
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 1).Name, "Second");
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 1).ValueCurrent, 7);
    EXPECT_TRUE(ItemAt(scheme, PageCode::Base, 3).Name.isEmpty());
    EXPECT_EQ(scheme.GetItemLength(PageCode::SubGroup64), 2);
    // A list whose own section is missing is empty, whereas a missing item section gives a default
    // item.
    EXPECT_EQ(scheme.GetItemLength(PageCode::Advance), 0);
    EXPECT_TRUE(Entry(scheme, 99).Name.isEmpty());
    EXPECT_TRUE(Entry(scheme, 99).Icon.isEmpty());
    EXPECT_TRUE(Entry(scheme, 99).Title.isEmpty());
    EXPECT_TRUE(Entry(scheme, 99).Note.isEmpty());
}

TEST_F(SchemeLoader, ItemCountsUpTo65535AreHonoured)
{
    // Counts above 255 in a file with few sections: the missing sections
    // give default items.
    const QString few = "[BaseSection]\nItemCount=300\n[BaseItem01]\nName=First\n"
                        "[BaseItem300]\nName=Last\n";
    const TSchemeOptions2 scheme300 = LoadedBoth(m_scratch.WriteText("few.Dat", few));
    ASSERT_EQ(scheme300.GetItemLength(PageCode::Base), 300);
    EXPECT_EQ(ItemAt(scheme300, PageCode::Base, 0).Name, "First");
    // Position 150 is item 151, one of the 298 items without a section.
    EXPECT_TRUE(ItemAt(scheme300, PageCode::Base, 150).Name.isEmpty());
    EXPECT_EQ(ItemAt(scheme300, PageCode::Base, 150).nParameterByte, 1u);   // the default
    // Item 300 shows that neither the count nor the item number is cut to one byte.
    EXPECT_EQ(ItemAt(scheme300, PageCode::Base, 299).Name, "Last");

    const TSchemeOptions2 exact = LoadedBoth(
        m_scratch.WriteText("exact.Dat", "[AdvanceSection]\nItemCount=65535\n"));
    // 65535 is the largest count taken as it stands.
    EXPECT_EQ(exact.GetItemLength(PageCode::Advance), 65535);

    // Larger counts are cut to 65535; negative ones give no items.
    const TSchemeOptions2 huge = LoadedBoth(Fixture("count-two-billion.Dat"));
    // After a cut count the items are still read from their sections.
    EXPECT_EQ(ItemAt(huge, PageCode::Base, 0).Name, "First");
    EXPECT_EQ(huge.GetItemLength(PageCode::Base), 65535);
    EXPECT_EQ(huge.GetItemLength(PageCode::Maintenance), 0);
}

TEST_F(SchemeLoader, RuleNoticesDoNotStopLoading)
{
    const TSchemeOptions2 scheme = LoadedBoth(Fixture("rule-notices.Dat"));
    // One notice for each faulty rule, in the order of the items. The command prints these same
    // texts behind its own prefix.
    EXPECT_EQ(m_notices.Texts(), (QStringList{R"(while parseing Enum rule"Trailing comma"(2)Exception !)",
                                              R"(while parseing Enum rule"Bad value"(0)Exception !)"}));
    // The entry with the bad value keeps its title, and the entry after it is still read.
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 1).RuleValues.RuleTitle,
              (QVector<QString>{"Broken", "Fine"}));
}

TEST_F(SchemeLoader, FatalSerialRulesComeThroughAsLoadErrors)
{
    for (const char *name : {"serial-missing-key.Dat", "serial-step-zero.Dat"}) {
        SCOPED_TRACE(name);
        TSchemeOptions2 scheme;
        // Outside EXPECT_THROW on purpose: an exception here would fail the test. Rules are parsed
        // only when the menu is loaded, so the error has to come from the next call.
        scheme.LoadFromFile(Fixture(name));   // the global settings hold no rules
        EXPECT_THROW(scheme.LoadPrinterMenu(Fixture(name)), TSchemeLoadError);
    }
}

TEST_F(SchemeLoader, WorkedRuleFixtureLoadsWithoutNotices)
{
    const TSchemeOptions2 scheme = LoadedBoth(Fixture("worked-rules.Dat"));
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 7);
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 4).RuleValues.RuleTitle,
              (QVector<QString>{"1 Inch", "2 Inch", "3 Inch"}));
    EXPECT_EQ(ItemAt(scheme, PageCode::Base, 6).RuleValues.RuleValue,
              (QVector<int32_t>{0, 1, 2, 3}));
    // Every rule in this fixture is well formed, so a notice would mean that the parser objects to
    // valid text.
    EXPECT_TRUE(m_notices.Requests.isEmpty());
}

TEST_F(SchemeLoader, MalformedFilesNeverCrash)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    // 256 KiB of arbitrary bytes, zeros and invalid UTF-8 among them.
    QByteArray junk(256 * 1024, '\0');
    for (char &c : junk)
        c = char(random.bounded(256));
    QByteArray junkWithSections = junk;
    // Puts readable sections in the middle of the junk so that loading gets as far as items and
    // rules. The leading newline makes the header start a line of its own.
    junkWithSections.insert(1000, "\n[BaseSection]\nItemCount=5\n[BaseItem01]\nRuleType=ENUM\nRule.EN=\x01\xff,,\n");

    // A single value of 4 MiB.
    QByteArray hugeLine = "[BaseSection]\nItemCount=1\n[BaseItem01]\nRuleType=ENUM\nRule.EN=";
    hugeLine += QByteArray(4 * 1024 * 1024, 'x');
    hugeLine += "\n";

    // A section name of 1 MiB, which matches none of the sections looked up.
    QByteArray hugeSection = "[" + QByteArray(1024 * 1024, 'B') + "]\nItemCount=9\n";

    // A UTF-16 byte order mark, three characters of two bytes each and, as the ninth byte, the
    // zero that ends the literal. The last character is thus only half there.
    QByteArray utf16Odd("\xFF\xFE[\0B\0a\0", 9);

    for (const QByteArray &bytes : {junk, junkWithSections, hugeLine, hugeSection, utf16Odd}) {
        const TSchemeOptions2 scheme = LoadedBoth(m_scratch.Write("bad.Dat", bytes));
        // The main check is that loading returns at all. The crafted files announce nine items at
        // most, so a length above 255 would mean that junk was read as a count.
        EXPECT_LE(scheme.GetItemLength(PageCode::Base), 255);
    }
    // A value longer than an INI value may be is cut to 2047 characters.
    const TSchemeOptions2 cut = LoadedBoth(m_scratch.Write("huge.Dat", hugeLine));
    // The same 4 MiB line as above, loaded alone to check where it is cut.
    EXPECT_EQ(ItemAt(cut, PageCode::Base, 0).RuleString.size(), 2047);
}

} // namespace
