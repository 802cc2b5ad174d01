// SPDX-License-Identifier: Apache-2.0
#include "platform/DateTimeValue.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Drops each 't' from a Qt time format, where that letter stands for the time zone, and trims the
// blank it leaves. For example "h:mm:ss AP t" becomes "h:mm:ss AP".
QString WithoutZone(QString format)
{
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

TEST(DateTimeValue, DaysSinceEndOf1899)
{
    // Day zero is 30 December 1899 at midnight, so noon on 1 January 1900 is two whole days and a
    // half, 2.5.
    EXPECT_DOUBLE_EQ(DateTimeValue::FromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(DateTimeValue::FromDateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    // Before day zero the time of day adds to the magnitude: the day gives -1 and six hours give
    // 0.25, so the value is -1.25 and not -0.75.
    EXPECT_DOUBLE_EQ(DateTimeValue::FromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    const QDateTime moment(QDate(2017, 8, 9), QTime(10, 10, 33));
    EXPECT_EQ(DateTimeValue::ToDateTime(DateTimeValue::FromDateTime(moment)), moment);
    EXPECT_EQ(DateTimeValue::ToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_FALSE(DateTimeValue::ToDateTime(1e300).isValid());
}

TEST(DateTimeValue, IniReadsTheLocaleFormat)
{
    const QLocale locale = QLocale::system();
    const QDateTime moment(QDate(2017, 8, 9), QTime(10, 10, 33));
    const QString text = locale.toString(
        moment, locale.dateFormat(QLocale::ShortFormat) + " "
                    + WithoutZone(locale.timeFormat(QLocale::LongFormat)));
    const QString dateOnly = locale.toString(moment.date(), QLocale::ShortFormat);
    // The byte-order mark makes the reader decode the text as UTF-8. Without it, non-ASCII
    // characters in the locale's formats would be read in the ANSI code page.
    const TIniFile ini = TIniFile::FromBytes(
        ("[S]\nwhen=" + text + "\nday=" + dateOnly + "\nbad=yesterday\n").toUtf8().prepend("\xEF\xBB\xBF"));

    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "when", -1), DateTimeValue::FromDateTime(moment))
        << text.toStdString();
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "day", -1),
                     DateTimeValue::FromDateTime(QDateTime(moment.date(), QTime(0, 0))));
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "bad", -1), -1);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "missing", 7.5), 7.5);
}

} // namespace
