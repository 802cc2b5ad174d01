// SPDX-License-Identifier: Apache-2.0
#include "ui/main/MainViewGeometry.h"

#include "comm/PortNames.h"
#include "base/SchemeTypes.h"

#include <QHash>
#include <QUrl>
#include <QUrlQuery>

namespace MainViewGeometry {

// Turns a page, its item count and its glyph size into positions, captions and a window height. A
// button rectangle from SlotPlace feeds TitlePlace, whose result feeds ValuePlace; once the window
// has its PageOuterHeight, SwitchClearance tells how far it must still grow. Port entries are
// shortened first and made unique afterwards, since shortening can make two of them equal.
bool NextPage(uint8_t page, uint8_t &next)
{
    switch (page) {
    case PageCode::Base:
        next = PageCode::Maintenance;
        return true;
    case PageCode::Maintenance:
        next = PageCode::Advance;
        return true;
    case PageCode::Advance:
        next = PageCode::Base;
        return true;
    default:
        return false;
    }
}

// A 48 by 48 glyph gives a 54 pixel button and a pitch of 67, so slot 3 lands at left 210, top 82.
// Each call takes the pitch from its own glyph, so rows line up only while the glyphs of a page
// share one height.
TSlotPlace SlotPlace(int slot, int itemCount, uint8_t page, QSize glyph)
{
    const int width = glyph.width() + kButtonMargin;
    const int height = glyph.height() + kButtonMargin;
    const int pitch = height + kRowGap;
    TSlotPlace place;
    int left = kLeftColumn;
    int top = (slot / 2) * pitch + kFirstRowTop;
    const bool odd = slot % 2 == 1;
    if (odd && glyph.width() < kNarrowGlyph) {
        left = kRightColumn;
        place.MovesSwitchGroup = true;
    }
    // The last item of an even maintenance page starts a row of its own on
    // the left, so the right bottom corner stays free for the page switch.
    if (page == PageCode::Maintenance && odd && slot == itemCount - 1) {
        left = kLeftColumn;
        // With a pitch of 67, slot 5 of 6 moves from top 149 to top 216; PageOuterHeight counts
        // this extra row.
        top = ((slot + 1) / 2) * pitch + kFirstRowTop;
    }
    place.Button = QRect(left, top, width, height);
    return place;
}

QRect TitlePlace(const QRect &button, QSize titleSize)
{
    return QRect(button.left() + button.width() + 10, button.top() + 3, titleSize.width(),
                 titleSize.height());
}

QRect ValuePlace(const QRect &title, int textHeight)
{
    return QRect(title.left(), title.top() + title.height() + 5, kValueWidth,
                 qBound(0, textHeight, kValueHeight));
}

int PageOuterHeight(uint8_t page, int itemCount, int pitch)
{
    if (page == PageCode::Maintenance)
        return pitch * ((itemCount + 2) / 2) + kHeightExtra;
    if (page == PageCode::Advance)
        return pitch * ((itemCount + 1) / 2) + kHeightExtra;
    return kDesignedOuterHeight;
}

int SwitchClearance(const QRect &switchBox, const QList<QRect> &itemPlaces, int pitch)
{
    // Its top stays inside the group too (a page with few items is low).
    int lowest = qMax(switchBox.top(), 0);
    for (const QRect &slot : itemPlaces) {
        // bottom() is the last pixel row inside a QRect, so the first free row is one below it.
        if (slot.intersects(switchBox))
            lowest = qMax(lowest, slot.bottom() + 1);
    }
    const int overlap = lowest - switchBox.top();
    if (overlap <= 0 || pitch <= 0)
        return 0;
    // Rounds up to whole rows: an overlap of 20 with a pitch of 67 gives 86 / 67 * 67 = 67.
    return (overlap + pitch - 1) / pitch * pitch;
}

QString ValueCaption(const QString &title, const QString &currentValue)
{
    if (title.isEmpty())
        return QString();
    const int bracket = title.indexOf(QStringLiteral(" ("));
    const QString shown = bracket < 0 ? title : title.left(bracket + 1);
    return currentValue + shown;
}

bool IsInkIcon(const QString &icon)
{
    return icon.startsWith(QStringLiteral("Ink"), Qt::CaseSensitive);
}

// "MODEL (SN SERIAL)" from a device URI usb://MAKE/MODEL?serial=SERIAL;
// `fallback` when the URI names no model.
static QString ModelAndSerial(const QString &uri, const QString &fallback)
{
    const QUrl url(uri);
    // The path begins with a slash, so section 0 is empty and section 1 is the model.
    const QString model = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 1, 1);
    if (model.isEmpty())
        return fallback;
    const QString serial = QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
    return serial.isEmpty() ? model : QStringLiteral("%1 (SN %2)").arg(model, serial);
}

QString ShortPortEntry(const QString &entry)
{
    const QString separator = QStringLiteral(" - ");
    const int at = entry.indexOf(separator);
    if (at < 0)
        return entry;
    const QString port = entry.mid(at + separator.size());
    if (port.contains(QStringLiteral("://")) && IsUSBPortName(port))
        return ModelAndSerial(port, entry.left(at));
    if (entry.contains(QStringLiteral("USB")))
        return port.left(6);
    return entry;
}

} // namespace MainViewGeometry

namespace MainViewGeometry {

void MakeEntriesUnique(QStringList &entries)
{
    QHash<QString, int> seen;
    for (QString &entry : entries) {
        // Counted under the text without suffix, so three USB001 become USB001, USB001 #2 and
        // USB001 #3.
        const int count = ++seen[entry];
        if (count > 1)
            entry += QStringLiteral(" #%1").arg(count);
    }
}

} // namespace MainViewGeometry
