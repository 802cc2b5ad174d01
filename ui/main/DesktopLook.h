// SPDX-License-Identifier: Apache-2.0
#pragma once

// How the program's windows sit on a Linux desktop: the system's UI font at
// the designed point sizes (a Japanese face first for Japanese texts), a
// focus frame that can be seen, Enter on the focused button, and a
// mnemonic on every text button.

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace DesktopLook {

// The system's UI font (the platform theme's, through fontconfig) at the
// designed point size. In the Japanese program a Japanese face comes first
// when one is installed, so that kanji are not drawn with Chinese glyphs.
QFont UiFont(qreal pointSize, bool bold = false);

// The installed family that covers Japanese best ("Noto Sans CJK JP" and
// kin first), empty when none does.
QString JapaneseFamily();

// Once per process, after the QApplication and the message table: the
// application font for the program's language and the focus-frame style.
void InstallApplicationLook();

// Prepares a window made of fixed controls: every push button takes Enter
// when it has the focus (the dialog's default button when none has), and
// each time the window is shown its text buttons get mnemonics.
void PrepareWindow(QWidget *window);

// The whole look of a dialog of fixed controls, called first in its
// creation: the UI font at the designed size, PrepareWindow, and kept on
// its screen (ScreenFit).
void SetUpDialog(QWidget *window, qreal pointSize = 8);

// Colours taken from the palette of `widget`, readable on a light and a
// dark theme alike: figures (counts) in the link colour, warnings in red.
QColor FigureColour(const QWidget *widget);
QColor WarningColour(const QWidget *widget);

// Gives every text push button of the window a mnemonic not used by
// another one of it: a free letter of the text, or, for a text without
// Latin letters, a free letter of the button's name in parentheses
// ("設定(&S)"). Buttons that already have one keep it.
void AssignMnemonics(QWidget *window);

// Names for screen readers where the window gives none: a control tied to
// a label (setBuddy) is named by the label's text, another inside a titled
// group box by the title. Names set by the window itself are kept.
void NameControls(QWidget *window);

// The layout of a note box (a titled group box of fixed size holding a
// wrapping text, perhaps a link): margins and spacing kept small, so that
// the lines the designed box can hold are not lost to padding, also in
// the taller Japanese and Chinese faces.
QVBoxLayout *NoteLayout(QGroupBox *box);

// Keeps the whole text of a wrapping label of fixed room readable: when
// its text needs more lines than the label has room for, the label's font
// is made smaller in half-point steps (down to 6.5 points) until it fits;
// a text that still does not fit is shown whole as the label's tooltip.
// Follows later texts and sizes of the label.
void FitNote(QLabel *label);

// The text as read: the mnemonic marker and a "(&X)" suffix removed.
QString WithoutMnemonic(const QString &text);

} // namespace DesktopLook
