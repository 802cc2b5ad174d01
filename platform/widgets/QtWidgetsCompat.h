// SPDX-License-Identifier: Apache-2.0
// The calls of Qt Gui and Qt Widgets whose form differs between Qt 5.15
// and Qt 6, behind one name each, so that the rest of the program reads the
// same for both. The Qt 6 branch is the plain Qt 6 call.
#pragma once

#include <QFontDatabase>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QtGlobal>

namespace QtCompat {

// The font families that cover a writing system (Qt 5: a member of a
// QFontDatabase object; Qt 6: static).
inline QStringList FontFamilies(QFontDatabase::WritingSystem system)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase::families(system);
#else
    return QFontDatabase().families(system);
#endif
}

// The key QStyleFactory made the style from (Qt 5 keeps it as the object
// name, lower case; Qt 6 as QStyle::name()).
inline QString StyleName(const QStyle *style)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
    return style->name();
#else
    return style->objectName();
#endif
}

// The size of a pixmap in device-independent pixels (Qt 6.2:
// QPixmap::deviceIndependentSize()).
inline QSizeF DeviceIndependentSize(const QPixmap &pixmap)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    return pixmap.deviceIndependentSize();
#else
    return QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
#endif
}

} // namespace QtCompat
