// SPDX-License-Identifier: Apache-2.0
#include "tools/cupsfilter/MarkerReport.h"

namespace MarkerReport {
namespace {

// Every list is built in the order of levels, so the nth entry of each marker attribute describes
// the same ink.
QString Joined(const QVector<TInkLevel> &levels, QString (*field)(const TInkLevel &))
{
    QStringList parts;
    for (const TInkLevel &level : levels)
        parts.append(field(level));
    return parts.join(QLatin1Char(','));
}

QString Reason(bool set, const char *reason)
{
    return QStringLiteral("STATE: %1%2").arg(set ? QLatin1Char('+') : QLatin1Char('-')).arg(QLatin1String(reason));
}

} // namespace

QStringList Lines(const QVector<TInkLevel> &levels)
{
    if (levels.isEmpty())
        return {};
    // An ink at 0 counts as empty, not as low. Levels of 0, 10 and 55 set both reasons; 0 and 55
    // set only the empty one.
    bool empty = false;
    bool low = false;
    for (const TInkLevel &level : levels) {
        empty = empty || level.Percent <= 0;
        low = low || (level.Percent > 0 && level.Percent <= kLowPercent);
    }
    const QString attributes =
        QStringLiteral("ATTR: marker-colors=%1 marker-levels=%2 marker-low-levels=%3 "
                       "marker-high-levels=%4 marker-names=%5 marker-types=%6")
            .arg(Joined(levels, [](const TInkLevel &l) { return l.Color; }),
                 Joined(levels, [](const TInkLevel &l) { return QString::number(qBound(0, l.Percent, 100)); }),
                 Joined(levels, [](const TInkLevel &) { return QString::number(kLowPercent); }),
                 Joined(levels, [](const TInkLevel &) { return QStringLiteral("100"); }),
                 Joined(levels, [](const TInkLevel &l) { return l.Name; }),
                 Joined(levels, [](const TInkLevel &) { return QStringLiteral("ink"); }));
    // Both STATE lines are sent each time, so a reason set by an earlier report is cleared with
    // "-" once the ink is replaced.
    return {attributes, Reason(low, "marker-supply-low-warning"), Reason(empty, "marker-supply-empty-error")};
}

} // namespace MarkerReport
