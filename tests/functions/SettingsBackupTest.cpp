// SPDX-License-Identifier: Apache-2.0
// The backup document (round trip, refusal of damaged files) and the
// restore plan (matching by Name and GetInstruction, values allowed).

#include "functions/SettingsBackup.h"
#include "functions/SettingsRestore.h"

#include "base/SchemeTypes.h"
#include "platform/IniFile.h"
#include "scheme/SchemeOptions2.h"

#include <gtest/gtest.h>

namespace {

// Every case below leans on these values. LineSpacing fits the sample scheme, TopMargin carries a
// value its item does not list, and Lost is an item the scheme lacks. The damage cases also search
// the written JSON for pieces of it, such as the queue "Office" and the value 1, so a change here
// must be carried over there.
TSettingsBackup SampleBackup()
{
    TSettingsBackup backup;
    backup.Queue = QStringLiteral("Office");
    backup.PrinterName = QStringLiteral("Quillory RV-218");
    backup.SettingCommand = QStringLiteral("D2A1");
    backup.SchemeFile = QStringLiteral("/usr/share/printer-settings/drivers/3/RV-218_Settings.Dat");
    // The offset is 3600 seconds, so 06:30 here is 05:30 UTC. QDateTime compares instants: a
    // document that dropped the offset would read back as another time wherever the local zone is
    // not one hour ahead.
    backup.Taken = QDateTime(QDate(2026, 12, 15), QTime(6, 30), Qt::OffsetFromUTC, 3600);
    TBackupPage page;
    page.Page = PageCode::Base;
    // The second value is the lowest 32-bit integer, spelled as a subtraction because 2147483648
    // does not fit an int. The third item was not reported and has a null title, so the round trip
    // covers the flag's other state too.
    page.Items = {{0, "LineSpacing", "50", true, 1, "1/8 inch"},
                  {1, "TopMargin", "53", true, -2147483647 - 1, "low"},
                  {2, "Lost", "5E", false, 0, QString()}};
    backup.Pages = {page};
    return backup;
}

} // namespace

TEST(SettingsBackup, RoundTripKeepsEveryField)
{
    const TSettingsBackup backup = SampleBackup();
    TSettingsBackup read;
    QString error;
    ASSERT_TRUE(SettingsBackup::FromJson(SettingsBackup::ToJson(backup), read, error)) << qPrintable(error);
    EXPECT_EQ(read.Queue, backup.Queue);
    EXPECT_EQ(read.PrinterName, backup.PrinterName);
    EXPECT_EQ(read.SettingCommand, backup.SettingCommand);
    EXPECT_EQ(read.SchemeFile, backup.SchemeFile);
    EXPECT_EQ(read.Taken, backup.Taken);
    // The sizes are asserted, not just expected, because the lines below index into both lists and
    // must not run past a short one.
    ASSERT_EQ(read.Pages.size(), 1);
    ASSERT_EQ(read.Pages[0].Items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const TBackupItem &a = backup.Pages[0].Items[i];
        const TBackupItem &b = read.Pages[0].Items[i];
        EXPECT_EQ(b.Index, a.Index);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.GetInstruction, a.GetInstruction);
        EXPECT_EQ(b.Reported, a.Reported);
        EXPECT_EQ(b.Value, a.Value);
        EXPECT_EQ(b.Title, a.Title);
    }
}

TEST(SettingsBackup, DamagedDocumentsAreRefused)
{
    const QByteArray good = SettingsBackup::ToJson(SampleBackup());
    // QByteArray::replace changes its object in place, hence the copy of the good document for
    // each case. A pattern that is not found leaves the document whole, FromJson then accepts it
    // and the case fails, so a change in ToJson's spacing or member order shows up here.
    const auto replaced = [&good](const char *from, const char *to) {
        return QByteArray(good).replace(from, to);
    };
    // Each case damages one thing and names a fragment of the expected message, so a refusal for
    // another reason does not pass. The numbers are picked to look harmless once truncated: page
    // 300 would become 44 in a byte, and 4294967296, which is 2 to the power 32, would become 0 in
    // 32 bits. The newline in the "value" patterns ends the number and ties them to the last
    // member of an item.
    const struct
    {
        const char *what;
        QByteArray json;
        const char *message;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"cut", good.left(good.size() - 10), "not valid JSON"},
        {"an array", "[]", "no JSON object"},
        {"other tag", replaced("printer-settings-backup", "something-else"), "not a printer-settings backup"},
        {"newer version", replaced("\"version\": 1", "\"version\": 2"), "version 2 is not supported"},
        {"version text", replaced("\"version\": 1", "\"version\": \"1\""), "not supported"},
        {"page beyond a byte", replaced("\"page\": 100", "\"page\": 300"), "page code"},
        {"value beyond 32 bits", replaced("\"value\": 1\n", "\"value\": 4294967296\n"), "32-bit"},
        {"fractional value", replaced("\"value\": 1\n", "\"value\": 1.5\n"), "32-bit"},
        {"value as text", replaced("\"value\": 1\n", "\"value\": \"1\"\n"), "32-bit"},
        {"no name", replaced("\"Name\": \"LineSpacing\"", "\"Nom\": \"LineSpacing\""), "lacks"},
        {"no model", replaced("\"model\"", "\"modèle\""), "missing"},
        // A parser keeps the last of two equal names: the first value would vanish.
        {"a name twice", replaced("\"queue\": \"Office\"", "\"queue\": \"Office\", \"queue\": \"Other\""),
         "\"queue\" appears twice"},
        {"a name twice in an item", replaced("\"value\": 1\n", "\"value\": 1, \"value\": 0\n"),
         "\"value\" appears twice"},
        {"no items", "{\"format\": \"printer-settings-backup\", \"version\": 1, \"queue\": \"Q\", "
                     "\"model\": {\"PrinterName\": \"P\", \"SettingCommand\": \"S\"}, \"scheme\": \"f\", \"pages\": []}",
         "holds no items"},
    };
    for (const auto &c : cases) {
        TSettingsBackup read;
        // A marker in the output shows that a refused document leaves the caller's backup as it
        // was, with no half-read fields.
        read.Queue = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(SettingsBackup::FromJson(c.json, read, error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(error);
        EXPECT_EQ(read.Queue, QStringLiteral("untouched")) << c.what;
    }
}

namespace {

// A base page whose items share ids with the backup in another order, one
// flag item of three flags, and one item the backup does not know.
const char kScheme[] = "[GlobalSettings]\r\n"
                       "[BaseSection]\r\nItemCount=3\r\n"
                       "[BaseItem01]\r\nName=TopMargin\r\nGetInstruction=53\r\nSetInstruction=1B 1D 1E 03 53\r\n"
                       "RuleType=ENUM\r\nRule.EN=0=low,1=high\r\n"
                       "[BaseItem02]\r\nName=LineSpacing\r\nGetInstruction=50\r\nSetInstruction=1B 1D 1E 03 50\r\n"
                       "RuleType=ENUM\r\nRule.EN=0=1/6 inch,1=1/8 inch\r\n"
                       "[BaseItem03]\r\nName=Sensors\r\nGetInstruction=62\r\nSetInstruction=1B 1D 1E 03 62\r\n"
                       "ParameterCount=3\r\nRuleType=ENUM\r\nRule.EN=0=A,1=B,2=C\r\n";

} // namespace

TEST(SettingsRestore, PlanMatchesByNameAndGetInstruction)
{
    TSchemeOptions2 scheme;
    const TIniFile ini = TIniFile::FromBytes(QByteArray(kScheme));
    scheme.LoadDriverSettings(&ini);
    scheme.LoadSettings(&ini);
    // All three items get a known current value of 0, so LineSpacing's backup value 1 is a real
    // change.
    for (int i = 0; i < 3; ++i)
        scheme.SetItem_ValueCurrent(PageCode::Base, i, 0);

    // The last argument lets unknown items be skipped. The entries come in the backup's order,
    // while their Index is the position in the scheme, or -1 without a match.
    const QVector<TRestoreEntry> entries = SettingsRestore::Plan(scheme, SampleBackup(), true);
    ASSERT_EQ(entries.size(), 3);
    // LineSpacing is index 0 in the backup but 1 in the scheme.
    EXPECT_EQ(entries[0].Index, 1);
    EXPECT_TRUE(entries[0].Write);
    // TopMargin's backup value is not one of the item's values.
    EXPECT_EQ(entries[1].Index, 0);
    EXPECT_FALSE(entries[1].Write);
    EXPECT_EQ(entries[1].Status, TRestoreStatus::Failed);
    // "Lost" is not in the scheme: skipped when asked for (a forced
    // restore of another model), else the plan is refused.
    EXPECT_EQ(entries[2].Index, -1);
    EXPECT_EQ(entries[2].Status, TRestoreStatus::Skipped);
    // The skipped item does not rescue the plan: TopMargin's entry has failed, and that refuses
    // the whole restore.
    EXPECT_TRUE(SettingsRestore::Refused(entries));
    const QVector<TRestoreEntry> strict = SettingsRestore::Plan(scheme, SampleBackup(), false);
    EXPECT_EQ(strict[2].Status, TRestoreStatus::Failed);
    EXPECT_TRUE(strict[2].Reason.contains("unknown item"));

    // The same item twice: both entries refused, neither written.
    TSettingsBackup twice = SampleBackup();
    // Both values, 1 and 0, are allowed for LineSpacing on their own, so only the repetition can
    // make these entries fail.
    twice.Pages[0].Items = {{0, "LineSpacing", "50", true, 1, "1/8 inch"}, {0, "LineSpacing", "50", true, 0, "1/6 inch"}};
    for (const TRestoreEntry &entry : SettingsRestore::Plan(scheme, twice, false)) {
        EXPECT_EQ(entry.Status, TRestoreStatus::Failed);
        EXPECT_FALSE(entry.Write);
    }

    // Only LineSpacing is written; the failed and the skipped entry add nothing. Its
    // SetInstruction 1B 1D 1E 03 50 is followed by the value 1 as the byte 01, between one leading
    // and one closing command, and each of the three ends with 1B 1D 1F.
    EXPECT_EQ(SettingsRestore::PageStream(scheme, entries, PageCode::Base),
              QStringLiteral("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 03 50 01 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F"));
    // A page without entries gives an empty stream, without even the leading and closing commands.
    EXPECT_TRUE(SettingsRestore::PageStream(scheme, entries, PageCode::Advance).isEmpty());

    // Sensors has three flags, held from 0x800000 downwards, so the first and third together are
    // allowed while 0x100000 would be a fourth. In -1 the valid bits are set as well, but so are
    // all others, and it is refused.
    TSettingItem flags;
    scheme.GetItem(PageCode::Base, 2, flags);
    EXPECT_TRUE(SettingsRestore::ValueAllowed(flags, 0x800000 | 0x200000));
    EXPECT_FALSE(SettingsRestore::ValueAllowed(flags, 0x100000));
    EXPECT_FALSE(SettingsRestore::ValueAllowed(flags, -1));
}

// A range allows every value between its ends (a measured value lies
// between the steps), answered without walking its entries; the booklet
// height the invoice-type dialog measures is allowed beyond its range.
TEST(SettingsRestore, RangeAllowsTheValuesBetweenItsEnds)
{
    TSettingItem item;
    item.nParameterByte = 2;
    TSerialRuleRange range;
    range.Min = -10;
    range.Step = 3;
    // The last value is Min + Step * (Count - 1), here -10 + 3 * 10 = 20.
    range.Count = 11;   // -10 .. 20
    item.RuleValues = TTagItemRuleValues::Serial(range);
    // -7 lies on a step and -9 between two. -13 and 23 are one whole step outside the ends, and 21
    // is just one unit outside.
    const struct {
        int32_t value;
        bool allowed;
    } cases[] = {{-10, true}, {-7, true}, {20, true}, {-9, true}, {-13, false}, {23, false}, {21, false}};
    for (const auto &c : cases)
        EXPECT_EQ(SettingsRestore::ValueAllowed(item, c.value), c.allowed) << c.value;

    TSettingItem height;
    // This GetInstruction is what sets the item apart from the one above, whose range is strict.
    height.GetInstruction = QStringLiteral("4D");
    height.nParameterByte = 2;
    TSerialRuleRange units;
    units.Min = 60;
    units.Step = 6;
    units.Count = 141;   // 60 .. 900
    height.RuleValues = TTagItemRuleValues::Serial(units);
    // 359 lies inside 60 .. 900 but on no step (354, 360). The other two are beyond 900, and 32767
    // is the highest value still allowed.
    for (const int32_t measured : {359, 1000, 32767})
        EXPECT_TRUE(SettingsRestore::ValueAllowed(height, measured)) << measured;
    for (const int32_t beyond : {-1, 32768})
        EXPECT_FALSE(SettingsRestore::ValueAllowed(height, beyond)) << beyond;
}
