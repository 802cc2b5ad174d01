// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the commands that talk to a printer share, on top of CliPrinter: the
// queue opened in one step, the on-line check and the common options.

#include <QString>
#include <QTextStream>

#include <cstdint>

namespace CliQueue {

// Message boxes (rule notices of the scheme) go to `err` as
// "CAPTION: TEXT" instead of a window, for the rest of the run.
void ReportBoxesTo(QTextStream &err);

// The queue's work files, scheme and menu (downloaded when the scheme says
// the printer carries it and the work folder has none): g_strPrinterName,
// g_SchemeOptions and the file paths are set. False with a message.
bool Open(const QString &queue, QTextStream &err);

// The attached USB printer of the queue's port; -1 (with a message) when
// the queue is not an on-line USB printer.
int UsbPrinter(QTextStream &err);

// Empty when the queue's printer answers on its port (or its port has no
// status to ask: not USB); else why not, for the user.
QString AbsentPrinter(const QString &queue);

// The queue is known to the spooler and on line (not stopped).
bool OnLine(QTextStream &err);

} // namespace CliQueue
