// SPDX-License-Identifier: Apache-2.0
#pragma once

// Without a display (a silent run started from a script or a service runs
// on a plain QCoreApplication; also Qt's offscreen platform) nobody can
// answer a message box: each box is written to the error output instead, as
// "printer-settings: CAPTION: TEXT", and takes its most cautious answer
// (Cancel, No, Abort, Ok, Ignore, Retry, Yes: the first the box offers).
// Does nothing on a real display.
void ReportMessageBoxesWithoutDisplay();
