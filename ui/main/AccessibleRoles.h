// SPDX-License-Identifier: Apache-2.0
#pragma once

// What screen readers (AT-SPI) are told about the program's controls where
// Qt's own accessible interfaces tell them something else:
// - a top-level plain QWidget is a window (Qt calls it a client area, which
//   AT-SPI reads as a filler, so no window is found to be active);
// - a plain QFrame inside a window is a panel (Qt calls it a border, which
//   AT-SPI reads as a frame, the role of windows: a screen reader takes it
//   for the window and drops the focus events of everything in it);
// - a combo box (not editable) with a name set by the program keeps that
//   name (on Linux Qt names it by its current text) and tells its text as
//   its value;
// - a link label is a link named by its address;
// - a slider given a shown value tells that text ("0.5 s"), not its step.

#include <QString>

#include <functional>

class QSlider;

namespace AccessibleRoles {

// Once per process, after the QApplication.
void Install();

// The text the screen shows for each position of `slider`; its accessible
// value and description follow it.
void SetShownValue(QSlider *slider, std::function<QString(int value)> shown);

} // namespace AccessibleRoles
