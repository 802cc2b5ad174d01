// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/GroupDialogParts.h"

#include "ui/main/DesktopLook.h"
#include "ui/main/RuleTitleList.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace GroupDialogParts {

namespace {
// Builds the pieces of the group dialogs and runs such a dialog over the window that opened it.
// Both CreateItemPanel overloads share one template, so panels look the same whichever list class
// they hold. The created widgets belong to the parent passed in, and the label and list come back
// through reference parameters. ExecOver lends the dialog to the opener's window for the length of
// exec, using CentredOnScreen for its position, and then returns it to its former owner.
constexpr int kListRowHeight = 13;
constexpr int kNoteMargin = 8;
constexpr int kNoteTop = 18;
} // namespace

QPoint CentredOnScreen(QSize size, const QRect &over, const QWidget *onScreenOf)
{
    // Without a widget the primary screen is used; with no screen at all the area is just the
    // window's own size at 0, 0.
    const QScreen *screen = onScreenOf ? onScreenOf->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    const QRect centre = over.isValid() ? over : area;
    // For a 695 x 440 window on a 1920 x 1040 area at 0, 0 the centre is 959, 519, which gives 959
    // - 347 = 612 and 519 - 220 = 299.
    QPoint at = centre.center() - QPoint(size.width() / 2, size.height() / 2);
    // Keep the window on its screen, its top-left corner first.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
    // QRect's bottom() is top + height - 1, hence the + 1. The outer qMax wins for a window taller
    // than the screen, so its title bar stays reachable.
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
    return at;
}

namespace {

QFrame *CreatePanel(QWidget *parent, int number, QLabel *&label)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("pnlItem%1").arg(number));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->resize(kPanelWidth, kPanelHeight);
    label = new QLabel(panel);
    label->setObjectName(QStringLiteral("lblName%1").arg(number));
    label->setGeometry(7, 6, kPanelWidth - 14, 16);
    // Hidden until the dialog knows how many items it has to show.
    panel->hide();
    return panel;
}

void PlaceList(QListView *list, const char *listName)
{
    list->setObjectName(QString::fromLatin1(listName));
    list->setGeometry(7, 22, 154, 116);
    list->setUniformItemSizes(true);
    // The designed row height, or the font's where the system font is taller.
    const int rowHeight = qMax(kListRowHeight, list->fontMetrics().height());
    // The style sheet fixes the row height at 13 pixels or more; a taller font would otherwise be
    // cut.
    list->setStyleSheet(QStringLiteral("QListView::item { height: %1px; }").arg(rowHeight));
}

// TList needs a constructor taking the parent and must be a QListView, as PlaceList expects.
template<typename TList>
QFrame *PanelWithList(QWidget *parent, int number, const char *listName, QLabel *&label, TList *&list)
{
    QFrame *panel = CreatePanel(parent, number, label);
    list = new TList(panel);
    PlaceList(list, listName);
    label->setBuddy(list);
    return panel;
}

} // namespace

QFrame *CreateItemPanel(QWidget *parent, int number, const char *listName, QLabel *&label,
                        TRuleTitleList *&list)
{
    return PanelWithList(parent, number, listName, label, list);
}

QFrame *CreateItemPanel(QWidget *parent, int number, const char *listName, QLabel *&label,
                        QListWidget *&list)
{
    return PanelWithList(parent, number, listName, label, list);
}

QGroupBox *CreateNoteBox(QWidget *parent, QLabel *&lblInfo)
{
    auto *grp1 = new QGroupBox(parent);
    grp1->setObjectName(QStringLiteral("grp1"));
    QFont bold = parent->font();
    bold.setBold(true);
    grp1->setFont(bold);
    lblInfo = new QLabel(grp1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont plain = parent->font();
    // Set explicitly, because a child inherits the attributes its font leaves open and would turn
    // bold with the group box.
    plain.setBold(false);
    lblInfo->setFont(plain);
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return grp1;
}

void PlaceNote(QGroupBox *grp1, QLabel *lblInfo)
{
    // In a group box 687 x 73 the label gets 687 - 16 = 671 by 73 - 18 - 4 = 51; the top 18 pixels
    // are left to the caption.
    lblInfo->setGeometry(kNoteMargin, kNoteTop, grp1->width() - 2 * kNoteMargin,
                         grp1->height() - kNoteTop - kNoteMargin / 2);
}

QPushButton *CreateButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->resize(65, 30);
    return button;
}

int ExecOver(QDialog *dialog, QWidget *opener)
{
    // Guarded, because the owner may be destroyed while the dialog runs as another window's child;
    // the dialog then goes back to no parent.
    QPointer<QWidget> owner = dialog->parentWidget();
    QWidget *window = opener ? opener->window() : nullptr;
    // setParent without flags would turn the dialog into an embedded child widget, so its window
    // flags are kept and passed both ways.
    const Qt::WindowFlags flags = dialog->windowFlags();
    if (window && window != owner)
        dialog->setParent(window, flags);
    dialog->move(CentredOnScreen(dialog->size(), window ? window->frameGeometry() : QRect(), window));
    QPointer<QDialog> self = dialog;
    const int result = dialog->exec();
    // If the opener's window is destroyed during exec, the dialog dies with it as its child and
    // must not be touched again.
    if (!self)
        return QDialog::Rejected;
    if (window && window != owner)
        dialog->setParent(owner, flags);
    return result;
}

} // namespace GroupDialogParts
