#include "ui/main/MainViewGeometry.h"

#include "comm/PortNames.h"
#include "base/SchemeTypes.h"

namespace MainViewGeometry {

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

QRect ValuePlace(const QRect &title)
{
    return QRect(title.left(), title.top() + title.height() + 5, 130, 50);
}

bool PageOuterHeight(uint8_t page, int itemCount, int pitch, int &height)
{
    if (page == PageCode::Maintenance) {
        height = pitch * ((itemCount + 2) / 2) + kHeightExtra;
        return true;
    }
    if (page == PageCode::Advance) {
        height = pitch * ((itemCount + 1) / 2) + kHeightExtra;
        return true;
    }
    return false;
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

QString ShortPortEntry(const QString &entry)
{
    const QString separator = QStringLiteral(" - ");
    const int at = entry.indexOf(separator);
    if (at < 0)
        return entry;
    const QString port = entry.mid(at + separator.size());
    if (port.contains(QStringLiteral("://")) && IsUSBPortName(port))
        return entry.left(at);
    if (entry.contains(QStringLiteral("USB")))
        return port.left(6);
    return entry;
}

} // namespace MainViewGeometry
