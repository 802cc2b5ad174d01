// SPDX-License-Identifier: Apache-2.0
#include "base/ProgramTexts.h"

#include "base/GlobalString.h"

#include <array>

namespace {

struct TTexts
{
    TProgramText Text;
    const char *English;
    const char *Chinese;
    const char *TraditionalChinese;
    const char *Japanese;
};

const std::array<TTexts, 11> kTexts{{
    {TProgramText::LockCaption, "Screen and paper locks", "屏幕与纸仓锁", "螢幕與紙倉鎖",
     "画面と用紙トレイのロック"},
    {TProgramText::ScreenUnlock, "Unlock the screen", "屏幕锁解锁", "螢幕鎖解鎖", "画面ロックの解除"},
    {TProgramText::PaperUnlock, "Unlock the paper box", "纸仓锁解锁", "紙倉鎖解鎖", "用紙トレイのロック解除"},
    {TProgramText::PaperLock, "Lock the paper box", "纸仓锁上锁", "紙倉鎖上鎖", "用紙トレイのロック"},
    {TProgramText::HorizontalFine, "Horizontal fine", "水平微调", "水平微調", "水平微調整"},
    {TProgramText::VerticalFine, "Vertical fine", "垂直微调", "垂直微調", "垂直微調整"},
    {TProgramText::ClockNote,
     "Set the printer's internal clock to the local time of this computer, or read it again.",
     "将打印机内部时钟设置为本计算机的当前时间，或重新读取。",
     "將印表機內部時鐘設定為本電腦的目前時間，或重新讀取。",
     "プリンター内部時計をこのコンピューターの現在時刻に合わせるか、もう一度読み取ります。"},
    {TProgramText::MenuVersionUnknown, "Menus of version %1 are not supported by this program.",
     "当前版本【%1】的菜单没有实现！", "目前版本【%1】的選單沒有實作！",
     "バージョン【%1】のメニューには対応していません。"},
    {TProgramText::RedPagesNotCounted, "not counted by the printer", "打印机未计数", "印表機未計數",
     "プリンターは数えていません"},
    {TProgramText::ButtonYes, "Yes", "是", "是", "はい"},
    {TProgramText::ButtonNo, "No", "否", "否", "いいえ"},
}};

} // namespace

QString ProgramText(TProgramText text, TProgramLanguage language)
{
    for (const TTexts &texts : kTexts) {
        if (texts.Text != text)
            continue;
        switch (language) {
        case plCN: return QString::fromUtf8(texts.Chinese);
        case plCHT: return QString::fromUtf8(texts.TraditionalChinese);
        case plJP: return QString::fromUtf8(texts.Japanese);
        case plEN: break;
        }
        return QString::fromUtf8(texts.English);
    }
    return QString();
}

QString ProgramText(TProgramText text)
{
    return ProgramText(text, g_GlobalString.Language);
}

QString BoxButtonCaption(MessageBox::Button button)
{
    switch (button) {
    case MessageBox::Ok: return g_GlobalString.ParametersBtnOK;
    case MessageBox::Cancel: return g_GlobalString.ParametersBtnCancel;
    case MessageBox::Yes: return ProgramText(TProgramText::ButtonYes);
    case MessageBox::No: return ProgramText(TProgramText::ButtonNo);
    default: break;
    }
    return QString();
}
