// SPDX-License-Identifier: Apache-2.0
// The calls of Qt Gui and Qt Widgets whose form differs between Qt 5.15
// and Qt 6, behind one name each, so that the rest of the program reads the
// same for both. The Qt 6 branch is the plain Qt 6 call.
#pragma once

#include <QFontDatabase>
#include <QIcon>
#include <QKeySequence>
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

// The key and the modifiers of one combination of a key sequence (Qt 5:
// an int with the modifiers in its high bits; Qt 6: QKeyCombination).
inline Qt::Key KeyOf(const QKeySequence &sequence, int index)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return sequence[uint(index)].key();
#else
    return Qt::Key(sequence[uint(index)] & ~Qt::KeyboardModifierMask);
#endif
}

inline Qt::KeyboardModifiers ModifiersOf(const QKeySequence &sequence, int index)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return sequence[uint(index)].keyboardModifiers();
#else
    return Qt::KeyboardModifiers(sequence[uint(index)] & Qt::KeyboardModifierMask);
#endif
}

// An icon drawn for a given device pixel ratio (Qt 6: QIcon::pixmap(size,
// ratio); Qt 5 draws at the device size and marks the ratio).
inline QPixmap IconPixmap(const QIcon &icon, const QSize &size, qreal ratio)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return icon.pixmap(size, ratio);
#else
    QPixmap pixmap = icon.pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
#endif
}

} // namespace QtCompat
