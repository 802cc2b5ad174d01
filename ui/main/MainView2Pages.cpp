// SPDX-License-Identifier: Apache-2.0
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
#include "platform/widgets/QtWidgetsCompat.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/IconLibrary.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/AccessTexts.h"
#include "ui/main/ScreenFit.h"
#include "ui/main/TextFit.h"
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
    const QSize size = QtCompat::DeviceIndependentSize(glyph).toSize();
    button->setIcon(QIcon(glyph));
    button->setIconSize(size);
    button->setFixedSize(size.width() + kButtonMargin, size.height() + kButtonMargin);
}

// The item's glyph, or the fallback with a trace when the program has none.
QPixmap ItemGlyph(const QString &icon, const IconLibrary::TDrawing &drawing)
{
    QPixmap glyph;
    if (IconLibrary::LoadGlyph(icon, glyph, drawing))
        return glyph;
    PS_TRACE("沒有找到圖標資源：%s，將使用默認圖標【100_Settings】代替！", qUtf8Printable(icon));
    IconLibrary::LoadGlyph(IconLibrary::FallbackIconName(), glyph, drawing);
    return glyph;
}

// Inside the group's frame: the right end of the room for a title.
constexpr int kFrameInset = 8;
constexpr int kTitleLines = 2;

// A long title would run under the button of the right column or the page
// switch (left column), or over the group's frame (right column): it wraps
// to a second line, and what still does not fit is cut with an ellipsis,
// the whole title in its tooltip.
void FitTitleToColumn(QLabel *title, const QRect &button, const QString &text, int groupWidth)
{
    title->setToolTip(QString());
    title->setText(text);
    title->adjustSize();
    const int start = button.left() + button.width() + 10;
    const int end = button.left() == kLeftColumn ? qMin(kRightColumn, kSwitchGroupLeft)
                                                 : groupWidth - kFrameInset;
    const int room = end - start - 4;
    if (title->width() <= room)
        return;
    const QString shown = TextFit::Lines(text, title->font(), room, kTitleLines);
    title->setText(shown);
    if (shown.endsWith(QChar(0x2026)))
        title->setToolTip(text);
    title->adjustSize();
    title->resize(qMin(title->width(), room), title->height());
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
    KeepPageSizeAsMinimum();
    SetTabOrder();

    if (bFirstShow && !g_SchemeOptions->GlobalInfos().AffirmReadDisable && !read
        && IsUSBPortName(portName) && !inkPage)
        WarnReadTimeout();
}

// The warning concerns the main view: it appears over the window once the
// window is on the screen (at once when it already is).
void TfrmMainView2::WarnReadTimeout()
{
    if (!isVisible()) {
        m_bReadTimeoutPending = true;
        return;
    }
    m_bReadTimeoutPending = false;
    MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.ReadTimeout, MessageBox::Icon::Warning,
                     MessageBox::Ok, this);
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
    SetGlyph(btnMode, ItemGlyph(entry.Icon, IconLibrary::DrawingFor(btnMode)));
    btnMode->setToolTip(entry.Note);
    btnMode->setAccessibleName(AccessTexts::PageSwitch().arg(entry.Title));
    btnMode->setAccessibleDescription(entry.Note);
    lblMode->setBuddy(btnMode);
    // Inside the switch's frame: two lines, then cut.
    const int room = grp2->width() - (btnMode->x() + btnMode->width() + 10) - kFrameInset;
    lblMode->setText(TextFit::Lines(entry.Title, lblMode->font(), room, kTitleLines));
    lblMode->setToolTip(lblMode->text().endsWith(QChar(0x2026)) ? entry.Title : QString());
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
    const QPixmap glyph = ItemGlyph(item.Icon, IconLibrary::DrawingFor(button));
    SetGlyph(button, glyph);
    title->setText(item.Title);
    title->setBuddy(button);
    button->setToolTip(item.Note);
    value->setText(IsInkIcon(item.Icon) ? QString() : caption);
    // Read out for the icon-only button: its title, and the value (or,
    // where the item has none, what it does).
    button->setAccessibleName(item.Title);
    button->setAccessibleDescription(value->text().isEmpty() ? item.Note : value->text());

    const TSlotPlace place = SlotPlace(slot, itemCount, g_byPage, button->iconSize());
    if (place.MovesSwitchGroup)
        grp2->setGeometry(kSwitchGroupLeft, grp2->y(), grp1->width() - kSwitchGroupLeft - 8,
                          grp2->height());
    button->setGeometry(place.Button);
    title->adjustSize();
    // The group as wide as it will be once the window has the page's size.
    const int groupWidth =
        WindowFrame::ClientWidth(kOuterWidth) - (ScreenFit::ClientSize(this).width() - grp1->width());
    FitTitleToColumn(title, place.Button, item.Title, groupWidth);
    title->setGeometry(TitlePlace(place.Button, title->size()));
    const int textHeight = value->text().isEmpty() ? 0 : value->heightForWidth(kValueWidth);
    value->setGeometry(ValuePlace(title->geometry(), textHeight));
}

void TfrmMainView2::ResizeForPage(int itemCount)
{
    const int pitch = SlotButton(3)->y() - SlotButton(1)->y();
    const int clientWidth = WindowFrame::ClientWidth(kOuterWidth);
    setMinimumSize(0, 0);   // the last page's may be larger than this one
    ScreenFit::SetClientSize(
        this, QSize(clientWidth, WindowFrame::ClientHeight(PageOuterHeight(g_byPage, itemCount, pitch))),
        false);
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
        ScreenFit::SetClientSize(this, QSize(clientWidth, ScreenFit::ClientSize(this).height() + grow),
                                 false);
        ApplyAnchors();
    }
}

// Smaller than the page, the anchored controls would overlap and be cut:
// the page's size is the least the window can be resized to. A window
// that scrolls (a page taller than the screen) keeps no minimum.
void TfrmMainView2::KeepPageSizeAsMinimum()
{
    if (ScreenFit::ClientWidget(this) == this)
        setMinimumSize(size());
    else
        setMinimumSize(0, 0);
}
