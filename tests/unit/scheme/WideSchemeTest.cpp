// SPDX-License-Identifier: Apache-2.0
// Schemes at the limits: 255 items of 65,536-value SERIAL rules cost what
// their file holds, and a page of more than 255 items is refused, not read
// in part.

#include "scheme/SchemeOptions2.h"

#include "comm/Frames.h"
#include "platform/IniFile.h"

#include "SchemeTestSupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray WideScheme(int items, const char *rule)
{
    QByteArray text = "[BaseSection]\r\nItemCount=" + QByteArray::number(items) + "\r\n";
    for (int n = 1; n <= items; ++n) {
        text += "[BaseItem" + QByteArray::number(n).rightJustified(2, '0') + "]\r\n";
        text += "GetInstruction=" + QByteArray::number(n % 256, 16).rightJustified(2, '0').toUpper()
                + "\r\nParameterCount=2\r\nRuleType=SERIAL\r\nRule.EN=" + rule + "\r\n";
    }
    return text;
}

qsizetype RuleBytes(const TSchemeOptions2 &scheme)
{
    qsizetype bytes = 0;
    for (int32_t i = 0; i < scheme.GetItemLength(PageCode::Base); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::Base, i, item);
        bytes += item.RuleValues.HeldBytes();
    }
    return bytes;
}

TEST(WideScheme, SerialRulesOf65536ValuesCostTheirTextNotTheirRange)
{
    schemetest::TLanguageGuard english{plEN};
    const QByteArray text = WideScheme(255, R"(Min=0\rMax=65535\rStep=1\rDisplayAdd=0\rTitle= dots)");
    TSchemeOptions2 scheme;
    const TIniFile ini = TIniFile::FromBytes(text);
    scheme.LoadSettings(&ini);
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 255);
    // Expanded, the titles alone would be some 255 x 65,536 x 20 bytes.
    EXPECT_LT(RuleBytes(scheme), text.size());

    TSettingItem last;
    scheme.GetItem(PageCode::Base, 254, last);
    EXPECT_EQ(last.nRuleValueCount, 65536u);
    EXPECT_EQ(last.RuleValues.TitleAt(65535), "65535 dots");
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 254, 65535), "65535 dots");
    EXPECT_EQ(scheme.GetTitleFromValue(PageCode::Base, 254, 65536), "");
}

TEST(WideScheme, PageOfMoreThan255ItemsIsRefusedWithoutSending)
{
    schemetest::TLanguageGuard english{plEN};
    TSchemeOptions2 scheme;
    const TIniFile ini = TIniFile::FromBytes(WideScheme(256, R"(Min=0\rMax=3\rStep=1\rDisplayAdd=0)"));
    scheme.LoadSettings(&ini);
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 256);
    QString frame;
    EXPECT_FALSE(Frames::GetPageFrame(scheme.GlobalInfos(), ArrSettingItems(256), frame));
    EXPECT_FALSE(scheme.GetPrinterValues_ForPage(0, PageCode::Base));
    TSettingItem item;
    scheme.GetItem(PageCode::Base, 255, item);
    EXPECT_EQ(item.ValueCurrent, kNotReadMarker);
}

} // namespace

namespace {

// A few bytes that declare 65,535 items and describe two of them.
TEST(WideScheme, DeclaredItemsWithoutSectionsCostNothing)
{
    schemetest::TLanguageGuard english{plEN};
    TSchemeOptions2 scheme;
    const TIniFile ini = TIniFile::FromBytes("[BaseSection]\r\nItemCount=65535\r\n"
                                             "[BaseItem02]\r\nGetInstruction=51\r\nDefault=7\r\n"
                                             "[BaseItem65535]\r\nGetInstruction=52\r\n");
    scheme.LoadSettings(&ini);
    ASSERT_EQ(scheme.GetItemLength(PageCode::Base), 65535);

    TSettingItem described;
    scheme.GetItem(PageCode::Base, 1, described);
    EXPECT_EQ(described.GetInstruction, "51");
    EXPECT_EQ(described.ValueCurrent, 7);
    scheme.GetItem(PageCode::Base, 65534, described);
    EXPECT_EQ(described.GetInstruction, "52");

    // Every other item is the item of an empty section.
    TSettingItem empty;
    scheme.GetItem(PageCode::Base, 0, empty);
    EXPECT_TRUE(empty.GetInstruction.isEmpty());
    EXPECT_EQ(empty.nParameterByte, 1u);

    // A value set on one of them stays that item's own.
    scheme.SetItem_ValueCurrent(PageCode::Base, 40000, 3);
    TSettingItem changed;
    scheme.GetItem(PageCode::Base, 40000, changed);
    EXPECT_EQ(changed.ValueCurrent, 3);
    scheme.GetItem(PageCode::Base, 40001, empty);
    EXPECT_EQ(empty.ValueCurrent, 0);

    // A page read that is refused marks all of them not read.
    EXPECT_FALSE(scheme.GetPrinterValues_ForPage(0, PageCode::Base));
    for (int32_t index : {0, 1, 40000, 65534}) {
        TSettingItem item;
        scheme.GetItem(PageCode::Base, index, item);
        EXPECT_EQ(item.ValueCurrent, kNotReadMarker) << index;
    }
}

} // namespace
