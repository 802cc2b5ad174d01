// SPDX-License-Identifier: Apache-2.0
#include "functions/LockTexts.h"

#include "base/GlobalString.h"

#include <QStringList>

namespace LockTexts {
namespace {

// One row per action code: the words in English, Japanese, simplified and
// traditional Chinese (the order of TProgramLanguage: CN, CHT, EN, JP).
struct TActionWords
{
    // Key that ActionWords compares character for character, case included, with the action code a
    // lock was taken under, so a change of spelling here must be made where the code is passed as
    // well.
    const char *Code;
    // Picked by int(g_GlobalString.Language), so the column order is part of the contract. The
    // texts are UTF-8 and go through fromUtf8.
    const char *Words[4];
};

// The words are inserted into the origin patterns of kSentences, which is why the English entries
// start in lower case with an article: "a head cleaning" and "%1 started from the command line"
// make one phrase. A code without a row is still reported, as Unknown.
const TActionWords kActions[] = {
    {"clean", {"打印头清洁", "列印頭清潔", "a head cleaning", "ヘッドクリーニング"}},
    {"deep-clean", {"强力清洁", "強力清潔", "a deep cleaning", "強力クリーニング"}},
    {"bearing-clean", {"轴承清洁", "軸承清潔", "a bearing cleaning", "ベアリングのクリーニング"}},
    {"head-change", {"打印头更换", "列印頭更換", "a head change", "ヘッド交換"}},
    {"ink-box-change", {"墨盒更换", "墨水匣更換", "an ink-box change", "インクボックス交換"}},
    {"nozzle-check", {"喷嘴检测", "噴嘴檢測", "a nozzle check", "ノズルチェック"}},
    {"change-cancel", {"取消更换", "取消更換", "the cancel of a change", "交換の取り消し"}},
    {"maintenance", {"维护操作", "維護操作", "a maintenance action", "メンテナンス"}},
    {"set", {"设置更改", "設定變更", "a settings change", "設定の変更"}},
    {"restore", {"设置恢复", "設定還原", "a restore of the settings", "設定の復元"}},
    {"dry-time", {"干燥时间设置", "乾燥時間設定", "a dry-time setting", "乾燥時間の設定"}},
    {"clock", {"时钟设置", "時鐘設定", "a clock setting", "時計の設定"}},
    {"counters", {"计数器操作", "計數器操作", "a counter change", "カウンターの変更"}},
    {"group", {"组设置", "群組設定", "a group setting", "グループ設定"}},
    {"alignment", {"位置校正", "位置校正", "an alignment", "位置調整"}},
    {"vertical", {"纵向调整", "縱向調整", "a vertical adjustment", "縦位置の調整"}},
    {"locks", {"锁定设置", "鎖定設定", "a lock setting", "ロックの設定"}},
    {"ink-levels", {"墨量查询", "墨水量查詢", "an ink-level query", "インク残量の確認"}},
    {"read", {"读取设置", "讀取設定", "a reading of the settings", "設定の読み取り"}},
};

// Patterns for QString::arg. Each translation has to keep its own placeholders, but may put them
// where its grammar wants them.
struct TSentences
{
    const char *Unknown;          // an action without words of its own
    const char *FromWindow;       // %1: the action
    const char *FromCommandLine;
    const char *FromCups;
    const char *FromElsewhere;
    // Appended straight after the origin phrase, so the English text brings its own leading space
    // and the others their full-width brackets.
    const char *Details;          // %1: user, %2: process id
    const char *Refusal;          // %1: the holder
    const char *Unusable;         // %1: what was wrong (English, technical)
};

// Indexed by TProgramLanguage.
const TSentences kSentences[4] = {
    {"其他操作", "在“打印机设置”窗口中开始的%1", "从命令行开始的%1", "由 CUPS 命令作业开始的%1",
     "由其他程序开始的%1", "（用户 %1，进程 %2）",
     "打印机正在使用中：%1。未发送任何内容。请在该操作结束后重试。",
     "无法使用打印机锁（%1）。未发送任何内容。"},
    {"其他操作", "在「印表機設定」視窗中開始的%1", "從命令列開始的%1", "由 CUPS 命令工作開始的%1",
     "由其他程式開始的%1", "（使用者 %1，處理程序 %2）",
     "印表機正在使用中：%1。未傳送任何內容。請在該操作結束後重試。",
     "無法使用印表機鎖定（%1）。未傳送任何內容。"},
    {"another action", "%1 started in the Printer Settings window", "%1 started from the command line",
     "%1 started by a CUPS command job", "%1 started by another program", " (user %1, process %2)",
     "The printer is in use: %1. Nothing was sent. Try again when it has ended.",
     "The printer lock cannot be used (%1). Nothing was sent."},
    {"別の操作", "「プリンター設定」ウィンドウで開始された%1", "コマンドラインから開始された%1",
     "CUPS のコマンドジョブで開始された%1", "別のプログラムで開始された%1", "（ユーザー %1、プロセス %2）",
     "プリンターは使用中です：%1。何も送信していません。終了してからもう一度お試しください。",
     "プリンターのロックを使用できません（%1）。何も送信していません。"},
};

// A language value outside 0 to 3 falls back to English instead of reading past the table. The
// reference points into static data, so callers may keep it.
const TSentences &Sentences()
{
    const int index = int(g_GlobalString.Language);
    return kSentences[index >= 0 && index < 4 ? index : int(plEN)];
}

// Linear search, first match wins. The language index gets the same range check as in Sentences,
// so the action and the sentence around it are in the same language.
QString ActionWords(const QString &code)
{
    const int index = int(g_GlobalString.Language);
    for (const TActionWords &row : kActions)
        if (code == QLatin1String(row.Code))
            return QString::fromUtf8(row.Words[index >= 0 && index < 4 ? index : int(plEN)]);
    return QString::fromUtf8(Sentences().Unknown);
}

} // namespace

QString ActionOfIcon(const QString &icon)
{
    struct TIconAction { const char *Icon; const char *Action; };
    static const TIconAction kIcons[] = {
        {"Ink_Clean", "clean"},           {"Ink_Deepclean", "deep-clean"},
        {"Ink_Bearing_Clean", "bearing-clean"}, {"Ink_Changehead", "head-change"},
        {"Ink_Changebox", "ink-box-change"},    {"Ink_Holecheck", "nozzle-check"},
    };
    // Case is ignored here, so "ink_clean" also gives "clean".
    for (const TIconAction &row : kIcons)
        if (icon.compare(QLatin1String(row.Icon), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.Action);
    // This fallback has a row of its own in kActions, so a refusal can still name it in the user's
    // language.
    return QStringLiteral("maintenance");
}

// Built from the inside out: the action words go into the pattern for the origin, then user and
// process are appended. Code "clean" from the command line, user alice, process 4711, gives "a
// head cleaning started from the command line (user alice, process 4711)".
QString Holder(const TLockHolder &holder)
{
    const TSentences &s = Sentences();
    // Starting value for TLockOrigin::Unknown and for an origin the switch does not list.
    const char *pattern = s.FromElsewhere;
    switch (holder.Origin) {
    case TLockOrigin::Window: pattern = s.FromWindow; break;
    case TLockOrigin::CommandLine: pattern = s.FromCommandLine; break;
    case TLockOrigin::CupsFilter: pattern = s.FromCups; break;
    case TLockOrigin::Unknown: break;
    }
    QString text = QString::fromUtf8(pattern).arg(ActionWords(holder.Action));
    // Both parts are needed, since the pattern has a place for each; with no user or a process id
    // of 0 or below the bracket is left out entirely.
    if (!holder.User.isEmpty() && holder.Pid > 0)
        text += QString::fromUtf8(s.Details).arg(holder.User).arg(holder.Pid);
    return text;
}

QString Refusal(const TLockHolder &holder)
{
    // Tested first, because a lock that could not be used has a problem to report and not a
    // holder. The problem text is inserted as it stands, untranslated.
    if (!holder.Problem.isEmpty())
        return QString::fromUtf8(Sentences().Unusable).arg(holder.Problem);
    return QString::fromUtf8(Sentences().Refusal).arg(Holder(holder));
}

} // namespace LockTexts
