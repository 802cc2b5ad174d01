#include "ui/main/IconLibrary.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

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
        const QString key = QFileInfo(path).completeBaseName().toLower();
        if (!index.contains(key))
            index.insert(key, path);
    }
    return index;
}

const TNameIndex &GlyphIndex()
{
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

bool RenderSvg(const QString &path, QSize size, QPixmap &out)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return false;
    if (!size.isValid())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return false;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    out = QPixmap::fromImage(image);
    return true;
}

bool LoadFile(const QString &path, QSize size, QPixmap &out)
{
    if (IsSvg(path))
        return RenderSvg(path, size, out);
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return false;
    out = size.isValid() ? pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         : pixmap;
    return true;
}

} // namespace

bool HasGlyph(const QString &name)
{
    return !name.isEmpty() && GlyphIndex().contains(name.toLower());
}

bool LoadGlyph(const QString &name, QPixmap &glyph)
{
    const QString path = GlyphIndex().value(name.toLower());
    return !path.isEmpty() && LoadFile(path, kGlyphSize, glyph);
}

bool LoadPicture(const QString &name, QPixmap &picture)
{
    const QString path = PictureIndex().value(name.toLower());
    return !path.isEmpty() && LoadFile(path, QSize(), picture);
}

} // namespace IconLibrary
