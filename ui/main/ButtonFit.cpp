// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ButtonFit.h"

#include <QPushButton>

namespace ButtonFit {

// Room on each side of the caption, frame and focus frame included.
constexpr int kTextMargin = 8;

int NeededWidth(const QPushButton *button)
{
    // The mnemonic marker is not drawn.
    QString drawn = button->text();
    drawn.remove(QLatin1Char('&'));
    // A caption 60 pixels wide needs 60 + 16 = 76.
    return button->fontMetrics().horizontalAdvance(drawn) + 2 * kTextMargin;
}

void Fit(QPushButton *button, bool keepRight)
{
    const int needed = NeededWidth(button);
    // Buttons are only ever widened, never narrowed.
    if (needed <= button->width())
        return;
    // right() is x + width - 1, hence the + 1 below: x 100, width 75 and a need of 90 move x to
    // 85, and the right edge stays at 174.
    const int right = button->geometry().right();
    button->resize(needed, button->height());
    if (keepRight)
        button->move(right - needed + 1, button->y());
}

void FitRow(const QList<QPushButton *> &row, int gap, int rightEdge)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : row) {
        // Unlike isVisible(), this also works before the parent is shown.
        if (button->isVisibleTo(button->parentWidget()))
            shown.append(button);
    }
    int previousRight = -1;
    for (QPushButton *button : shown) {
        Fit(button);
        if (previousRight >= 0 && button->x() < previousRight + gap)
            button->move(previousRight + gap, button->y());
        previousRight = button->x() + button->width();
    }
    if (shown.isEmpty() || previousRight <= rightEdge)
        return;
    // Moves the row left by its overrun, but keeps gap pixels before the first button: overrun 20
    // with x 16 and gap 8 shifts by 8.
    const int shift = qMin(previousRight - rightEdge, shown.first()->x() - gap);
    for (QPushButton *button : shown)
        button->move(button->x() - shift, button->y());
}

} // namespace ButtonFit
