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
