// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDateTime>
#include <QString>

// Date-time values as the system stores them: days since 30 December 1899,
// the fraction being the time of day (for days before that date the
// fraction still counts forward from midnight, so -1.25 is 29 December 1899
// 06:00).
namespace DateTimeValue {

double FromDateTime(const QDateTime &dateTime);
QDateTime ToDateTime(double value);

// A locale's time format without its time-zone field ("t", "tttt"): values
// in files and the values export carry no zone, only wall-clock time.
QString WithoutTimeZone(const QString &timeFormat);

// Parses text written in the user's locale: short date and long time, or
// short date and short time, or the date alone, or the time alone (day 0).
// False when nothing fits.
bool ParseLocaleText(const QString &text, double &value);

} // namespace DateTimeValue
