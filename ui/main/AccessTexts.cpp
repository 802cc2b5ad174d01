// SPDX-License-Identifier: Apache-2.0
#include "ui/main/AccessTexts.h"

#include "base/GlobalString.h"

namespace AccessTexts {
namespace {

// Simplified Chinese, Traditional Chinese, English, Japanese: the order of
// the program's language codes.
struct TText
{
    // Entries are filled by position, so the order of these fields has to match every list passed
    // to Pick.
    const char *CN;
    const char *CHT;
    const char *EN;
    const char *JP;
};

QString Pick(const TText &text)
{
    // The language is read on each call, so a change takes effect with the next text fetched.
    // English also serves any value that has no case here.
    switch (g_GlobalString.Language) {
    // The literals are decoded as UTF-8, so the source has to be compiled with that encoding.
    case plCN: return QString::fromUtf8(text.CN);
    case plCHT: return QString::fromUtf8(text.CHT);
    case plJP: return QString::fromUtf8(text.JP);
    case plEN: break;
    }
    return QString::fromUtf8(text.EN);
}

} // namespace

QString PortList()
{
    return Pick({"打印机端口", "印表機連接埠", "Printer port", "プリンターポート"});
}

QString PageSwitch()
{
    // The %1 stays in the returned text; the caller fills it with arg().
    return Pick({"切换到：%1", "切換到：%1", "Switch to: %1", "切り替え：%1"});
}

QString About()
{
    return Pick({"关于", "關於", "About", "バージョン情報"});
}

QString ProgramVersion()
{
    return Pick({"程序版本：%1", "程式版本：%1", "Program version: %1", "プログラムのバージョン：%1"});
}

QString Licence()
{
    return Pick({"许可证：Apache License 2.0", "授權條款：Apache License 2.0",
                 "Licence: Apache License 2.0", "ライセンス：Apache License 2.0"});
}

QString SchemeVersion()
{
    return Pick({"设置方案版本：%1", "設定方案版本：%1", "Scheme version: %1", "設定スキームのバージョン：%1"});
}

QString ItemList()
{
    return Pick({"设置项目", "設定項目", "Setting items", "設定項目"});
}

QString ValueList()
{
    return Pick({"可选值", "可選值", "Values", "設定値"});
}

} // namespace AccessTexts
