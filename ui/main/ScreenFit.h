// SPDX-License-Identifier: Apache-2.0
#pragma once

// Keeps a top-level window fully on its screen. Each time the window is
// shown or its client size is set, it is moved inside the screen's
// available area; a window whose designed client area is larger than that
// area shows it in a scroll area, the window as large as the screen allows.
//
// A window under this keeping sizes itself through SetClientSize() and
// reads ClientSize(): its controls keep the designed coordinates of the
// client area whether or not it scrolls.

#include <QSize>

class QWidget;

namespace ScreenFit {

// Starts keeping `window` on its screen (once; later calls do nothing).
void Attach(QWidget *window);

// Sets the designed client size (fixed when `fixed`). Without Attach this
// is the window's own size.
void SetClientSize(QWidget *window, QSize size, bool fixed = true);

// The designed client size: the scrolled area when the window scrolls.
QSize ClientSize(const QWidget *window);

// The widget that holds the window's controls: the window itself until it
// scrolls, then the scrolled client.
QWidget *ClientWidget(QWidget *window);

// Moves and, where needed, wraps the window now (Attach does it on show).
void Fit(QWidget *window);

} // namespace ScreenFit
