// SPDX-License-Identifier: Apache-2.0
#include "functions/FunctionTexts.h"

#include "base/GlobalString.h"

namespace FunctionTexts {
namespace {

// Picks the wording for maintenance results and printer states in the language currently set in
// g_GlobalString. Two lookups are at work: the fixed messages are found by searching kTexts for
// the language, while the state words and sentences are indexed directly by the language's number.
// The language is read on every call, so a change shows in the next text. The tables hold UTF-8
// bytes, which each public function converts to QString.
struct TTexts
{
    TProgramLanguage Language;
    const char *StatusLost;
    const char *HeadSerialRule;
    const char *CleaningWaitStopped;
    const char *ChangeWaitStopped;
    const char *BearingCleanStarted;
    const char *NozzleCheckPrinted;
};

// Rows are matched by their Language field, so their order is free except that English must stay
// first as the fallback. The strings fill TTexts by position: two swapped lines would still
// compile and show the wrong message.
const TTexts kTexts[] = {
    {plEN,
     "The printer stopped answering during the wait (unplugged or switched off?). Whether it finished "
     "is not known; nothing was recorded.",
     "The head serial number takes 7 to 16 characters: letters A-Z and a-z, digits and the printable "
     "signs of plain ASCII, and not only blanks.",
     "Stopped. The printer finishes the cleaning by itself; it was not recorded.",
     "Stopped. The change was cancelled on the printer.",
     "The printer has started the bearing cleaning.",
     "The nozzle-check pattern has been sent to the printer. Check the printed lines."},
    {plJP,
     "待機中にプリンターが応答しなくなりました（ケーブルが外れたか電源が切れた可能性があります）。"
     "完了したかどうかは不明です。何も記録されていません。",
     "ヘッドのシリアル番号は 7～16 文字で、半角英字（A～Z、a～z）・半角数字・半角の記号だけが使えます。"
     "空白だけの番号は使えません。",
     "中止しました。クリーニングはプリンターが最後まで行いますが、記録されていません。",
     "中止しました。プリンターでの交換は取り消されました。",
     "プリンターがベアリングのクリーニングを開始しました。",
     "ノズルチェックのパターンをプリンターに送りました。印刷された線を確認してください。"},
    {plCN,
     "等待期间打印机停止了应答（可能已断开连接或关机）。无法确认操作是否完成，未作任何记录。",
     "打印头序列号须为 7 至 16 个字符，只能使用半角英文字母（A-Z、a-z）、数字和半角符号，且不能全为空格。",
     "已停止。打印机会自行完成清洁，但未记录此次清洁。",
     "已停止。已在打印机上取消更换。",
     "打印机已开始清洁轴承。",
     "喷嘴检测图样已发送到打印机，请检查打印出的线条。"},
    {plCHT,
     "等待期間印表機停止回應（可能已中斷連線或關機）。無法確認操作是否完成，未作任何記錄。",
     "列印頭序號須為 7 至 16 個字元，只能使用半形英文字母（A-Z、a-z）、數字和半形符號，且不能全為空格。",
     "已停止。印表機會自行完成清潔，但未記錄此次清潔。",
     "已停止。已在印表機上取消更換。",
     "印表機已開始清潔軸承。",
     "噴嘴檢測圖樣已傳送到印表機，請檢查列印出的線條。"},
};

const TTexts &Texts()
{
    for (const TTexts &texts : kTexts)
        if (texts.Language == g_GlobalString.Language)
            return texts;
    // A language without a row gets the English texts.
    return kTexts[0];
}

} // namespace

QString StatusLost()
{
    return QString::fromUtf8(Texts().StatusLost);
}

QString HeadSerialRule()
{
    return QString::fromUtf8(Texts().HeadSerialRule);
}

QString CleaningWaitStopped()
{
    return QString::fromUtf8(Texts().CleaningWaitStopped);
}

QString ChangeWaitStopped()
{
    return QString::fromUtf8(Texts().ChangeWaitStopped);
}

QString BearingCleanStarted()
{
    return QString::fromUtf8(Texts().BearingCleanStarted);
}

QString NozzleCheckPrinted()
{
    return QString::fromUtf8(Texts().NozzleCheckPrinted);
}

} // namespace FunctionTexts

namespace FunctionTexts {
namespace {

// The words of one printer state, by TProgramLanguage (CN, CHT, EN, JP).
struct TStateWords
{
    unsigned char Status;
    // Indexed by LanguageIndex, so the four entries must keep the order of the language numbers,
    // which differs from the row order of kTexts.
    const char *Words[4];
};

const TStateWords kStates[] = {
    {0x1A, {"黑色墨水已用完", "黑色墨水已用完", "the black ink is out", "黒インクがなくなりました"}},
    {0x4A, {"红色墨水已用完", "紅色墨水已用完", "the red ink is out", "赤インクがなくなりました"}},
    {0x39, {"未装入墨盒", "未裝入墨水匣", "no ink box is seated", "インクボックスが装着されていません"}},
    {0x2A, {"仍在清洁", "仍在清潔", "it is still cleaning", "まだクリーニング中です"}},
    {0x2C, {"仍在更换打印头", "仍在更換列印頭", "it is still changing the head", "まだヘッド交換中です"}},
    {0x2E, {"仍在更换墨盒", "仍在更換墨水匣", "it is still changing the ink box", "まだインクボックス交換中です"}},
};

struct TStateSentences
{
    const char *PaperOut;
    const char *Unknown;      // %1: the status byte, "0x5C"
    const char *WaitEnded;    // %1: the state
    // The order must match kBusy in PrinterBusyWith, which uses one index for both.
    const char *BusyWith[4];  // 1F, 2A, 2C, 2E
};

// One row per language number, in the same order as TStateWords::Words. Each Unknown and WaitEnded
// text needs its %1, or the inserted status or state would be lost.
const TStateSentences kStateSentences[4] = {
    {"缺纸", "未知状态 %1", "打印机未能完成：%1。未作任何记录。",
     {"打印机正在工作，请稍候。", "打印机正在清洁，请等待清洁结束。", "打印机正在更换打印头，请先完成或取消更换。",
      "打印机正在更换墨盒，请先完成或取消更换。"}},
    {"缺紙", "未知狀態 %1", "印表機未能完成：%1。未作任何記錄。",
     {"印表機正在工作，請稍候。", "印表機正在清潔，請等待清潔結束。", "印表機正在更換列印頭，請先完成或取消更換。",
      "印表機正在更換墨水匣，請先完成或取消更換。"}},
    {"the paper is out", "an unknown status %1", "The printer did not finish: %1. Nothing was recorded.",
     {"The printer is working; nothing was sent. Try again when it has finished.",
      "The printer is cleaning its head; nothing was sent. Try again when the cleaning has ended.",
      "The printer is in a head change; nothing was sent. Finish or cancel the change first.",
      "The printer is in an ink-box change; nothing was sent. Finish or cancel the change first."}},
    {"用紙がありません", "不明な状態 %1", "プリンターは完了しませんでした：%1。何も記録していません。",
     {"プリンターは動作中です。何も送信していません。終了してからもう一度お試しください。",
      "プリンターはヘッドクリーニング中です。何も送信していません。終了してからもう一度お試しください。",
      "プリンターはヘッド交換中です。何も送信していません。先に交換を完了するか取り消してください。",
      "プリンターはインクボックス交換中です。何も送信していません。先に交換を完了するか取り消してください。"}},
};

int LanguageIndex()
{
    const int index = int(g_GlobalString.Language);
    // The range check keeps an unexpected language value from indexing past the four-entry tables;
    // English stands in for it.
    return index >= 0 && index < 4 ? index : int(plEN);
}

QString StateWords(unsigned char status)
{
    // The table must be searched before the bit test below: 0x39, 0x2A, 0x2C and 0x2E also have
    // bit 0x20 set and would otherwise be reported as paper out.
    for (const TStateWords &row : kStates)
        if (row.Status == status)
            return QString::fromUtf8(row.Words[LanguageIndex()]);
    const TStateSentences &s = kStateSentences[LanguageIndex()];
    if (status & 0x20)
        return QString::fromUtf8(s.PaperOut);
    // The digits are padded to two and upper-cased, which also turns the prefix into "0X", so the
    // prefix is put back: 0x5C goes from "0x5c" over "0X5C" to "0x5C".
    return QString::fromUtf8(s.Unknown).arg(QStringLiteral("0x%1").arg(unsigned(status), 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x")));
}

} // namespace

QString WaitEndedInState(unsigned char status)
{
    // The state words land inside the sentence; 0x1A in English gives "The printer did not finish:
    // the black ink is out. Nothing was recorded."
    return QString::fromUtf8(kStateSentences[LanguageIndex()].WaitEnded).arg(StateWords(status));
}

QString PrinterBusyWith(unsigned char status)
{
    static const unsigned char kBusy[] = {0x1F, 0x2A, 0x2C, 0x2E};
    // Status 0x2C is found at index 2 and so picks the third sentence, the head change. A new busy
    // state needs an entry in kBusy, one in each BusyWith list, and a higher bound here.
    for (int i = 0; i < 4; ++i)
        if (kBusy[i] == status)
            return QString::fromUtf8(kStateSentences[LanguageIndex()].BusyWith[i]);
    return QString();
}

} // namespace FunctionTexts
