// SPDX-License-Identifier: Apache-2.0
// Linked into bench-main-view: the program itself (the same start-up
// sources as printer-settings) ending at the first paint of its window.
#include "bench/support/FirstPaint.h"

#include <QCoreApplication>

namespace {

void WatchForFirstPaint() { FirstPaint::QuitOnFirstPaint("TfrmMainView2"); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstPaint)
