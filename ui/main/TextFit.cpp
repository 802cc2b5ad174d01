// SPDX-License-Identifier: Apache-2.0
#include "ui/main/TextFit.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace TextFit {

// Wraps text with QTextLayout, one line per loop pass, until the text or the line limit runs out.
// With a limit of one line or no positive width, the layout is skipped and the text is elided
// directly.
QString Lines(const QString &text, const QFont &font, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    if (maxLines <= 1 || width <= 0)
        return metrics.elidedText(text, Qt::ElideRight, qMax(0, width));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Must precede textLength(), because the width decides how much text the line takes.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines.append(metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace TextFit
