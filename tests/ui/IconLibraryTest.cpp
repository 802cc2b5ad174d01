// SPDX-License-Identifier: Apache-2.0
#include "tests/support/SchemeIconNames.h"
#include "ui/main/IconLibrary.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A glyph that draws something: not every pixel is transparent.
bool HasInk(const QPixmap &pixmap)
{
    // The pixels are read from an image because QPixmap gives no access to them. A null pixmap
    // becomes an image of size 0 x 0, the loops do not run and the result is false.
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(IconLibrary, EveryIconNameDrawsAtGlyphSize)
{
    for (const QString &name : SchemeIconNames()) {
        QPixmap glyph;
        // Stops at the first name that fails to load, since there would be no glyph to measure;
        // the name is printed with the failure.
        ASSERT_TRUE(IconLibrary::LoadGlyph(name, glyph)) << qPrintable(name);
        EXPECT_EQ(glyph.size(), QSize(46, 38)) << qPrintable(name);
        EXPECT_TRUE(HasInk(glyph)) << qPrintable(name);
    }
}

// Any other name falls back to "100_SETTINGS", so the program carries
// exactly the icon names a scheme may give, and no others.
TEST(IconLibrary, CarriesExactlyTheSchemeIconNames)
{
    QStringList carried;
    QDirIterator it(QStringLiteral(":/icons"), QDir::Files);
    // File names are put in upper case to match the spelling of SchemeIconNames(). Two files
    // differing only in case would give two equal entries and fail the comparison.
    while (it.hasNext())
        carried.append(QFileInfo(it.next()).completeBaseName().toUpper());
    QStringList expected = SchemeIconNames();
    // The directory's order and the list's order need not agree, so both are sorted.
    carried.sort();
    expected.sort();
    EXPECT_EQ(carried, expected);
    // These are item names without a picture of their own. LoadGlyph must report false for them;
    // it does not substitute the fallback itself.
    for (const char *name : {"Ink_Inquiry", "Ink_Lock", "NormalSet"}) {
        QPixmap glyph;
        EXPECT_FALSE(IconLibrary::LoadGlyph(QString::fromLatin1(name), glyph)) << name;
    }
}

TEST(IconLibrary, NamesMatchWithoutRegardToCase)
{
    const char *const spellings[] = {"Ink_Clean", "ink_clean", "INK_CLEAN", "100_Settings"};
    for (const char *name : spellings) {
        QPixmap glyph;
        EXPECT_TRUE(IconLibrary::LoadGlyph(QString::fromLatin1(name), glyph)) << name;
    }
    // Unknown names depend on the fallback, so its own glyph must exist.
    EXPECT_TRUE(IconLibrary::HasGlyph(IconLibrary::FallbackIconName()));
}

TEST(IconLibrary, UnknownNamesLoadNothing)
{
    // The name has to match as a whole: neither a path that leads to an existing icon nor a file
    // suffix is accepted.
    for (const char *name : {"", "NO_SUCH_ICON", "../icons/INK_CLEAN", "INK_CLEAN.svg"}) {
        QPixmap glyph;
        EXPECT_FALSE(IconLibrary::LoadGlyph(QString::fromLatin1(name), glyph)) << name;
        // After a failed load the caller's pixmap is still null.
        EXPECT_TRUE(glyph.isNull()) << name;
    }
}

TEST(IconLibrary, MaintenancePicturesLoadByName)
{
    // Pictures, like glyphs, are found in any mix of upper and lower case.
    for (const char *name : {"Img_Clean", "IMG_DEEPCLEAN", "CHANGEHEAD1", "changebox5"}) {
        QPixmap picture;
        ASSERT_TRUE(IconLibrary::LoadPicture(QString::fromLatin1(name), picture)) << name;
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_TRUE(HasInk(picture)) << name;
    }
    QPixmap none;
    EXPECT_FALSE(IconLibrary::LoadPicture(QStringLiteral("Img_NoSuchStep"), none));
}
