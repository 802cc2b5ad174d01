// SPDX-License-Identifier: Apache-2.0
#pragma once

// How MessageBox::Show puts a box on the screen. The service itself needs
// Qt Core only; the program and the GUI tests install the Qt Widgets dialog
// (platform/widgets/MessageBoxDialog.h). Without a presenter (the
// command-line tool) a box is written to standard error and answered as if
// it had been closed.

#include "platform/MessageBox.h"

namespace MessageBox {

using Presenter = std::function<int(const Request &)>;

// Installs (or with an empty function removes) the presenter; the request
// it gets has valid buttons only.
void SetPresenter(Presenter presenter);

// The answer when a box is closed without a button (Escape, window close):
// Cancel, else No, else the first button the box offers.
int CloseAnswer(int buttons);

} // namespace MessageBox
