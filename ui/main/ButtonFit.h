// SPDX-License-Identifier: Apache-2.0
#pragma once

// Buttons as wide as their captions need in the user's language and font,
// never narrower than designed.

#include <QList>

class QPushButton;

namespace ButtonFit {

// The width the caption needs: its text and the style's margins around it.
int NeededWidth(const QPushButton *button);

// Widens `button` to NeededWidth; with `keepRight` it grows to the left.
void Fit(QPushButton *button, bool keepRight = false);

// The visible buttons of a row, left to right: each fitted, then moved
// right as far as needed to keep `gap` pixels after the one before it.
// Should the row then pass `rightEdge`, it is moved left as a whole (not
// past `gap` from the left edge).
void FitRow(const QList<QPushButton *> &row, int gap, int rightEdge);

} // namespace ButtonFit
