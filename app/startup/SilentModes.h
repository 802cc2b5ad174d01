#pragma once

// Without a display (the offscreen platform that the silent run modes fall
// back to when started from a script or a service) nobody can answer a
// message box: each box is written to the error output instead, as
// "printer-settings: CAPTION: TEXT", and takes its most cautious answer
// (Cancel, No, Abort, Ok, Ignore, Retry, Yes: the first the box offers).
// Does nothing on a real display.
void ReportMessageBoxesWithoutDisplay();
