// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/GroupItemDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/GroupItemCommand.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeOptions2.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/functions/GroupDialogParts.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/ScreenFit.h"
#include "ui/main/WindowFrame.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace GroupDialogParts;

namespace {

// Shows the items of one scheme page as up to kPanels lists, preselects the values read from the
// printer, and sends the selected rows as one command. SetParameters must choose the page before
// the dialog is shown. Each show then counts the items, sizes the window, fills the lists and
// reads the printer, in that order, since every step relies on the one before. Item data is
// fetched from g_SchemeOptions whenever it is needed; between steps the dialog keeps just the page
// in m_pm and the count in m_iItems.
constexpr int kDesignClientWidth = 695;
constexpr int kDesignClientHeight = 440;
constexpr int kTwoRowsHeight = 468;   // outer heights
constexpr int kOneRowHeight = 300;
constexpr int kPanelsPerRow = 4;
// A panel is 143 high, so the first row ends at 151 and the second at 310. Two tops and four lefts
// give places for eight panels, which kPanels must not exceed.
constexpr int kRowTops[] = {8, 167};
constexpr int kColumnLefts[] = {3, 174, 345, 519};
// Free width to the right of the last panel in use.
constexpr int kWidthBeyondPanels = 10;
// Buttons anchored to the right edge: distance of their left edge from it.
constexpr int kSetFromRight = kDesignClientWidth - 541;
// 695 - 622 = 73: a button 65 wide leaves 8 pixels to the right edge.
constexpr int kCancelFromRight = kDesignClientWidth - 622;

// The note of the page's first item with the caption in place of its "%s";
// other text, "%%" aside, stays as written (a note is scheme text, never a
// format the program trusts).
QString NoteText(const QString &note, const QString &caption)
{
    QString out;
    bool used = false;
    for (int i = 0; i < note.size(); ++i) {
        // With the caption "Speed", "%s: 50%% of %s" becomes "Speed: 50% of %s": the first "%s" is
        // replaced, "%%" shrinks to one sign, and the second "%s" is copied as written. A "%" at
        // the very end has no next character and is copied too.
        if (note.at(i) == QLatin1Char('%') && i + 1 < note.size()) {
            const QChar next = note.at(i + 1);
            if (next == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (next == QLatin1Char('s') && !used) {
                out += caption;
                used = true;
                ++i;
                continue;
            }
        }
        out += note.at(i);
    }
    return out;
}

} // namespace

TFormSetGroupItem::TFormSetGroupItem(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    CreateControls();
    FormCreate();
}

// The child widgets must all exist before PlaceControls runs, so that call comes last.
void TFormSetGroupItem::CreateControls()
{
    setObjectName(QStringLiteral("FormSetGroupItem"));
    DesktopLook::SetUpDialog(this);
    setFixedSize(kDesignClientWidth, kDesignClientHeight);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnSet = CreateButton(pnlBottom, "btnSet");
    btnSet->setText(QStringLiteral("设置"));
    btnCancel = CreateButton(pnlBottom, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));
    connect(btnSet, &QPushButton::clicked, this, &TFormSetGroupItem::btnSetClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormSetGroupItem::btnCancelClick);

    CreatePanels();
    pnl4 = new QFrame(this);
    pnl4->setObjectName(QStringLiteral("pnl4"));
    grp1 = CreateNoteBox(pnl4, lblInfo);
    PlaceControls();
}

void TFormSetGroupItem::CreatePanels()
{
    pnl3 = new QFrame(this);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    for (int i = 0; i < kPanels; ++i) {
        const QByteArray listName = "lst" + QByteArray::number(i + 1);
        pnlItem[i] = CreateItemPanel(pnl3, i + 1, listName.constData(), lblName[i], lst[i]);
        // Panels fill row by row: index 5 gives column 1 and row 1, so the panel goes to 174, 167.
        pnlItem[i]->move(kColumnLefts[i % kPanelsPerRow], kRowTops[i / kPanelsPerRow]);
        lblName[i]->setText(QStringLiteral("lblName%1").arg(i + 1));
    }
}

void TFormSetGroupItem::FormCreate()
{
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
}

// Client size plus the window frame, for callers that have to place the whole window.
QSize TFormSetGroupItem::OuterSize() const
{
    const QSize client = ScreenFit::ClientSize(this);
    return QSize(client.width() + WindowFrame::kWidth, WindowFrame::OuterHeight(client.height()));
}

// Call this before showing the dialog, and show it only on true. A sub group without a page is
// told here and leaves m_pm at its earlier value, though the caption has already changed.
bool TFormSetGroupItem::SetParameters(const QString &strCaption, int iSubGroup)
{
    setWindowTitle(strCaption);
    uint8_t page = 0;
    if (!GroupItems::SubGroupPage(iSubGroup, page)) {
        MessageBox::Show(g_GlobalString.ErrorTitle, GroupItems::SubGroupOutOfIndexText(iSubGroup),
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        return false;
    }
    m_pm = page;
    return true;
}

void TFormSetGroupItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. They must not read the printer again or discard the user's selections.
    if (!event->spontaneous())
        FormShow();
}

void TFormSetGroupItem::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A resize can arrive while the controls are still being created; pnl4 is among the last of
    // them and serves as the sign that they can be placed.
    if (pnl4)
        PlaceControls();
}

// Lays out from the bottom up: 36 pixels for the buttons, 77 for the note, the rest for the
// panels. At the design height of 440 the bar starts at 404 and the note at 327, just clear of the
// second panel row's end at 310.
void TFormSetGroupItem::PlaceControls()
{
    const QSize client = ScreenFit::ClientSize(this);
    const int w = client.width();
    const int h = client.height();
    pnlBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    btnSet->move(w - kSetFromRight, 2);
    btnCancel->move(w - kCancelFromRight, 2);
    pnl4->setGeometry(0, h - kBottomHeight - kNoteHeight, w, kNoteHeight);
    grp1->setGeometry(4, 0, w - 8, kNoteHeight - 4);
    PlaceNote(grp1, lblInfo);
    pnl3->setGeometry(0, 0, w, h - kBottomHeight - kNoteHeight);
}

void TFormSetGroupItem::FormShow()
{
    // Zero without a scheme, so a count above zero also proves that g_SchemeOptions may be used in
    // the steps below.
    m_iItems = g_SchemeOptions ? int(g_SchemeOptions->GetItemLength(m_pm)) : 0;
    SizeWindow();
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    // Set on every show, because a successful set changes this caption to ParametersBtnReturn and
    // the same dialog may be shown again.
    btnCancel->setText(g_GlobalString.ParametersBtnCancel);
    TSettingItem first;
    if (m_iItems > 0)
        g_SchemeOptions->GetItem(m_pm, 0, first);
    // The note uses the window title that SetParameters has set; without items it is empty.
    lblInfo->setText(NoteText(first.Note, windowTitle()));
    FillPanels();
    ReadGroupValues();
}

// Two rows of panels from five items on; as wide as the first row in use,
// with a margin after its last panel inside the window (the frame is not
// taken from that margin: it would cut the last panel).
void TFormSetGroupItem::SizeWindow()
{
    // Kept when the page has no items.
    int clientWidth = ScreenFit::ClientSize(this).width();
    if (m_iItems > 0) {
        // Two items give column 1 and a width of 174 + 170 + 10 = 354. From four items on it is
        // column 3 and 519 + 170 + 10 = 699.
        const int column = qMin(m_iItems, kPanelsPerRow) - 1;
        clientWidth = kColumnLefts[column] + kPanelWidth + kWidthBeyondPanels;
    }
    const int outerHeight = m_iItems > kPanelsPerRow ? kTwoRowsHeight : kOneRowHeight;
    ScreenFit::SetClientSize(this, QSize(clientWidth, WindowFrame::ClientHeight(outerHeight)));
    // Called directly as well, since setting a size the window already has brings no resize event.
    PlaceControls();
}

void TFormSetGroupItem::FillPanels()
{
    for (int i = 0; i < kPanels; ++i) {
        // Items beyond kPanels get no panel; the later loops stop at the same limit.
        const bool shown = i < m_iItems;
        pnlItem[i]->setVisible(shown);
        if (!shown)
            continue;
        TSettingItem item;
        g_SchemeOptions->GetItem(m_pm, i, item);
        // Cut inside the panel's frame, the whole title in the tooltip.
        const QString title = lblName[i]->fontMetrics().elidedText(item.Title, Qt::ElideRight,
                                                                  lblName[i]->width());
        lblName[i]->setText(title);
        lblName[i]->setToolTip(title == item.Title ? QString() : item.Title);
        lst[i]->setAccessibleName(item.Title);
        // Replaces the rows of the previous show, so a selection can be made only after this.
        lst[i]->SetRules(item.RuleValues);
    }
}

void TFormSetGroupItem::ReadGroupValues()
{
    bool read = false;
    {
        // The guard ends with this block, before the lists are touched.
        TExchangeGuard guard(this);
        read = FunctionDialog::RunWork(this, FunctionDialog::TExchangeKind::Read,
                                       [&] { return GroupItems::ReadGroupValues(g_strPrinterName, m_pm); });
    }
    // Without a read the lists stay filled but nothing is preselected from the printer, and no
    // message is shown here.
    if (!read)
        return;
    for (int i = 0; i < qMin(m_iItems, kPanels); ++i) {
        TSettingItem item;
        // Fetched again after the exchange, because the current values are taken from the scheme's
        // items and not from the return value.
        g_SchemeOptions->GetItem(m_pm, i, item);
        SelectRuleValue(lst[i], i, item.ValueCurrent);
    }
}

void TFormSetGroupItem::SelectRuleValue(TRuleTitleList *list, int itemIndex, int32_t value)
{
    // Cleared first, so a value that matches no row leaves the list without a selection instead of
    // keeping an old one.
    list->clearSelection();
    list->setCurrentRow(-1);
    TSettingItem item;
    g_SchemeOptions->GetItem(m_pm, itemIndex, item);
    const int position = GroupItems::PreselectedPosition(item, value);
    // The position comes from the item's rules and the count from the list, so both ends are
    // checked before the row is used.
    if (position >= 0 && position < list->count())
        list->setCurrentRow(position);
}

void TFormSetGroupItem::btnSetClick()
{
    if (!g_SchemeOptions)
        return;
    QVector<TSettingItem> items;
    QVector<int> positions;
    // Both vectors grow in step: entry i of each belongs to panel i.
    for (int i = 0; i < qMin(m_iItems, kPanels); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(m_pm, i, item);
        items.append(item);
        positions.append(lst[i]->selectedRow());
    }
    // Built before the exchange starts, because the selections come from widgets, which the worker
    // must not touch.
    const QString command = GroupItems::BuildGroupCommand(g_SchemeOptions->GlobalInfos(), items, positions);
    // Starts as Failed, so the user is told of a failure unless the work sets another outcome.
    GroupItems::TSendResult result = GroupItems::TSendResult::Failed;
    TReadiness refusal = TReadiness::Ready;
    {
        TExchangeGuard guard(this);
        // RunWork's own bool is ignored; `result` tells the outcomes apart, and `refusal` carries
        // the reason when the printer is not ready.
        FunctionDialog::RunWork(this, FunctionDialog::TExchangeKind::Work, [&] {
            TUSBStatusReader status;
            result = GroupItems::SendGroupCommand(g_strPrinterName, status, command, refusal);
            return result == GroupItems::TSendResult::Sent;
        });
    }
    switch (result) {
    case GroupItems::TSendResult::Sent:
        btnCancel->setText(g_GlobalString.ParametersBtnReturn);
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterSuccess,
                         MessageBox::Icon::Information, MessageBox::Ok, this);
        // Closes the dialog once the message is dismissed. In the other cases it stays open with
        // its selections, so the user can try again.
        accept();
        break;
    case GroupItems::TSendResult::NotReady:
        MessageBox::Show(g_GlobalString.HintTitle, ReadinessMessage(refusal),
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        break;
    case GroupItems::TSendResult::NotUsbPort:
    case GroupItems::TSendResult::Failed:
        // Nothing reached the printer: say so, never stay silent.
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterFail,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        break;
    }
}

void TFormSetGroupItem::btnCancelClick()
{
    reject();
}
