// The page of the main view: reading its values, the item slots, the page
// switch and the window size.

#include "ui/main/MainView2.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/IconLibrary.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/Waiting.h"
#include "ui/main/WindowFrame.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>

using namespace MainViewGeometry;

namespace {

void SetGlyph(QPushButton *button, const QPixmap &glyph)
{
    button->setIcon(QIcon(glyph));
    button->setIconSize(glyph.size());
    button->setFixedSize(glyph.width() + kButtonMargin, glyph.height() + kButtonMargin);
}

// The item's glyph, or the fallback with a trace when the program has none.
QPixmap ItemGlyph(const QString &icon)
{
    QPixmap glyph;
    if (IconLibrary::LoadGlyph(icon, glyph))
        return glyph;
    PS_TRACE("沒有找到圖標資源：%s，將使用默認圖標【100_Settings】代替！", qUtf8Printable(icon));
    IconLibrary::LoadGlyph(IconLibrary::FallbackIconName(), glyph);
    return glyph;
}

// Where the window's client area ends, in the coordinates of the group
// that holds the titles: the group is wider than the part that shows.
int VisibleRightEdge(const QWidget *title)
{
    const QWidget *group = title->parentWidget();
    return WindowFrame::ClientWidth(kOuterWidth) - group->mapTo(group->window(), QPoint(0, 0)).x();
}

// A long title would run under the button of the right column or the page
// switch (left column), or past the window's edge (right column): it is
// cut with an ellipsis before them, the whole title in its tooltip.
void FitTitleToColumn(QLabel *title, const QRect &button, const QString &text)
{
    title->setToolTip(QString());
    const int start = button.left() + button.width() + 10;
    const int end = button.left() == kLeftColumn ? qMin(kRightColumn, kSwitchGroupLeft)
                                                 : VisibleRightEdge(title);
    const int room = end - start - 4;
    if (title->width() <= room)
        return;
    title->setText(title->fontMetrics().elidedText(text, Qt::ElideRight, room));
    title->setToolTip(text);
    title->resize(room, title->height());
}

} // namespace

void TfrmMainView2::BuildPageButtons(bool bFirstShow)
{
    // The read pumps messages and the warning below is modal: the window
    // takes no input and stays alive until the page is built.
    TExchangeGuard guard(this);
    btnClose->setText(g_GlobalString.ParametersBtnReturn);
    QString portName;
    bool online = false;
    GetPrinterPort(g_strPrinterName, portName, online);
    TSettingItem second;
    g_SchemeOptions->GetItem(g_byPage, 1, second);
    const bool inkPage = IsInkIcon(second.Icon);
    const bool read = ReadPageValues(portName, online, inkPage);

    BuildSwitchButton();
    const int n = g_SchemeOptions->GetItemLength(g_byPage);
    for (int slot = 0; slot < kSlotCount; ++slot)
        BuildSlot(slot, n, read);
    ResizeForPage(n);

    if (bFirstShow && !g_SchemeOptions->GlobalInfos().AffirmReadDisable && !read
        && IsUSBPortName(portName) && !inkPage)
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.ReadTimeout,
                         MessageBox::Icon::Warning, MessageBox::Ok, this);
}

// Page read over USB, only for pages with values and printers that are on
// line on a USB port; the waiting dialog is up meanwhile.
bool TfrmMainView2::ReadPageValues(const QString &portName, bool online, bool inkPage)
{
    if (inkPage || !online || !IsUSBPortName(portName))
        return false;
    TfrmWaiting waiting(this);
    waiting.show();
    QCoreApplication::processEvents();
    const int usbIndex = FindUSBPrinterIndexByPort(portName);
    const bool read = g_SchemeOptions->GetPrinterValues_ForPage(usbIndex, g_byPage);
    if (read)
        PauseAfterRead();
    waiting.hide();
    return read;
}

void TfrmMainView2::BuildSwitchButton()
{
    uint8_t next = 0;
    TSettingItem entry;
    if (NextPage(g_byPage, next))
        g_SchemeOptions->GetIndexItem(next, entry);
    if (entry.Icon.isEmpty()) {
        HideSwitch();
        return;
    }
    QPixmap glyph;
    if (!IconLibrary::LoadGlyph(entry.Icon, glyph))
        IconLibrary::LoadGlyph(IconLibrary::FallbackIconName(), glyph);
    SetGlyph(btnMode, glyph);
    btnMode->setToolTip(entry.Note);
    lblMode->setText(entry.Title);
    lblMode->adjustSize();
    lblMode->move(btnMode->x() + btnMode->width() + 10,
                  btnMode->y() + (btnMode->height() - lblMode->height()) / 2);
}

// Once hidden the page switch stays hidden for the window's life.
void TfrmMainView2::HideSwitch()
{
    m_bSwitchHidden = true;
    btnMode->hide();
    lblMode->hide();
    grp2->hide();
}

void TfrmMainView2::BuildSlot(int slot, int itemCount, bool read)
{
    QPushButton *button = SlotButton(slot + 1);
    QLabel *title = SlotTitle(slot + 1);
    QLabel *value = SlotValue(slot + 1);
    if (slot >= itemCount) {
        button->hide();
        title->hide();
        value->hide();
        return;
    }
    TSettingItem item;
    g_SchemeOptions->GetItem(g_byPage, slot, item);
    QString caption;
    if (read && item.ValueCurrent != kNotReadMarker)
        caption = ValueCaption(g_SchemeOptions->GetTitleFromValue(g_byPage, slot, item.ValueCurrent),
                               g_GlobalString.CurrentValue);
    button->show();
    title->show();
    value->show();
    const QPixmap glyph = ItemGlyph(item.Icon);
    SetGlyph(button, glyph);
    title->setText(item.Title);
    button->setToolTip(item.Note);
    value->setText(IsInkIcon(item.Icon) ? QString() : caption);

    const TSlotPlace place = SlotPlace(slot, itemCount, g_byPage, glyph.size());
    if (place.MovesSwitchGroup)
        grp2->setGeometry(kSwitchGroupLeft, grp2->y(), grp1->width() - kSwitchGroupLeft - 8,
                          grp2->height());
    button->setGeometry(place.Button);
    title->adjustSize();
    FitTitleToColumn(title, place.Button, item.Title);
    title->setGeometry(TitlePlace(place.Button, title->size()));
    const int textHeight = value->text().isEmpty() ? 0 : value->heightForWidth(kValueWidth);
    value->setGeometry(ValuePlace(title->geometry(), textHeight));
}

void TfrmMainView2::ResizeForPage(int itemCount)
{
    const int pitch = SlotButton(3)->y() - SlotButton(1)->y();
    const int clientWidth = WindowFrame::ClientWidth(kOuterWidth);
    resize(clientWidth, WindowFrame::ClientHeight(PageOuterHeight(g_byPage, itemCount, pitch)));
    ApplyAnchors();
    // The page switch keeps its distance to the bottom: where it would
    // cover an item, the window grows by whole rows until it covers none.
    if (grp2->isHidden())
        return;
    QList<QRect> itemPlaces;
    for (int number = 1; number <= kSlotCount; ++number) {
        if (!SlotButton(number)->isHidden())
            itemPlaces.append(SlotButton(number)->geometry() | SlotTitle(number)->geometry()
                         | SlotValue(number)->geometry());
    }
    const int grow = SwitchClearance(grp2->geometry(), itemPlaces, pitch);
    if (grow > 0) {
        resize(clientWidth, height() + grow);
        ApplyAnchors();
    }
}
