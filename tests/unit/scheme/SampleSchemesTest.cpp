// SPDX-License-Identifier: Apache-2.0
// The sample schemes shipped in resources/: they load in every language
// without a notice and carry what the program and the emulator rely on.

#include "platform/IniFile.h"
#include "scheme/SchemeOptions2.h"

#include "SchemeTestSupport.h"
#include "tests/support/SchemeIconNames.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

using schemetest::TLanguageGuard;
using schemetest::TNoticeRecorder;

namespace {

QString Sample(const QString &name) { return testsupport::sourcePath("resources/drivers/3/" + name); }

// Items on a page missing from this list escape every check that goes through AllItems.
const uint8_t kPages[] = {PageCode::Base, PageCode::Advance, PageCode::Maintenance,
                          PageCode::SubGroup1, PageCode::SubGroup2, PageCode::SubGroup64};

// Settings and menu are named apart because RV-300 keeps them in two files. For the other samples
// both names are the same file, which Load then reads twice.
struct TSample
{
    QString SchemeFile;
    QString MenuFile;
};

// Tests pick samples by position: 0 is RV-218, 1 IJ-700, 2 RV-300, 4 IJ-520 and 5 IJ-930. Add new
// entries at the end, or those tests will check the wrong scheme.
const TSample kSamples[] = {{"RV-218_Settings.Dat", "RV-218_Settings.Dat"},
                            {"IJ-700_Settings.Dat", "IJ-700_Settings.Dat"},
                            {"RV-300_Settings.Dat", "RV-300_Menu.Dat"},
                            {"IJ-820_Settings.Dat", "IJ-820_Settings.Dat"},
                            {"IJ-520_Settings.Dat", "IJ-520_Settings.Dat"},
                            {"IJ-930_Settings.Dat", "IJ-930_Settings.Dat"}};

// Flattens the pages in kPages order. An index into the result is not an index on a page; where
// that is needed, use PageItems.
QVector<TSettingItem> AllItems(const TSchemeOptions2 &scheme)
{
    QVector<TSettingItem> items;
    for (uint8_t page : kPages) {
        for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
            TSettingItem item;
            scheme.GetItem(page, i, item);
            items.append(item);
        }
    }
    return items;
}

// Settings go first, then the menu. Nothing is checked here, so a file that failed to load shows
// up only as missing items in the calling test.
TSchemeOptions2 Load(const TSample &sample)
{
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(Sample(sample.SchemeFile));
    scheme.LoadPrinterMenu(Sample(sample.MenuFile));
    return scheme;
}

TEST(SampleSchemes, LoadInEveryLanguageWithTextsAndNoNotice)
{
    for (TProgramLanguage language : {plCN, plCHT, plEN, plJP}) {
        TLanguageGuard guard(language);
        for (const TSample &sample : kSamples) {
            SCOPED_TRACE(qPrintable(sample.MenuFile + " " + Locale::LanguageCode(language)));
            // Has to exist before Load, since it is there to catch notices raised while the files
            // are read.
            TNoticeRecorder notices;
            const TSchemeOptions2 scheme = Load(sample);
            EXPECT_TRUE(notices.Requests.isEmpty()) << qPrintable(notices.Texts().join('\n'));
            const QVector<TSettingItem> items = AllItems(scheme);
            // Without a minimum, a scheme that loaded no items would pass the loop below
            // unchecked. Being an ASSERT, it also ends the test for the remaining samples and
            // languages.
            ASSERT_GE(items.size(), 10);
            for (const TSettingItem &item : items) {
                SCOPED_TRACE(qPrintable(item.Name));
                EXPECT_FALSE(item.Title.isEmpty());
                EXPECT_FALSE(item.Note.isEmpty());
                EXPECT_GE(item.nRuleValueCount, 1u);
                // Titles and values are parallel lists, so each value must have its title.
                EXPECT_EQ(item.RuleValues.RuleTitle.size(), qsizetype(item.nRuleValueCount));
                for (const QString &title : item.RuleValues.RuleTitle)
                    EXPECT_FALSE(title.isEmpty());
            }
            for (uint8_t entry : {0, 99, 100}) {
                TSettingItem page;
                scheme.GetIndexItem(entry, page);
                EXPECT_FALSE(page.Title.isEmpty()) << int(entry);
                // The scheme may write icon names in any case; the look-up is done in upper case.
                EXPECT_TRUE(SchemeIconNames().contains(page.Icon.toUpper())) << int(entry);
            }
        }
    }
}

TEST(SampleSchemes, ItemsUseKnownIconsAndOneByteIdsOfTheirOwn)
{
    TLanguageGuard english(plEN);
    // Both patterns accept upper-case digits only, so "1a" fails here even though the answer
    // parser ignores case.
    static const QRegularExpression oneByte("^[0-9A-F]{2}$");
    static const QRegularExpression hexPairs("^[0-9A-F]{2}( [0-9A-F]{2})*$");
    for (const TSample &sample : kSamples) {
        SCOPED_TRACE(qPrintable(sample.MenuFile));
        // Both sets start anew for each sample: ids and set commands may recur between schemes,
        // but not within one, not even on different pages.
        QSet<QString> ids;
        QSet<QString> setBytes;
        // The scheme returned by Load is gone before the first turn of the loop. That is fine
        // because AllItems returns copies, and the loop keeps that vector alive.
        for (const TSettingItem &item : AllItems(Load(sample))) {
            SCOPED_TRACE(qPrintable(item.Name));
            EXPECT_TRUE(SchemeIconNames().contains(item.Icon.toUpper())) << qPrintable(item.Icon);
            // A page answer names its records with a single byte, so an item with a longer id
            // could never be matched to one.
            EXPECT_TRUE(oneByte.match(item.GetInstruction).hasMatch());
            // These four bytes make up the start and end marks of the command frames and must not
            // double as ids.
            EXPECT_FALSE(QStringList({"1B", "1D", "1E", "1F"}).contains(item.GetInstruction));
            // With a shared id, two items would be given the value of the same record.
            EXPECT_FALSE(ids.contains(item.GetInstruction)) << qPrintable(item.GetInstruction);
            ids.insert(item.GetInstruction);
            EXPECT_TRUE(hexPairs.match(item.SetInstruction).hasMatch());
            EXPECT_TRUE(item.SetInstruction.startsWith("1B 1D 1E "));
            EXPECT_FALSE(setBytes.contains(item.SetInstruction));
            setBytes.insert(item.SetInstruction);
            // One to three bytes are also the value lengths the page-answer parser accepts.
            EXPECT_TRUE(item.nParameterByte >= 1 && item.nParameterByte <= 3);
        }
    }
}

TEST(SampleSchemes, RV218CoversTheRuleAndItemKinds)
{
    TLanguageGuard english(plEN);
    const TSchemeOptions2 scheme = Load(kSamples[0]);
    EXPECT_GE(scheme.GetItemLength(PageCode::Base), 12);
    EXPECT_GE(scheme.GetItemLength(PageCode::Advance), 8);
    EXPECT_EQ(scheme.GlobalInfos().MenuVersion, 0);
    EXPECT_EQ(scheme.GlobalInfos().PrinterName, "Quillory RV-218");

    // The loop only gathers which kinds occur anywhere in the scheme; the checks after it then
    // demand that each kind was seen at least once.
    QSet<uint32_t> byteCounts;
    QSet<int32_t> subGroups;
    bool displayAdd = false, serialTitle = false, millimetres = false, enumRule = false;
    bool normalSet = false;
    for (const TSettingItem &item : AllItems(scheme)) {
        byteCounts.insert(item.nParameterByte);
        if (item.iSubGroup > 0)
            subGroups.insert(item.iSubGroup);
        const bool serial = item.RuleType.compare("SERIAL", Qt::CaseInsensitive) == 0;
        enumRule |= item.RuleType == "ENUM";
        // DisplayAdd counts as on unless the rule says DisplayAdd=0, so a SERIAL rule that does
        // not mention it sets the flag too.
        displayAdd |= serial && !item.RuleString.contains("DisplayAdd=0");
        serialTitle |= serial && item.RuleString.contains("Title=");
        millimetres |= serial && item.RuleValues.RuleTitle.first().contains("mm )");
        normalSet |= item.Name == "NormalSet";
        // The title is looked up at a fixed place, the third item of the Advance page, not at the
        // place of the current item. Moving the three-byte item in the menu breaks this check.
        if (item.nParameterByte == 3)
            EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Advance, 2, item.ValueDefault),
                      "1, 2, 3, 4, 5, 6");
    }
    // These are exact sets: a new byte count or sub-group in the sample fails the test just as a
    // missing one does.
    EXPECT_EQ(byteCounts, (QSet<uint32_t>{1, 2, 3}));
    EXPECT_EQ(subGroups, (QSet<int32_t>{1, 2, 64}));
    EXPECT_TRUE(displayAdd && serialTitle && millimetres && enumRule && normalSet);

    // The invoice-type group item: values 3 and 4 open the invoice-type dialog.
    bool invoiceType = false;
    for (int32_t i = 0; i < scheme.GetItemLength(PageCode::Base); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::Base, i, item);
        if (item.iSubGroup != 64)
            continue;
        // Records that the loop met such an item at all; otherwise a menu without one would pass.
        invoiceType = true;
        EXPECT_EQ(item.RuleValues.RuleValue, (QVector<int32_t>{0, 1, 2, 3, 4}));
    }
    EXPECT_TRUE(invoiceType);
}

// The result is in page order, so a position in it is also the item's index on that page and can
// be passed to GetTitleFromValue.
QVector<TSettingItem> PageItems(const TSchemeOptions2 &scheme, uint8_t page)
{
    QVector<TSettingItem> items;
    for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
        TSettingItem item;
        scheme.GetItem(page, i, item);
        items.append(item);
    }
    return items;
}

// Both ends are included: Range(-10, 10) has 21 values. It is empty when first is greater than
// last.
QVector<int32_t> Range(int32_t first, int32_t last)
{
    QVector<int32_t> values;
    for (int32_t v = first; v <= last; ++v)
        values.append(v);
    return values;
}

// Sub-group 64 holds the settings the invoice-type dialog reads and writes
// with its own bytes: the same ids, set commands, value sizes and values, so
// that the group dialog and the invoice-type dialog change the same settings.
TEST(SampleSchemes, InvoiceTypeGroupUsesTheInvoiceDialogsBytes)
{
    TLanguageGuard english(plEN);
    struct TExpected
    {
        const char *Get;
        const char *Set;
        uint32_t Bytes;
        QVector<int32_t> Values;   // empty: not checked
    };
    // Rows are compared with the page by position, so they must stand in menu order. The order
    // inside a value list counts as well: copy mode has to begin with 7. Range(-19, 70) has 90
    // values, with -19 at list position 0 and 0 at position 19.
    const TExpected expected[] = {
        {"4B", "1B 1D 1E 04 13", 2, Range(-19, 70)},                // top of form, list position - 19
        {"0A", "1B 1D 1E 00 0B", 1, Range(0, 5)},                   // left margin, 1/10 inch
        {"0F", "1B 1D 1E 00 10", 1, {7, 0, 1, 2, 3, 4, 5, 6}},      // copy mode, Auto first
        {"4D", "1B 1D 1E 00 1A", 2, {}},                            // length, 1/60 inch
    };
    for (const TSample &sample : {kSamples[0], kSamples[2]}) {
        SCOPED_TRACE(qPrintable(sample.MenuFile));
        const TSchemeOptions2 scheme = Load(sample);
        const QVector<TSettingItem> items = PageItems(scheme, PageCode::SubGroup64);
        // Equal sizes are required before the loop, because i indexes both lists.
        ASSERT_EQ(items.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(qPrintable(items[i].Name));
            EXPECT_EQ(items[i].GetInstruction, expected[i].Get);
            EXPECT_EQ(items[i].SetInstruction, expected[i].Set);
            EXPECT_EQ(items[i].nParameterByte, expected[i].Bytes);
            if (!expected[i].Values.isEmpty())
                EXPECT_EQ(items[i].RuleValues.RuleValue, expected[i].Values);
        }
        // The group item: values 0-2 open the group dialog on sub-group 64,
        // 3 (card) and 4 (booklet) the invoice-type dialog, titled by the value.
        int groupItems = 0;
        for (const TSettingItem &item : PageItems(scheme, PageCode::Base)) {
            if (item.iSubGroup != 64)
                continue;
            ++groupItems;
            EXPECT_EQ(item.RuleValues.RuleValue, (QVector<int32_t>{0, 1, 2, 3, 4}));
            // mid(3) drops the titles of values 0 to 2 and leaves those of 3 and 4. The texts are
            // English, hence the guard above.
            EXPECT_EQ(item.RuleValues.RuleTitle.mid(3), (QVector<QString>{"Card", "Certificate booklet"}));
        }
        // Fails for a second group item as well as for none, in which case the checks in the loop
        // would never have run.
        EXPECT_EQ(groupItems, 1);
    }
}

// The group dialog uses the Note of a sub-group's first item as a format
// text with the chosen value's title as its one argument.
TEST(SampleSchemes, GroupDialogTextTakesTheChosenValue)
{
    // Matches a percent sign with whatever character follows it, so "%d", "%%" and even "% " are
    // caught and not just "%s".
    static const QRegularExpression conversion("%.");
    for (TProgramLanguage language : {plCN, plCHT, plEN, plJP}) {
        TLanguageGuard guard(language);
        for (const TSample &sample : kSamples) {
            const TSchemeOptions2 scheme = Load(sample);
            for (uint8_t page : {PageCode::SubGroup1, PageCode::SubGroup2, PageCode::SubGroup64}) {
                const QVector<TSettingItem> items = PageItems(scheme, page);
                // Not every sample fills each sub-group, and an empty one has no first item to
                // look at.
                if (items.isEmpty())
                    continue;
                SCOPED_TRACE(qPrintable(sample.MenuFile + " " + Locale::LanguageCode(language) + " " +
                                        QString::number(page)));
                QStringList conversions;
                for (auto it = conversion.globalMatch(items.first().Note); it.hasNext();)
                    conversions.append(it.next().captured());
                // Comparing the whole list demands exactly one "%s" and no other conversion, which
                // fits the single argument the dialog supplies.
                EXPECT_EQ(conversions, QStringList{"%s"}) << qPrintable(items.first().Note);
            }
        }
    }
}

// The free-form item: a complete command, the reply window in its first two
// rule titles, and no value of its own, so no current value is ever shown.
TEST(SampleSchemes, NormalSetCarriesACommandAndTheReplyWindow)
{
    TLanguageGuard english(plEN);
    // Covers the samples at positions 0, 2, 4 and 5; a NormalSet item in another sample is not
    // checked here.
    for (const TSample &sample : {kSamples[0], kSamples[2], kSamples[4], kSamples[5]}) {
        SCOPED_TRACE(qPrintable(sample.MenuFile));
        const TSchemeOptions2 scheme = Load(sample);
        const QVector<TSettingItem> items = PageItems(scheme, PageCode::Maintenance);
        const auto found = std::find_if(items.begin(), items.end(),
                                        [](const TSettingItem &item) { return item.Name == "NormalSet"; });
        ASSERT_NE(found, items.end());
        EXPECT_TRUE(found->SetInstruction.startsWith("1B 1D 1E "));
        // Together with the start checked above, this makes the command a full frame that carries
        // its own end mark, unlike the set commands of the invoice group, which stop before the
        // value.
        EXPECT_TRUE(found->SetInstruction.endsWith(" 1B 1D 1F"));
        ASSERT_GE(found->RuleValues.RuleTitle.size(), 2);
        bool firstIsNumber = false, countIsNumber = false;
        // The rule titles are used as numbers written as text here, so both have to convert
        // cleanly, and the second must be above zero.
        EXPECT_EQ(found->RuleValues.RuleTitle[0].toInt(&firstIsNumber), 6);
        EXPECT_GT(found->RuleValues.RuleTitle[1].toInt(&countIsNumber), 0);
        EXPECT_TRUE(firstIsNumber && countIsNumber);
        // PageItems keeps page order, so the distance from the start is the index that
        // GetTitleFromValue expects.
        const int32_t index = int32_t(found - items.begin());
        // -64 to 191 are all 256 results a one-byte answer can decode to. If one of them had a
        // title, the item would appear to have a current value.
        for (int32_t reported = -64; reported <= 191; ++reported)
            EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Maintenance, index, reported), "") << reported;
    }
}

// "Default" selects a value of the list (the item dialog's default button).
TEST(SampleSchemes, DefaultsAreValuesOfTheirRules)
{
    TLanguageGuard english(plEN);
    for (const TSample &sample : kSamples) {
        SCOPED_TRACE(qPrintable(sample.MenuFile));
        for (const TSettingItem &item : AllItems(Load(sample))) {
            // The value of a three-byte item is not one choice from the list, and NormalSet has no
            // value of its own, so the rule does not apply to either.
            if (item.nParameterByte == 3 || item.Name == "NormalSet")
                continue;
            EXPECT_TRUE(item.RuleValues.RuleValue.contains(item.ValueDefault))
                << qPrintable(item.Name) << " " << item.ValueDefault;
        }
    }
}

TEST(SampleSchemes, IJ700MaintenancePageHasEveryMaintenanceFunction)
{
    TLanguageGuard english(plEN);
    const TSchemeOptions2 scheme = Load(kSamples[1]);
    EXPECT_EQ(scheme.GlobalInfos().SettingCommand, "K1A1");
    EXPECT_EQ(scheme.GlobalInfos().PrinterType, "4");
    QStringList names;
    QStringList icons;
    for (int32_t i = 0; i < scheme.GetItemLength(PageCode::Maintenance); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::Maintenance, i, item);
        names.append(item.Name);
        icons.append(item.Icon);
        EXPECT_FALSE(item.Explain.isEmpty()) << qPrintable(item.Name);
        // Items the item dialog shows as a maintenance picture.
        static const QStringList guides = {"Ink_Clean", "Ink_Deepclean", "Ink_Bearing_Clean",
                                           "Ink_Holecheck", "Ink_Changehead", "Ink_Changebox"};
        // Items shown as a picture offer nothing to choose, so they must have a single rule value.
        if (guides.contains(item.Icon))
            EXPECT_EQ(item.nRuleValueCount, 1u) << qPrintable(item.Name);
        // 21 values are the alignment positions 0 to 20, for -10 to 10.
        if (item.Icon == "Ink_Adjust")
            EXPECT_EQ(item.nRuleValueCount, 21u);
    }
    EXPECT_LE(names.size(), 15);
    EXPECT_EQ(scheme.GlobalInfos().MenuVersion, 0);
    // These are item names, which may differ from the icon: the nozzle check is named
    // Ink_HolecheckK1A1 but uses the icon Ink_Holecheck. The order on the page is left open.
    for (const char *name : {"Ink_Clean", "Ink_Deepclean", "Ink_Bearing_Clean", "Ink_HolecheckK1A1",
                             "Ink_Changehead", "Ink_Changebox", "Ink_Adjust", "Ink_Inquiry",
                             "Ink_Dry", "Ink_Timer", "Ink_Lock", "Ink_Horizontal", "Ink_Horizontal2"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (const char *icon : {"Ink_Clean", "Ink_Deepclean", "Ink_Bearing_Clean", "Ink_Holecheck",
                             "Ink_Changehead", "Ink_Changebox", "Ink_Adjust", "Ink_Dry", "Ink_Timer",
                             "Ink_Horizontal"})
        EXPECT_TRUE(icons.contains(icon)) << icon;
    // Tied to the second item of the page, so reordering the menu must keep an "Ink" icon in that
    // place.
    EXPECT_TRUE(icons.at(1).startsWith("Ink"));   // the page is never read as values
}

// The other ink-jet samples carry the model paths of the function dialogs:
// K1B2 (plain positions, one-byte dry time, black only) and K3E1 (doubled
// alignment values, red ink with its own page count).
TEST(SampleSchemes, InkJetSamplesCoverTheFunctionDialogModels)
{
    TLanguageGuard english(plEN);
    // The number is a position in kSamples: 4 is IJ-520 and 5 is IJ-930.
    const struct { int sample; const char *model; const char *type; } cases[] = {
        {4, "K1B2", "2"},
        {5, "K3E1", "4"},
    };
    for (const auto &c : cases) {
        const TSchemeOptions2 scheme = Load(kSamples[c.sample]);
        SCOPED_TRACE(c.model);
        EXPECT_EQ(scheme.GlobalInfos().SettingCommand, c.model);
        EXPECT_EQ(scheme.GlobalInfos().PrinterType, c.type);
        QStringList names;
        for (const TSettingItem &item : PageItems(scheme, PageCode::Maintenance))
            names.append(item.Name);
        for (const char *name : {"Ink_Adjust", "Ink_Inquiry", "Ink_Dry", "Ink_Timer", "Ink_Lock",
                                 "Ink_Horizontal", "Ink_Horizontal2", "NormalSet"})
            EXPECT_TRUE(names.contains(name)) << name;
        TSettingItem second;
        scheme.GetItem(PageCode::Maintenance, 1, second);
        // The same condition on the second item as for IJ-700: its "Ink" icon keeps the page from
        // being read as values.
        EXPECT_TRUE(second.Icon.startsWith("Ink"));
    }
}

// Each maintenance item reaches its dialog or action: the main view picks by
// Icon "Ink_Adjust", then by Name, then by Icon "Ink_Horizontal"; the guide
// picks its action by Icon and its pictures and steps by Name.
TEST(SampleSchemes, IJ700MaintenanceItemsPairNamesWithIcons)
{
    TLanguageGuard english(plEN);
    const TSchemeOptions2 scheme = Load(kSamples[1]);
    const QVector<TSettingItem> items = PageItems(scheme, PageCode::Maintenance);
    // Ink_Horizontal and Ink_Horizontal2 share one icon, so these two can be told apart only by
    // name.
    struct
    {
        const char *Name;
        const char *Icon;   // nullptr: any icon but the ones picked by icon
    } pairs[] = {{"Ink_Clean", "Ink_Clean"},
                 {"Ink_Deepclean", "Ink_Deepclean"},
                 {"Ink_Bearing_Clean", "Ink_Bearing_Clean"},
                 {"Ink_HolecheckK1A1", "Ink_Holecheck"},
                 {"Ink_Changehead", "Ink_Changehead"},
                 {"Ink_Changebox", "Ink_Changebox"},
                 {"Ink_Adjust", "Ink_Adjust"},
                 {"Ink_Inquiry", nullptr},
                 {"Ink_Dry", "Ink_Dry"},
                 {"Ink_Timer", "Ink_Timer"},
                 {"Ink_Lock", nullptr},
                 {"Ink_Horizontal", "Ink_Horizontal"},
                 {"Ink_Horizontal2", "Ink_Horizontal"}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.Name);
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const TSettingItem &item) { return item.Name == pair.Name; });
        ASSERT_NE(found, items.end());
        // Ink_Inquiry and Ink_Lock may use other icons freely, but not these two. With Ink_Adjust,
        // for example, the main view would pick the alignment dialog before it looked at the name.
        if (pair.Icon)
            EXPECT_EQ(found->Icon, pair.Icon);
        else
            EXPECT_FALSE(QStringList({"Ink_Adjust", "Ink_Horizontal"}).contains(found->Icon));
    }
    // The alignment scale: positions 0-20 are the rule values -10 to 10 in
    // order, and the default (ValueDefault + 10) lies on the scale.
    const auto adjust = std::find_if(items.begin(), items.end(),
                                     [](const TSettingItem &item) { return item.Icon == "Ink_Adjust"; });
    ASSERT_NE(adjust, items.end());
    // The comparison includes the order, because a scale position is turned into a value by its
    // place in the list: position 0 is -10 and position 20 is 10.
    EXPECT_EQ(adjust->RuleValues.RuleValue, Range(-10, 10));
    // A default of 0 lies at position 10, the middle of the scale; defaults below -10 or above 10
    // would fall off it.
    EXPECT_TRUE(adjust->ValueDefault + 10 >= 0 && adjust->ValueDefault + 10 <= 20);
}

TEST(SampleSchemes, RV300KeepsItsItemsInTheMenu)
{
    // Reads the raw sections without the scheme classes, to show that the settings file itself
    // holds no numbered items.
    const TIniFile settings(Sample("RV-300_Settings.Dat"));
    EXPECT_EQ(settings.ReadSections(), (QStringList{"GlobalSettings", "BaseItemME"}));
    TLanguageGuard english(plEN);
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(Sample("RV-300_Settings.Dat"));
    EXPECT_EQ(scheme.GlobalInfos().MenuVersion, 1);
    // Loading the settings file as a menu gives an empty base page; the same scheme object then
    // gets its items from the real menu file. So the items can only come from RV-300_Menu.Dat.
    scheme.LoadPrinterMenu(Sample("RV-300_Settings.Dat"));
    EXPECT_EQ(scheme.GetItemLength(PageCode::Base), 0);
    scheme.LoadPrinterMenu(Sample("RV-300_Menu.Dat"));
    EXPECT_GE(scheme.GetItemLength(PageCode::Base), 8);
    EXPECT_GE(scheme.GetItemLength(PageCode::SubGroup64), 1);
}

// The .Dat files are generated from resources/schemes-src: UTF-16LE with a
// byte-order mark and CR LF, without the ';' comment lines.
TEST(SampleSchemes, DatFilesMatchTheirSources)
{
    // RV-218 is listed twice because it is shipped in two folders, and both copies must match the
    // one source.
    const QList<QPair<QString, QString>> files = {
        {"RV-218_Settings.ini", "resources/drivers/3/RV-218_Settings.Dat"},
        {"RV-218_Settings.ini", "resources/Scheme/RV-218_Settings.Dat"},
        {"IJ-700_Settings.ini", "resources/drivers/3/IJ-700_Settings.Dat"},
        {"IJ-820_Settings.ini", "resources/drivers/3/IJ-820_Settings.Dat"},
        {"IJ-520_Settings.ini", "resources/drivers/3/IJ-520_Settings.Dat"},
        {"IJ-930_Settings.ini", "resources/drivers/3/IJ-930_Settings.Dat"},
        {"RV-300_Settings.ini", "resources/drivers/3/RV-300_Settings.Dat"},
        {"RV-300_Menu.ini", "resources/drivers/3/RV-300_Menu.Dat"}};
    for (const auto &[source, dat] : files) {
        SCOPED_TRACE(qPrintable(dat));
        QFile sourceFile(testsupport::sourcePath("resources/schemes-src/" + source));
        QFile datFile(testsupport::sourcePath(dat));
        ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(datFile.open(QIODevice::ReadOnly));
        QStringList lines;
        // The source is split at LF alone. A source saved with CR LF would keep a CR on each line
        // and no longer match.
        for (const QString &line : QString::fromUtf8(sourceFile.readAll()).split('\n')) {
            // Comment lines are dropped everywhere, blank lines only before the first kept line.
            // "; note", "", "[A]", "", "x" becomes "[A]", "", "x".
            if (!line.trimmed().startsWith(';') && !(lines.isEmpty() && line.isEmpty()))
                lines.append(line);
        }
        // A final line break in the source leaves an empty last entry after the split. One such
        // entry is removed, since the comparison adds the closing CR LF itself.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        const QByteArray bytes = datFile.readAll();
        // Must hold before the next step, which skips two bytes without looking at them.
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        // The length is given in 16-bit units without the mark: a 10-byte file has (10 - 2) / 2 =
        // 4. The units are taken in the byte order of the machine, which matches UTF-16LE on a
        // little-endian one.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        EXPECT_EQ(text, lines.join("\r\n") + "\r\n") << "run scripts/gen-schemes";
    }
}

} // namespace
