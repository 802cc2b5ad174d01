// SPDX-License-Identifier: Apache-2.0
#pragma once

// How the ink levels reach CUPS and the desktop's printer tools: one ATTR
// line with the marker attributes (colors, levels, names, types, low and
// high levels) and STATE lines that set or clear the supply reasons,
// marker-supply-low-warning at kLowPercent or less and
// marker-supply-empty-error at 0.

#include <QString>
#include <QStringList>
#include <QVector>

struct TInkLevel
{
    QString Name;    // "Black"
    QString Color;   // "#000000"
    int Percent = 0;
};

namespace MarkerReport {

constexpr int kLowPercent = 10;

// The lines for the filter's standard error; none for no levels.
QStringList Lines(const QVector<TInkLevel> &levels);

} // namespace MarkerReport
