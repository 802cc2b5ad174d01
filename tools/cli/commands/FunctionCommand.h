#pragma once

// What the shell commands of the function dialogs share: the printer and
// its scheme's global settings (model code, printer type, pauses), and the
// report of an exchange that did not go through.

#include "functions/FunctionExchange.h"

#include <QString>
#include <QTextStream>

namespace FunctionCommand {

// Takes the printer as the current one and loads its scheme's global
// settings (g_SchemeOptions). False, with a message, when the printer
// cannot be queried.
bool PreparePrinter(const QString &printer, QTextStream &err);

// The message of `status` on the error output; returns the exit code 1.
int Fail(TFunctionStatus status, QTextStream &err);

} // namespace FunctionCommand
