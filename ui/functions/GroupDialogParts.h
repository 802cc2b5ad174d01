// SPDX-License-Identifier: Apache-2.0
#pragma once

// Pieces the two group dialogs share: an item panel (a label over a list of
// value titles), the bold note box, and showing a dialog modally over the
// window that opened it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QWidget;
class TRuleTitleList;

namespace GroupDialogParts {

constexpr int kPanelWidth = 170;
constexpr int kPanelHeight = 143;
constexpr int kBottomHeight = 36;
constexpr int kNoteHeight = 77;

// Panel "pnlItem<n>" 170 x 143 holding "lblName<n>" at 7, 6 and the list
// "<listName>" 154 x 116 at 7, 22 with rows 13 high; hidden. A list of a
// scheme item's value titles is a TRuleTitleList (a rule may hold 65,536
// values); a list the dialog fills itself with a few rows is a list widget.
QFrame *CreateItemPanel(QWidget *parent, int number, const char *listName, QLabel *&label,
                        TRuleTitleList *&list);
QFrame *CreateItemPanel(QWidget *parent, int number, const char *listName, QLabel *&label,
                        QListWidget *&list);
// Group box "grp1" with a bold caption holding the word-wrapped "lblInfo".
QGroupBox *CreateNoteBox(QWidget *parent, QLabel *&lblInfo);
// Keeps the note label inside its group box.
void PlaceNote(QGroupBox *grp1, QLabel *lblInfo);
// A 65 x 30 bottom-bar button.
QPushButton *CreateButton(QWidget *parent, const char *name);

// Top-left corner of a window of `size` centred on `over` (the whole screen
// when `over` is empty), moved as little as needed to lie on the screen of
// `onScreenOf`.
QPoint CentredOnScreen(QSize size, const QRect &over, const QWidget *onScreenOf);

// Shows the dialog modally, centred on and stacked over `opener` (the
// dialog is a child of that window while it is shown, and goes back to its
// owner afterwards). Returns the dialog's result.
int ExecOver(QDialog *dialog, QWidget *opener);

} // namespace GroupDialogParts
