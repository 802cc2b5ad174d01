// SPDX-License-Identifier: Apache-2.0
#pragma once

// The program's pictures, carried as Qt resources: button glyphs under
// ":/icons" and maintenance pictures under ":/pictures". Names are looked
// up without regard to case, as the schemes write them in any case
// ("Ink_Clean", "INK_CLEAN"). SVG sources are rendered at load time.

#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace IconLibrary {

// Every button glyph is drawn at this size; buttons are 6 pixels larger.
constexpr QSize kGlyphSize(46, 38);

// The glyph used when an item names an icon the program does not carry.
inline QString FallbackIconName() { return QStringLiteral("100_Settings"); }

// How a picture is drawn for the window that shows it: at its device-pixel
// ratio (the pixmap's logical size stays the designed one), and with a
// light outline around the strokes when the button face is dark.
struct TDrawing
{
    qreal DevicePixelRatio = 1.0;
    bool DarkBackground = false;
};

// The drawing for pictures shown on `widget` (its screen's ratio, its
// button colour).
TDrawing DrawingFor(const QWidget *widget);

// Glyph of the icon `name`; false when the resources hold no such icon or
// it cannot be drawn.
bool LoadGlyph(const QString &name, QPixmap &glyph, const TDrawing &drawing = {});

// Picture of a maintenance item or step ("IMG_CLEAN", "CHANGEHEAD1"), at the
// size its source gives; false when there is none.
bool LoadPicture(const QString &name, QPixmap &picture, const TDrawing &drawing = {});

// True when the resources hold an icon of that name.
bool HasGlyph(const QString &name);

} // namespace IconLibrary
