// SPDX-License-Identifier: Apache-2.0
#include "ui/main/SetItemRules.h"

#include "functions/ChangeGuide.h"

#include <QStringList>

namespace SetItemRules {

// Stateless rules for the item dialog: a title count selects a layout and height, list rows become
// a mask and back, and a typed address becomes a URL. MaskFromRows and RowsFromMask share one bit
// order, so a change to one must be mirrored in the other.
TShowMode ShowModeForTitleCount(int titleCount)
{
    if (titleCount == 2 || titleCount == 3)
        return smRadio;
    if (titleCount == 1)
        return smPicture;
    return smList;
}

int RadioHeight(int titleCount)
{
    return titleCount * 21 + 200;
}

int ListHeight(int titleCount, bool maskItem)
{
    if (maskItem)
        return 320;
    return titleCount > 10 ? 330 : 260;
}

int32_t MaskFromRows(const QList<int> &rows)
{
    uint32_t mask = 0;
    for (int row : rows) {
        // Rows outside 0 to 23 are skipped, as their shift count would be out of range; rows 0 and
        // 2 give 0xA00000.
        if (row >= 0 && row < kMaskBits)
            mask |= 1u << (kMaskBits - 1 - row);
    }
    return int32_t(mask);
}

QList<int> RowsFromMask(int32_t mask, int rowCount)
{
    QList<int> rows;
    // Walking from the top bit down returns the rows in ascending order.
    for (int bit = kMaskBits - 1; bit >= 0; --bit) {
        const int row = kMaskBits - 1 - bit;
        if ((uint32_t(mask) >> bit & 1u) && row < rowCount)
            rows.append(row);
    }
    return rows;
}

QString ShortName(const QString &name)
{
    return name.mid(4);
}

bool IsChangeGuide(const QString &shortName)
{
    return ChangeGuide::HasStepLayout(shortName);
}

bool WebUrl(const QString &address, QUrl &url)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    if (!text.contains(QStringLiteral("://"))) {
        // A bare address must at least look like a host name.
        if (!text.contains(QLatin1Char('.')))
            return false;
        text.prepend(QStringLiteral("http://"));
    }
    const QUrl parsed(text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Written only on success, so the caller's url keeps its old value when false is returned.
    url = parsed;
    return true;
}

} // namespace SetItemRules
