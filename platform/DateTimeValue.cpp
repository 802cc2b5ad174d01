// SPDX-License-Identifier: Apache-2.0
#include "platform/DateTimeValue.h"

#include <QLocale>

#include <cmath>

namespace DateTimeValue {

namespace {

// Turns dates and times into day-count doubles and back, and reads such values from text in the
// system locale. FromParts does the encoding for both FromDateTime and the parser, and ToDateTime
// undoes it to the nearest millisecond. ParseLocaleText tries the fullest format first and stops
// at the first fit; two-digit years pass through WithCenturyWindow before they are encoded.
const double kMsecsPerDay = 86400000.0;
const QDate kEpoch(1899, 12, 30);

// Qt reads "yy" as 19yy; the system reads two-digit years within the 100
// years that end 50 years after today.
QDate WithCenturyWindow(const QDate &date, const QString &format)
{
    if (format.contains(QLatin1String("yyyy")) || !format.contains(QLatin1String("yy")))
        return date;
    const int pivot = QDate::currentDate().year() - 50;
    // With 2025 as the current year the pivot is 1975: "80" becomes 1980, while "30" first gives
    // 1930, lies below the pivot and moves to 2030.
    int year = pivot / 100 * 100 + date.year() % 100;
    if (year < pivot)
        year += 100;
    return QDate(year, date.month(), date.day());
}

double FromParts(const QDate &date, const QTime &time)
{
    const qint64 days = kEpoch.daysTo(date);
    const double fraction = time.msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the fraction is subtracted so that the whole part still names the day. 28
    // December 1899 18:00 is -2 and 0.75, giving -2.75; adding would give -1.25, which is a time
    // on the 29th.
    return days >= 0 ? days + fraction : days - fraction;
}

bool TryDateTime(const QLocale &locale, const QString &text, const QString &dateFormat,
                 const QString &timeFormat, double &value)
{
    const QString format = dateFormat + u' ' + timeFormat;
    const QDateTime parsed = locale.toDateTime(text, format);
    if (!parsed.isValid())
        return false;
    value = FromParts(WithCenturyWindow(parsed.date(), dateFormat), parsed.time());
    return true;
}

} // namespace

QString WithoutTimeZone(const QString &timeFormat)
{
    QString result;
    bool quoted = false;
    for (const QChar c : timeFormat) {
        // A "t" inside quotes is literal text and stays. A doubled quote flips the flag twice and
        // so leaves it as it was.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result.append(c);
    }
    // Removes the blank left beside the dropped field: "HH:mm:ss t" becomes "HH:mm:ss".
    return result.trimmed();
}

double FromDateTime(const QDateTime &dateTime)
{
    return FromParts(dateTime.date(), dateTime.time());
}

QDateTime ToDateTime(double value)
{
    // NaN, infinities and values more than three million days from the epoch give an invalid
    // QDateTime, which also keeps the integer cast below in range.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QDateTime();
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    const QDate date = kEpoch.addDays(static_cast<qint64>(days));
    // A fraction just under 1 can round up to 86400000, which is no valid time of day; it is held
    // at 23:59:59.999 and the date does not move on.
    const int msecs = qBound(0, static_cast<int>(std::llround(fraction * kMsecsPerDay)),
                             static_cast<int>(kMsecsPerDay) - 1);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

bool ParseLocaleText(const QString &input, double &value)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    const QLocale locale = QLocale::system();
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longTime = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const QString shortTime = WithoutTimeZone(locale.timeFormat(QLocale::ShortFormat));

    if (TryDateTime(locale, text, shortDate, longTime, value)
        || TryDateTime(locale, text, shortDate, shortTime, value))
        return true;
    const QDate date = locale.toDate(text, shortDate);
    if (date.isValid()) {
        value = FromParts(WithCenturyWindow(date, shortDate), QTime(0, 0));
        return true;
    }
    for (const QString &timeFormat : {longTime, shortTime}) {
        const QTime time = locale.toTime(text, timeFormat);
        if (time.isValid()) {
            // Without a date the value is the bare fraction, so 18:00 gives 0.75.
            value = time.msecsSinceStartOfDay() / kMsecsPerDay;
            return true;
        }
    }
    return false;
}

} // namespace DateTimeValue
