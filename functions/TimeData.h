// SPDX-License-Identifier: Apache-2.0
#pragma once

// The last-cleaning record the printer's driver keeps in the printer-data
// value "TimeData": UTF-16 text "yyyy/mm/dd hh:nn:ss N", a 19-character time
// stamp (with the user's date and time separators), a blank and a decimal
// counter of cleanings, stored without a terminating NUL.

#include <QDateTime>
#include <QString>

namespace TimeData {

// The value a printer without a record gets.
QString InitialText();   // "2017/08/09 10:10:33 0"

// Reads the text (at most 100 bytes; it runs up to its first NUL).
bool Read(const QString &printerName, QString &text);
// Stores the text as 2 bytes per character, no terminator.
bool Write(const QString &printerName, const QString &text);

// What the main view does when it is shown, and the command-line tool before
// an action: a record that cannot be read or is shorter than 21 characters
// is replaced by the initial value. True when a value was written.
bool EnsureInitialised(const QString &printerName);

// The counter: the decimal digits from character 21 on; 0 when there are
// none (a missing or non-digit character).
int Counter(const QString &text);

// The time stamp of a record: its first 19 characters, or the initial
// value's stamp when the text is too short to hold one.
QString Stamp(const QString &text);

// A time as a stamp "yyyy/mm/dd hh:nn:ss" with the user's separators.
QString FormatStamp(const QDateTime &time);
QChar UserDateSeparator();
QChar UserTimeSeparator();

// The record after a head cleaning: stamp kept, counter + 1.
QString AfterClean(const QString &text);
// After a deep cleaning: the time of the deep cleaning, counter + 2.
QString AfterDeepClean(const QString &text, const QDateTime &cleanedAt);

} // namespace TimeData
