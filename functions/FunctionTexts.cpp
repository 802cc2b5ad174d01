// SPDX-License-Identifier: Apache-2.0
#include "functions/FunctionTexts.h"

#include "base/GlobalString.h"

namespace FunctionTexts {
namespace {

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
