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

} // namespace FunctionTexts
