// SPDX-License-Identifier: Apache-2.0
#pragma once

// The current-values export: the values of one page read from the printer
// and written with their display titles to the export file (the work
// folder + the printer name, no extension). The operation itself is
// TSchemeOptions2::CreatePrinterValuesIni_ForPage; this header holds the
// file format, kept apart so it can be checked with a fixed time and locale.
//
// Format: ANSI code page of the program's language, every line ended by
// CR LF, no byte-order mark:
//   [CurrentValues]
//   Time = <short date> <long time>
//   <index> = <CurrentValue text><display title>     (one line per item)
//   <index> =                                        (item the printer did not report)

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace ValuesExport {

// One item as the export sees it.
struct TExportItem
{
    int32_t ValueCurrent = 0;
    QString Title;   // GetTitleFromValue of ValueCurrent
};

// The title without its parenthesised millimetre figure: cut after the
// blank of the first " (", the blank stays.
QString DisplayTitle(const QString &title);

// "<short date> <long time>" in the locale's formats (time without zone).
QString TimeText(const QDateTime &now, const QLocale &locale);

// "%d = " + currentValueText + display title; "%d = " alone for the
// not-read marker.
QString ItemLine(int index, const TExportItem &item, const QString &currentValueText);

QStringList BuildLines(const QString &timeText, const QVector<TExportItem> &items,
                       const QString &currentValueText);

// The file contents: each line in the ANSI code page followed by CR LF.
QByteArray EncodeLines(const QStringList &lines);

// Writes the contents whole (temporary file in the same folder, then
// rename). False when the file cannot be written.
bool WriteFile(const QString &fileName, const QByteArray &contents);

} // namespace ValuesExport
