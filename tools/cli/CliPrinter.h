// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the printer commands of printer-settings-cli do before they talk to
// a printer, as start-up does it for the program: the work files, the
// scheme and menu, the USB printer of the queue.

#include "base/SchemeTypes.h"

#include <QString>
#include <QTextStream>

#include <cstdint>

namespace CliPrinter {

// Boxes the scheme layer would show go to `err` instead.
void BoxesToErrorOutput(QTextStream &err);
// g_strPrinterName and the per-printer files in the work folder.
bool PrepareWorkFiles(const QString &printer, QTextStream &err);
// Why the spooler does not give `printer`: the CUPS server cannot be
// reached, or it has no such queue (one message each, for every command).
QString QueueMissingText(const QString &printer);
// The scheme file of the printer's model; false with a message that tells
// a queue CUPS does not know, a CUPS server that cannot be reached and a
// model without a scheme (naming the scheme folder and the known models).
bool FindSchemeFile(const QString &printer, QString &schemeFile, QTextStream &err);
// g_strSchemeFile: the scheme the queue's driver names, else the one of the
// model its printer reports; false with one plain message (FindSchemeFile's).
bool ChooseScheme(QTextStream &err);
// The printer's model against the loaded scheme's: false, with both models
// named, when they differ (nothing may be written then).
bool SchemeFitsPrinter(QTextStream &err);
// Scheme and menu of g_strPrinterName into g_SchemeOptions; the menu is
// downloaded when the scheme says the printer carries it and it is missing.
// False (with a message, nothing sent) when the scheme file is not there.
bool LoadScheme(QTextStream &err);
// The USB printer of the queue's port; -1 (with a message) when there is none.
int UsbPrinterOfQueue(QTextStream &err);
// Reads all values of the page from the queue's USB printer; false (with a
// message) when there is none or it does not answer.
bool ReadPage(uint8_t page, QTextStream &err);
// The first item of `page` whose Name or Icon is `text`.
enum class TMatchField { Name, Icon };
bool FindItem(uint8_t page, TMatchField field, const QString &text, TSettingItem &item);
// All of the above for one page of `printer`: boxes to `err`, work files,
// scheme, g_byPage, then the page read. A page without items is refused
// with "`pageName` has no items in this scheme".
bool LoadAndReadPage(const QString &printer, uint8_t page, const QString &pageName, QTextStream &err);

} // namespace CliPrinter
