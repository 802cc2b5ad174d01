// SPDX-License-Identifier: Apache-2.0
#pragma once

// Ends the event loop at the first paint of a window: the moment a user
// sees it. Used by bench/run's window start-up measurements.
namespace FirstPaint {

// Installs the watcher on the running application object. The first paint
// of any widget in a window of class `windowClass` (any window when null)
// counts: a window covered by its children gets no paint event of its own.
void QuitOnFirstPaint(const char *windowClass = nullptr);

} // namespace FirstPaint
