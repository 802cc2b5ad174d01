// SPDX-License-Identifier: Apache-2.0
#include "base/ProgramTexts.h"

#include "base/GlobalString.h"

#include <array>

namespace {

// Supplies the texts that are compiled into the program instead of being read from the message
// resource. A lookup finds the row by its identifier, then picks the column for the language, with
// English as the fallback. The one-argument form takes the language from g_GlobalString, so it
// answers in English until the message table has been loaded for another language.
// BoxButtonCaption joins both sources: some captions are fields of g_GlobalString, others are rows
// of this table.
struct TTexts
{
    // The lookup key. It is compared by value, so rows need not follow the order of the
    // enumeration.
    TProgramText Text;
    // Also the answer for a language that has no column of its own, so a new row must not leave it
    // out.
    const char *English;
    const char *Chinese;
    const char *TraditionalChinese;
    const char *Japanese;
};

// Columns follow the field order of TTexts. Adjacent literals without a comma between them form
// one text, as in AddNotAllowed; a comma dropped between two languages would still compile but
// shift the later columns. The markers %1 and %2 are numbered because word order differs: AddDone
// names the queue (%1) first in English, but the printer (%2) first in Japanese. A translation may
// move the markers but must keep their numbers and meaning.
const std::array<TTexts, 44> kTexts{{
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
    {TProgramText::ChooserHint, "Choose the printer whose settings you want to see or change:",
     "请选择要查看或更改设置的打印机：", "請選擇要檢視或變更設定的印表機：",
     "設定を表示・変更するプリンターを選んでください："},
    {TProgramText::ChooserPrinterColumn, "Printer", "打印机", "印表機", "プリンター"},
    {TProgramText::ChooserModelColumn, "Make and model", "厂商和型号", "廠商與型號", "メーカーと機種"},
    {TProgramText::ChooserStateColumn, "State", "状态", "狀態", "状態"},
    {TProgramText::ChooserInkColumn, "Ink", "墨水", "墨水", "インク"},
    {TProgramText::ChooserNoScheme, "no settings file for this model", "没有此型号的设置文件",
     "沒有此型號的設定檔", "この機種の設定ファイルがありません"},
    {TProgramText::ChooserNoQueues,
     "No printer is set up. Add the printer in the system's printer settings (CUPS) first.",
     "尚未设置任何打印机。请先在系统的打印机设置（CUPS）中添加打印机。",
     "尚未設定任何印表機。請先在系統的印表機設定（CUPS）中新增印表機。",
     "プリンターが登録されていません。先にシステムのプリンター設定（CUPS）でプリンターを追加してください。"},
    {TProgramText::ChooserOpen, "Open", "打开", "開啟", "開く"},
    {TProgramText::ChooserRefresh, "Refresh", "刷新", "重新整理", "更新"},
    {TProgramText::ChooserAdd, "Add printer", "添加打印机", "新增印表機", "プリンターを追加"},
    {TProgramText::ChooserAttached, "Attached, not set up yet", "已连接，尚未设置",
     "已連接，尚未設定", "接続済み、未設定"},
    {TProgramText::ChooserUsePpd, "maintenance from the desktop needs the PPD %1",
     "从桌面进行维护需要 PPD %1", "從桌面進行維護需要 PPD %1", "デスクトップからの保守には PPD %1 が必要です"},
    {TProgramText::ChooserSerial, "serial number %1", "序列号 %1", "序號 %1", "シリアル番号 %1"},
    {TProgramText::ChooserAttachedHint,
     "A printer shown as \u201cAttached, not set up yet\u201d has no queue in CUPS: choose it, then Add printer.",
     "显示为\u201c已连接，尚未设置\u201d的打印机在 CUPS 中还没有队列：选中它，然后点击\u201c添加打印机\u201d。",
     "顯示為「已連接，尚未設定」的印表機在 CUPS 中還沒有佇列：選取它，然後按「新增印表機」。",
     "「接続済み、未設定」と表示されたプリンターには CUPS のキューがありません。選んでから「プリンターを追加」を押してください。"},
    {TProgramText::QueueIdle, "Idle", "空闲", "閒置", "待機中"},
    {TProgramText::QueuePrinting, "Printing", "正在打印", "列印中", "印刷中"},
    {TProgramText::QueueStopped, "Stopped", "已停止", "已停止", "停止中"},
    {TProgramText::QueueNotAccepting, "not accepting jobs", "不接受作业", "不接受工作",
     "ジョブを受け付けていません"},
    {TProgramText::ReasonOffLine, "off line", "脱机", "離線", "オフライン"},
    {TProgramText::ReasonBusy, "busy", "忙碌", "忙碌", "使用中"},
    {TProgramText::ReasonInkLow, "ink low", "墨水不足", "墨水不足", "インク残量少"},
    {TProgramText::ReasonInkEmpty, "ink empty", "墨水已用完", "墨水已用盡", "インク切れ"},
    {TProgramText::InkBlack, "Black", "黑色", "黑色", "ブラック"},
    {TProgramText::InkRed, "Red", "红色", "紅色", "レッド"},
    {TProgramText::AddDone, "The queue %1 was set up for the %2.", "已为 %2 设置队列 %1。",
     "已為 %2 設定佇列 %1。", "%2 のキュー %1 を作成しました。"},
    {TProgramText::AddNotAllowed,
     "The %1 was not added: you may not set up printers on this computer (CUPS: %2). "
     "Ask an administrator to add it, or add it in the system's printer settings.",
     "未添加 %1：您无权在本计算机上设置打印机（CUPS：%2）。请让管理员添加，或在系统的打印机设置中添加。",
     "未新增 %1：您無權在本電腦上設定印表機（CUPS：%2）。請讓管理員新增，或在系統的印表機設定中新增。",
     "%1 は追加されませんでした：このコンピューターでプリンターを設定する権限がありません（CUPS：%2）。"
     "管理者に追加を依頼するか、システムのプリンター設定で追加してください。"},
    {TProgramText::AddRefused, "The %1 was not added: CUPS refused the new queue (%2).",
     "未添加 %1：CUPS 拒绝了新队列（%2）。", "未新增 %1：CUPS 拒絕了新佇列（%2）。",
     "%1 は追加されませんでした：CUPS が新しいキューを拒否しました（%2）。"},
    {TProgramText::AddUnreachable, "The %1 was not added: the print system (CUPS) does not answer (%2).",
     "未添加 %1：打印系统（CUPS）没有响应（%2）。", "未新增 %1：列印系統（CUPS）沒有回應（%2）。",
     "%1 は追加されませんでした：印刷システム（CUPS）が応答しません（%2）。"},
    {TProgramText::AddNoDriver,
     "The %1 was not added: CUPS lists no driver (PPD) for this model. Install the printer "
     "settings PPDs, then try again.",
     "未添加 %1：CUPS 中没有此型号的驱动程序（PPD）。请安装打印机设置的 PPD 后重试。",
     "未新增 %1：CUPS 中沒有此型號的驅動程式（PPD）。請安裝印表機設定的 PPD 後再試一次。",
     "%1 は追加されませんでした：CUPS にこの機種のドライバー（PPD）がありません。"
     "プリンター設定の PPD をインストールしてから、もう一度お試しください。"},
    {TProgramText::AddNotListed,
     "CUPS answered that the queue %1 for the %2 was added, but does not list it. Check the "
     "system's printer settings.",
     "CUPS 回复已为 %2 添加队列 %1，但列表中没有该队列。请检查系统的打印机设置。",
     "CUPS 回覆已為 %2 新增佇列 %1，但清單中沒有該佇列。請檢查系統的印表機設定。",
     "CUPS は %2 のキュー %1 を追加したと応答しましたが、一覧にありません。"
     "システムのプリンター設定を確認してください。"},
    {TProgramText::PortBusy, "the printer is in use by a print job (CUPS); try again when it has printed",
     "打印机正被打印作业（CUPS）占用；请在打印完成后重试",
     "印表機正被列印工作（CUPS）佔用；請在列印完成後重試",
     "プリンターは印刷ジョブ（CUPS）で使用中です。印刷が終わってからやり直してください"},
    {TProgramText::PortGone, "the printer was unplugged or switched off", "打印机已被拔出或关闭电源",
     "印表機已被拔除或關閉電源", "プリンターが取り外されたか、電源が切られました"},
}};

} // namespace

// Scans the table from the top and stops at the first row with the identifier, so a second row for
// the same text would never be reached. The string is decoded anew on each call; the table itself
// holds only pointers to UTF-8 literals.
QString ProgramText(TProgramText text, TProgramLanguage language)
{
    for (const TTexts &texts : kTexts) {
        if (texts.Text != text)
            continue;
        // There is no default label, so a compiler that checks enumerations can point out a
        // language added without a case. Such a language leaves the switch and gets the English
        // text, just as plEN does.
        switch (language) {
        case plCN: return QString::fromUtf8(texts.Chinese);
        case plCHT: return QString::fromUtf8(texts.TraditionalChinese);
        case plJP: return QString::fromUtf8(texts.Japanese);
        case plEN: break;
        }
        return QString::fromUtf8(texts.English);
    }
    // An identifier without a row gives a null string, which shows as empty text rather than
    // stopping the program.
    return QString();
}

QString ProgramText(TProgramText text)
{
    // The language is read at the time of the call. A text fetched earlier and kept does not
    // change when g_GlobalString is loaded again.
    return ProgramText(text, g_GlobalString.Language);
}

// GlobalString.cpp hands this function itself to the message boxes during static initialization,
// before the system's language has been chosen. It therefore looks its texts up on each call
// instead of returning captions prepared in advance.
QString BoxButtonCaption(MessageBox::Button button)
{
    switch (button) {
    // OK and Cancel share their wording with the fields of the message table, so changing those
    // messages in the resource changes the box buttons too.
    case MessageBox::Ok: return g_GlobalString.ParametersBtnOK;
    case MessageBox::Cancel: return g_GlobalString.ParametersBtnCancel;
    // Yes and No come from the rows above, so an entry in the message resource has no effect on
    // them; only the language chosen there matters.
    case MessageBox::Yes: return ProgramText(TProgramText::ButtonYes);
    case MessageBox::No: return ProgramText(TProgramText::ButtonNo);
    // A button kind without a case has no caption here and ends at the null string below.
    default: break;
    }
    return QString();
}
