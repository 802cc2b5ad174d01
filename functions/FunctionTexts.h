// SPDX-License-Identifier: Apache-2.0
#pragma once

// Texts of the printer functions that the message table has no key for,
// in the program's four languages (the language of g_GlobalString). The
// windows and printer-settings-cli show the same words.

#include <QString>

namespace FunctionTexts {

// A maintenance wait whose printer status could no longer be read.
QString StatusLost();
// The head serial rule, shown when an entry breaks it.
QString HeadSerialRule();
// A cleaning wait the user ended: the printer goes on by itself.
QString CleaningWaitStopped();
// A change wait the user ended: its cancel command was sent.
QString ChangeWaitStopped();
// The end of a bearing cleaning (the printer took the command).
QString BearingCleanStarted();
// The end of a nozzle check (the pattern went to the printer).
QString NozzleCheckPrinted();
// A maintenance wait that ended with the printer in another state than
// ready: the state named ("the black ink is out", "status 0x5C").
QString WaitEndedInState(unsigned char status);
// What the printer is doing when it reports `status` (1F, 2A, 2C, 2E) and
// no new action may start; empty for other states.
QString PrinterBusyWith(unsigned char status);

} // namespace FunctionTexts
