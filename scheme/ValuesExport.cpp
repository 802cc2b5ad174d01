#include "scheme/ValuesExport.h"

#include "platform/Codepage.h"
#include "scheme/SchemeTypes.h"

#include <QSaveFile>

namespace ValuesExport {

namespace {

// The locale's long time format without its time-zone field: the export
// shows local wall-clock time the way the date-time values of the scheme
// files are written.
QString LongTimeFormatWithoutZone(const QLocale &locale)
{
    QString result;
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result.append(c);
    }
    return result.trimmed();
}

} // namespace

QString DisplayTitle(const QString &title)
{
    const qsizetype at = title.indexOf(QLatin1String(" ("));
    return at < 0 ? title : title.left(at + 1);
}

QString TimeText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat) + u' '
           + locale.toString(now.time(), LongTimeFormatWithoutZone(locale));
}

QString ItemLine(int index, const TExportItem &item, const QString &currentValueText)
{
    QString line = QString::number(index) + QLatin1String(" = ");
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
    for (const QString &line : lines)
        contents += Codepage::EncodeAnsi(line) + "\r\n";
    return contents;
}

bool WriteFile(const QString &fileName, const QByteArray &contents)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ValuesExport
