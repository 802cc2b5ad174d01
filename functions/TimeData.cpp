// SPDX-License-Identifier: Apache-2.0
#include "functions/TimeData.h"

#include "comm/DriverChannel.h"

#include <QLocale>

namespace TimeData {

namespace {
// Reads, takes apart and rebuilds the driver's last-cleaning record. Read() and Write() convert
// between the stored UTF-16 bytes and a QString, while Counter() and Stamp() pick out the two
// fields by fixed position. AfterClean() and AfterDeepClean() only build the next record from the
// old one; storing it takes a separate Write().
constexpr int kCapacity = 100;
constexpr int kStampLength = 19;
constexpr int kCounterIndex = 20;   // character 21, counted from 1
// Stamp (0 to 18), blank (19) and one counter digit (20): the smallest complete record.
constexpr int kShortestRecord = 21;

// The first character of a locale format that is neither a letter nor a
// blank: the separator the user sees between its fields.
QChar SeparatorOf(const QString &format, QChar fallback)
{
    for (const QChar c : format) {
        // Qt formats quote literal text with ', so a quote is no separator. "d.M.yy" gives '.'.
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}
} // namespace

QString InitialText()
{
    return QStringLiteral("2017/08/09 10:10:33 0");
}

bool Read(const QString &printerName, QString &text)
{
    QByteArray bytes;
    // On failure `text` keeps what the caller had in it.
    if (!GetDriverTimeData(printerName, bytes, kCapacity))
        return false;
    text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                              bytes.size() / 2);
    const int nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return true;
}

bool Write(const QString &printerName, const QString &text)
{
    const QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return SetDriverTimeData(printerName, bytes);
}

bool EnsureInitialised(const QString &printerName)
{
    QString text;
    if (Read(printerName, text) && text.size() >= kShortestRecord)
        return false;
    Write(printerName, InitialText());
    return true;
}

int Counter(const QString &text)
{
    int counter = 0;
    // The bound ends the loop before int can overflow: "1234567890" gives 123456789, which leaves
    // room for the + 1 or + 2 added later.
    for (int i = kCounterIndex; i < text.size() && text.at(i).isDigit() && counter < 100000000; ++i)
        counter = counter * 10 + text.at(i).digitValue();
    return counter;
}

QString Stamp(const QString &text)
{
    if (text.size() < kStampLength)
        return InitialText().left(kStampLength);
    return text.left(kStampLength);
}

QChar UserDateSeparator()
{
    return SeparatorOf(QLocale::system().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar UserTimeSeparator()
{
    return SeparatorOf(QLocale::system().timeFormat(QLocale::LongFormat), QLatin1Char(':'));
}

QString FormatStamp(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const QChar ds = UserDateSeparator();
    const QChar ts = UserTimeSeparator();
    // %2 and %6 stand twice, so one arg() fills both places. With '.' and ':' this gives
    // "2024.03.05 14:07:09"; the zero padding keeps the fields where Counter() and Stamp() expect
    // them.
    return QStringLiteral("%1%2%3%2%4 %5%6%7%6%8")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(ds)
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(ts)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString AfterClean(const QString &text)
{
    // A text too short for a stamp yields the initial stamp with counter 1.
    return Stamp(text) + QLatin1Char(' ') + QString::number(Counter(text) + 1);
}

QString AfterDeepClean(const QString &text, const QDateTime &cleanedAt)
{
    return FormatStamp(cleanedAt) + QLatin1Char(' ') + QString::number(Counter(text) + 2);
}

} // namespace TimeData
