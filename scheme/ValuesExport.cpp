// SPDX-License-Identifier: Apache-2.0
#include "scheme/ValuesExport.h"

#include "platform/Codepage.h"
#include "platform/DateTimeValue.h"
#include "platform/WholeFile.h"
#include "base/SchemeTypes.h"


namespace ValuesExport {

// Turns item values into the bytes of the export file. BuildLines puts the section and time lines
// ahead of one ItemLine per item, EncodeLines makes bytes of that list, and WriteFile stores them.
// Time and locale come in as arguments, so the text doesn't depend on the clock.
QString DisplayTitle(const QString &title)
{
    const qsizetype at = title.indexOf(QLatin1String(" ("));
    // For "A4 (210 mm)" at is 2, so left(3) gives "A4 " with its blank.
    return at < 0 ? title : title.left(at + 1);
}

QString TimeText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat) + u' '
           + locale.toString(now.time(),
                             DateTimeValue::WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString ItemLine(int index, const TExportItem &item, const QString &currentValueText)
{
    QString line = QString::number(index) + QLatin1String(" = ");
    // A marked item still gets its line, so later indexes don't shift.
    if (item.ValueCurrent != kNotReadMarker)
        line += currentValueText + DisplayTitle(item.Title);
    return line;
}

QStringList BuildLines(const QString &timeText, const QVector<TExportItem> &items,
                       const QString &currentValueText)
{
    QStringList lines{QStringLiteral("[CurrentValues]"), QLatin1String("Time = ") + timeText};
    for (int i = 0; i < items.size(); ++i)
        lines.append(ItemLine(i, items.at(i), currentValueText));
    return lines;
}

QByteArray EncodeLines(const QStringList &lines)
{
    QByteArray contents;
    // The last line gets its CR LF too; an empty list gives empty contents.
    for (const QString &line : lines)
        contents += Codepage::EncodeAnsi(line) + "\r\n";
    return contents;
}

bool WriteFile(const QString &fileName, const QByteArray &contents)
{
    return WholeFile::Write(fileName, contents);
}

} // namespace ValuesExport
