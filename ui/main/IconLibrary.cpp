// SPDX-License-Identifier: Apache-2.0
#include "ui/main/IconLibrary.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

namespace IconLibrary {
namespace {

// Lower-case base name -> resource path, for one resource folder.
using TNameIndex = QHash<QString, QString>;

TNameIndex BuildIndex(const QString &folder)
{
    TNameIndex index;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the last extension is dropped: "a.b.svg" is filed under "a.b". Lookups must lower
        // the case of the name as well.
        const QString key = QFileInfo(path).completeBaseName().toLower();
        // When two files share a base name, the first one the iterator meets is kept.
        if (!index.contains(key))
            index.insert(key, path);
    }
    return index;
}

const TNameIndex &GlyphIndex()
{
    // The folder is read once, at the first lookup.
    static const TNameIndex index = BuildIndex(QStringLiteral(":/icons"));
    return index;
}

const TNameIndex &PictureIndex()
{
    static const TNameIndex index = BuildIndex(QStringLiteral(":/pictures"));
    return index;
}

bool IsSvg(const QString &path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

// A light outline one pixel wide around every stroke, so that dark strokes
// stay readable on a dark button.
QImage WithOutline(const QImage &image, qreal ratio)
{
    QImage halo = image;
    {
        QPainter tint(&halo);
        // SourceIn keeps the image's transparency and replaces its colours, leaving a pale
        // silhouette. The inner scope ends this painter before the halo is drawn from.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(halo.rect(), QColor(255, 255, 255, 210));
    }
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // The image is still in device pixels here, so one logical pixel is `ratio` of them: at ratio
    // 2 the halo moves by 2.
    const qreal step = ratio;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                painter.drawImage(QPointF(dx * step, dy * step), halo);
    // Drawn last, so the original strokes lie on top of the eight shifted copies.
    painter.drawImage(0, 0, image);
    return out;
}

// Renders the source at `size` logical pixels times the ratio.
bool RenderSvg(const QString &path, QSize size, const TDrawing &drawing, QPixmap &out)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return false;
    // An invalid size, as LoadPicture passes, asks for the drawing's own size.
    if (!size.isValid())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return false;
    const qreal ratio = qMax<qreal>(1.0, drawing.DevicePixelRatio);
    // A size of 24 by 24 at ratio 1.5 gives an image of 36 by 36.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Painting must end before the image is read and replaced below.
    painter.end();
    if (drawing.DarkBackground)
        image = WithOutline(image, ratio);
    // Set only now: WithOutline counts in device pixels and returns a new image without a ratio.
    image.setDevicePixelRatio(ratio);
    out = QPixmap::fromImage(image);
    return true;
}

bool LoadFile(const QString &path, QSize size, const TDrawing &drawing, QPixmap &out)
{
    if (IsSvg(path))
        return RenderSvg(path, size, drawing, out);
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return false;
    // Bitmaps are stretched to the exact size, whatever their proportions; the ratio and the dark
    // background affect SVG sources only.
    out = size.isValid() ? pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         : pixmap;
    return true;
}

} // namespace

bool HasGlyph(const QString &name)
{
    return !name.isEmpty() && GlyphIndex().contains(name.toLower());
}

TDrawing DrawingFor(const QWidget *widget)
{
    TDrawing drawing;
    drawing.DevicePixelRatio = widget->devicePixelRatioF();
    drawing.DarkBackground = widget->palette().color(QPalette::Button).lightness() < 128;
    return drawing;
}

bool LoadGlyph(const QString &name, QPixmap &glyph, const TDrawing &drawing)
{
    const QString path = GlyphIndex().value(name.toLower());
    // On an unknown name or a failed load, `glyph` keeps its former content.
    return !path.isEmpty() && LoadFile(path, kGlyphSize, drawing, glyph);
}

bool LoadPicture(const QString &name, QPixmap &picture, const TDrawing &drawing)
{
    const QString path = PictureIndex().value(name.toLower());
    // Pictures sit on the window, not on a button: drawn as designed.
    TDrawing plain = drawing;
    plain.DarkBackground = false;
    return !path.isEmpty() && LoadFile(path, QSize(), plain, picture);
}

} // namespace IconLibrary
