// SPDX-License-Identifier: Apache-2.0
// Item access of the scheme model: copies only, out-of-range requests leave
// the caller's item alone, a new model is all zero.

#include "scheme/SchemeOptions2.h"

#include "SchemeTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Compares the items field by field, rule values included. A field added to TSettingItem has to be
// added here too, or the tests below will not notice when it differs.
bool SameItem(const TSettingItem &a, const TSettingItem &b)
{
    return a.TaskIndex == b.TaskIndex && a.Name == b.Name && a.GetInstruction == b.GetInstruction
        && a.SetInstruction == b.SetInstruction && a.Icon == b.Icon
        && a.nParameterByte == b.nParameterByte && a.RuleType == b.RuleType
        && a.RuleString == b.RuleString && a.Title == b.Title && a.Note == b.Note
        && a.Explain == b.Explain && a.ValueDefault == b.ValueDefault
        && a.ValueCurrent == b.ValueCurrent && a.nRuleValueCount == b.nRuleValueCount
        && a.RuleValues == b.RuleValues && a.iSubGroup == b.iSubGroup;
}

// An item with values no default item has. Every call builds an equal one, so comparing with a new
// Sentinel afterwards shows whether a call wrote to the item it was given.
TSettingItem Sentinel()
{
    TSettingItem item;
    item.Name = "caller's";
    item.Title = "untouched";
    item.nParameterByte = 9;
    item.ValueCurrent = 1234;
    item.RuleValues = TTagItemRuleValues::Enumerated({7}, {"seven"});
    return item;
}

class SchemeModel : public testing::Test
{
protected:
    // One file serves as both scheme and menu, since it holds the global settings as well as the
    // lists. Each test starts from a fresh load.
    void SetUp() override
    {
        m_scheme.LoadFromFile(testsupport::sourcePath("resources/drivers/3/RV-218_Settings.Dat"));
        m_scheme.LoadPrinterMenu(testsupport::sourcePath("resources/drivers/3/RV-218_Settings.Dat"));
    }

    // Members are created before SetUp runs, so English is already selected when the file is
    // loaded.
    schemetest::TLanguageGuard m_english{plEN};
    TSchemeOptions2 m_scheme;
};

TEST_F(SchemeModel, ItemsLeaveTheModelAsCopies)
{
    TSettingItem item;
    m_scheme.GetItem(PageCode::Base, 0, item);
    const QString loadedTitle = item.Title;
    ASSERT_FALSE(loadedTitle.isEmpty());
    // Changes a plain text, the rule arrays and a number, so that sharing of any of these with the
    // model would show.
    item.Title = "changed";
    item.RuleValues = TTagItemRuleValues::Enumerated({1}, {"changed"});
    item.ValueCurrent = 99;

    // A new item, so that nothing from the changed one can be mistaken for what the model returns.
    TSettingItem again;
    m_scheme.GetItem(PageCode::Base, 0, again);
    EXPECT_EQ(again.Title, loadedTitle);
    EXPECT_NE(again.RuleValues.RuleTitle[0], "changed");
    // The 99 set above did not reach the model, which still holds the value from loading.
    EXPECT_EQ(again.ValueCurrent, again.ValueDefault);

    TSettingItem entry;
    m_scheme.GetIndexItem(99, entry);
    entry.Icon = "changed";
    TSettingItem entryAgain;
    m_scheme.GetIndexItem(99, entryAgain);
    EXPECT_EQ(entryAgain.Icon, "99_MAINTENANCE");
}

TEST_F(SchemeModel, OutOfRangeRequestsLeaveTheCallersItemUnchanged)
{
    // Items are counted from 0, so the length itself is the first index out of range.
    const int32_t baseLength = m_scheme.GetItemLength(PageCode::Base);
    struct
    {
        // The cases cover both ends of the index, the smallest int32_t, pages without a list, and
        // a list of four items asked for its fifth.
        uint8_t Page;
        int32_t Index;
    } requests[] = {{PageCode::Base, -1},   {PageCode::Base, baseLength}, {2, 0},
                    {PageCode::Base, INT32_MIN}, {255, 0},             {PageCode::SubGroup64, 4}};
    for (const auto &r : requests) {
        SCOPED_TRACE(testing::Message() << int(r.Page) << "/" << r.Index);
        TSettingItem item = Sentinel();
        m_scheme.GetItem(r.Page, r.Index, item);
        EXPECT_TRUE(SameItem(item, Sentinel()));
    }
    TSettingItem entry = Sentinel();
    // 192 and 255 both lie outside the entries. The same item can be used twice because the first
    // check has shown it unchanged.
    m_scheme.GetIndexItem(192, entry);
    EXPECT_TRUE(SameItem(entry, Sentinel()));
    m_scheme.GetIndexItem(255, entry);
    EXPECT_TRUE(SameItem(entry, Sentinel()));
}

TEST_F(SchemeModel, PageCodesSelectTheirLists)
{
    const int32_t base = m_scheme.GetItemLength(PageCode::Base);
    EXPECT_EQ(base, 14);
    // BaseSingle, Base and BaseExport are three codes for one list.
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::BaseSingle), base);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::BaseExport), base);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::Advance), 12);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::Maintenance), 3);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::SubGroup1), 5);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::SubGroup2), 3);
    EXPECT_EQ(m_scheme.GetItemLength(PageCode::SubGroup64), 4);
    // Goes through every value a page code can have. The counter is an int because a uint8_t would
    // wrap from 255 to 0 and the loop would not end.
    for (int page = 0; page < 256; ++page) {
        static const QList<int> withList = {0, 1, 99, 100, 101, 128, 129, 191};
        if (!withList.contains(page))
            EXPECT_EQ(m_scheme.GetItemLength(uint8_t(page)), 0) << page;
    }
    TSettingItem viaOne;
    TSettingItem viaHundred;
    m_scheme.GetItem(PageCode::BaseSingle, 3, viaOne);
    m_scheme.GetItem(PageCode::Base, 3, viaHundred);
    // The fourth item is the same whether asked for through page 1 or page 100.
    EXPECT_TRUE(SameItem(viaOne, viaHundred));
}

TEST_F(SchemeModel, OnlyTheModelsOperationsChangeIt)
{
    // Written through one code and read back through another, which shows that the codes share the
    // list itself and not copies of it.
    m_scheme.SetItem_ValueCurrent(PageCode::BaseExport, 2, kNotReadMarker);
    TSettingItem item;
    m_scheme.GetItem(PageCode::Base, 2, item);
    EXPECT_EQ(item.ValueCurrent, kNotReadMarker);

    // Writes outside the lists are ignored: before the first item, one past the last of the 14,
    // and on a page without a list.
    m_scheme.SetItem_ValueCurrent(PageCode::Base, -1, 5);
    m_scheme.SetItem_ValueCurrent(PageCode::Base, 14, 5);
    m_scheme.SetItem_ValueCurrent(2, 0, 5);
    for (int32_t i = 0; i < m_scheme.GetItemLength(PageCode::Base); ++i) {
        m_scheme.GetItem(PageCode::Base, i, item);
        // Only item 2 may differ from its default. This shows that the ignored writes did not land
        // on a neighbouring item.
        EXPECT_EQ(item.ValueCurrent, i == 2 ? kNotReadMarker : item.ValueDefault);
    }

    EXPECT_FALSE(m_scheme.GlobalInfos().AffirmReadDisable);
    m_scheme.SetAffirmReadDisableStatus(true);
    EXPECT_TRUE(m_scheme.GlobalInfos().AffirmReadDisable);
    m_scheme.SetAffirmReadDisableStatus(false);
    EXPECT_FALSE(m_scheme.GlobalInfos().AffirmReadDisable);
}

TEST(SchemeModelNew, EveryFieldIsZero)
{
    // Nothing is loaded, so these are the values from construction. They differ from the defaults
    // a file gives, such as 3500 for TimeOutPage.
    const TSchemeOptions2 scheme;
    const TTagSections s = scheme.GlobalInfos();
    EXPECT_EQ(s.MenuVersion, 0);
    EXPECT_TRUE(s.PrinterName.isEmpty());
    EXPECT_TRUE(s.EnterInstruction.isEmpty());
    EXPECT_TRUE(s.ReturnPrefix.isEmpty());
    EXPECT_FALSE(s.ClearBeforeReadMenu);
    EXPECT_EQ(s.ReadOnLastFail, 0);
    EXPECT_EQ(s.TimeOutPage, 0);
    EXPECT_EQ(s.SleepBeforeRead, 0u);
    EXPECT_EQ(s.LenLock, 0);
    // Zero and not the current time, which is filled in only by loading a file.
    EXPECT_EQ(s.LastDeepcleantime, 0.0);
    EXPECT_TRUE(s.SettingCommand.isEmpty());
    for (uint8_t page : {0, 1, 99, 100, 101, 128, 129, 191})
        EXPECT_EQ(scheme.GetItemLength(page), 0);
    // Entries exist from the start. A request within the range therefore overwrites the Sentinel
    // with an empty item, while one outside it would leave the Sentinel alone.
    for (int entry = 0; entry < TSchemeOptions2::kIndexItemCount; ++entry) {
        TSettingItem item = Sentinel();
        scheme.GetIndexItem(uint8_t(entry), item);
        EXPECT_TRUE(SameItem(item, TSettingItem())) << entry;
    }
}

} // namespace
