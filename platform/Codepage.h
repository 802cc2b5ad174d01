// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Locale.h"

// The "ANSI code page" of the program's language, done with iconv:
// CN GBK, CHT BIG5, JP CP932, EN CP1252; PRINTER_SETTINGS_CODEPAGE overrides.
namespace Codepage {

// Selects the language whose code page is used (set once at start).
void SetLanguage(TProgramLanguage language);
QByteArray AnsiCodepageName();

QString DecodeAnsi(const QByteArray &bytes);
QByteArray EncodeAnsi(const QString &text);
// Like EncodeAnsi; false when some character has no byte form in the code
// page (it is written as '?').
bool TryEncodeAnsi(const QString &text, QByteArray &bytes);

// Text file contents: a UTF-16LE BOM means UTF-16, a UTF-8 BOM UTF-8,
// anything else the ANSI code page.
QString DecodeText(const QByteArray &bytes);

} // namespace Codepage
