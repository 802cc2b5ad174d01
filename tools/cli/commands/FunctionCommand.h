// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the shell commands of the function dialogs share: the printer and
// its scheme's global settings (model code, printer type, pauses), and the
// report of an exchange that did not go through.

#include "functions/FunctionExchange.h"

#include <QString>
#include <QTextStream>

namespace FunctionCommand {

// Takes the printer as the current one and loads its scheme and menu
// (g_SchemeOptions). False, with a message and nothing sent, when the
// printer cannot be queried, its scheme is missing, or the scheme has no
// maintenance item named `itemName` (the model has no such function).
bool PreparePrinter(const QString &printer, const QString &itemName, QTextStream &err);

// The message of `status` on the error output ("the read failed" for a
// failed read); returns the exit code 1.
int Fail(TFunctionStatus status, QTextStream &err);

// A set that did not go through: Failed (the channel did not carry it
// whole) may have reached the printer, exit code 3; the other statuses
// sent nothing, exit code 1. Both say why.
int WriteFailed(TFunctionStatus status, QTextStream &err);

// A set that went out but whose confirming read failed: said as such
// (SetPrinterTimeout), exit code 3: the value may be in place.
int Unconfirmed(TFunctionStatus readStatus, QTextStream &err);

} // namespace FunctionCommand
