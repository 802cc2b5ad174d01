// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QStringList>

// Started without arguments on a display, the program first lets the user
// choose a printer. The chosen queue opens in the normal run mode (driver's
// scheme) on its base page, so that the page switch leads on to the
// maintenance and advanced pages (100 -> 99 -> 0).

// Shows the chooser. True with the arguments of the chosen queue; false
// when the user cancels or another main view already runs.
bool ChoosePrinter(QStringList &arguments);

// After the common start-up steps for the chosen queue: the base page is
// the first page shown (the run mode stays the normal mode 0).
void StartOnBasePage();
