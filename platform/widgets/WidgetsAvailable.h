// SPDX-License-Identifier: Apache-2.0
#pragma once

// True when the process runs a QApplication, so that widgets may be made.
// The silent modes run on a plain QCoreApplication when nothing can be
// shown (no display, or Qt's offscreen platform); code they share with the
// windowed modes asks here before it makes a window.
bool WidgetsAvailable();
