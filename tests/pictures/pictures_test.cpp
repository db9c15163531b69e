#include "framework/picturefile.h"
#include "pictures/drawing/picturedrawing.h"
#include "pictures/pictures.h"

#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString ResourcePath(const char* fileName) {
    return QStringLiteral(":/pictures/") + QString::fromUtf8(fileName);
}

// A built-in picture decoded as the program decodes it: JPEG by the
// program's own reader, the lossless formats by Qt's.
QImage LoadBuiltIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return path.endsWith(u".jpg") ? DecodePicture(bytes, "jpg") : QImage::fromData(bytes);
}

QByteArray Signature(pictures::FileFormat format) {
    switch (format) {
    case pictures::FileFormat::Png:
        return QByteArray("\x89PNG\r\n\x1a\n", 8);
    case pictures::FileFormat::Jpeg:
        return QByteArray("\xff\xd8\xff", 3);
    case pictures::FileFormat::Icon:
        return QByteArray("\0\0\1\0", 4);
    }
    return {};
}

TEST(BuiltinPictures, EveryPictureOfTheTableIsCarriedInItsFormatAndSize) {
    for (const pictures::Picture& picture : pictures::PictureTable()) {
        SCOPED_TRACE(picture.fileName);
        QFile file(ResourcePath(picture.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(Signature(picture.format)));
        const QImage image = LoadBuiltIn(ResourcePath(picture.fileName));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), picture.size);
    }
}

TEST(BuiltinPictures, EveryNamedPathLoads) {
    for (const char* path : {pictures::CourseBanner, pictures::TestBanner, pictures::BookGlyph, pictures::StarGlyph,
                             pictures::SheetGlyph, pictures::QuizGlyph, pictures::ArrowGlyph, pictures::DoorGlyph,
                             pictures::TopicGlyph, pictures::CheckGlyph, pictures::Splash, pictures::WrongAnswer,
                             pictures::ReferenceSheet, pictures::StudyGuide, pictures::Icon, pictures::IconIco}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadBuiltIn(QString::fromUtf8(path)).isNull());
    }
}

TEST(BuiltinPictures, BookGlyphHasEightBitsPerPixelWithPalette) {
    const QImage book(QString::fromUtf8(pictures::BookGlyph));
    EXPECT_EQ(book.format(), QImage::Format_Indexed8);
    EXPECT_LE(book.colorCount(), 256);
}

TEST(BuiltinPictures, IconHasSixteenColoursAndATransparentGround) {
    const QImage icon = QImage(QString::fromUtf8(pictures::Icon)).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> opaque;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                opaque.insert(icon.pixel(x, y));
    EXPECT_LE(opaque.size(), 16);
    EXPECT_EQ(qAlpha(icon.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
}

// The desktop's icon sizes: every pixel of the drawing still shows (a line
// halved away at 16 px, or one dropped at 48 px, would be a fault), and at a
// whole multiple each pixel becomes an exact square block.
TEST(BuiltinPictures, IconDrawnAtAnySizeKeepsEveryPixel) {
    const QImage drawn = pictures::DrawIcon({32, 32}).convertToFormat(QImage::Format_ARGB32);
    for (const int size : {16, 24, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = pictures::DrawIcon({size, size}).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        if (size % 32 == 0) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    ASSERT_EQ(icon.pixel(x, y), drawn.pixel(x * 32 / size, y * 32 / size)) << x << "," << y;
        } else {
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (qAlpha(drawn.pixel(x, y)) != 0)
                        ASSERT_NE(qAlpha(icon.pixel(x * size / 32, y * size / 32)), 0) << x << "," << y;
        }
    }
}

// A speed button draws its glyph's lower-left pixel colour transparent.
struct GlyphCase {
    const char* path;
    QRgb transparent;  // the lower-left pixel's colour
    bool groundVanishes;
};

int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST(BuiltinPictures, GlyphGroundsSuitTheTransparentCornerRule) {
    const GlyphCase cases[] = {
        {pictures::BookGlyph, qRgb(240, 240, 240), true},
        {pictures::StarGlyph, qRgb(240, 240, 240), true},
        {pictures::SheetGlyph, qRgb(240, 240, 240), true},
        {pictures::QuizGlyph, qRgb(240, 240, 240), true},
        {pictures::ArrowGlyph, qRgb(0, 0, 128), true},
        {pictures::TopicGlyph, qRgb(0, 128, 0), true},
        {pictures::CheckGlyph, qRgb(255, 255, 255), true},
        {pictures::DoorGlyph, qRgb(1, 1, 1), false},
    };
    for (const GlyphCase& glyph : cases) {
        SCOPED_TRACE(glyph.path);
        const QImage image(QString::fromUtf8(glyph.path));
        ASSERT_FALSE(image.isNull());
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        EXPECT_EQ(image.pixel(0, bottom), glyph.transparent);
        if (image.format() != QImage::Format_Indexed8) {
            EXPECT_FALSE(image.hasAlphaChannel());  // 24 bits per pixel
        }
        const int transparent = CountPixels(image, glyph.transparent);
        if (glyph.groundVanishes) {
            // The whole ground goes, corners included, and the drawing stays.
            EXPECT_EQ(image.pixel(0, 0), glyph.transparent);
            EXPECT_EQ(image.pixel(right, 0), glyph.transparent);
            EXPECT_EQ(image.pixel(right, bottom), glyph.transparent);
            EXPECT_LT(transparent, image.width() * image.height() * 85 / 100);
        } else {
            // Only the corner pixel goes; the door keeps its white.
            EXPECT_EQ(transparent, 1);
            EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 4), qRgb(255, 255, 255));
        }
    }
}

TEST(PictureDrawing, EveryDrawingTakesTheSizeAskedFor) {
    for (const pictures::Picture& picture : pictures::PictureTable()) {
        SCOPED_TRACE(picture.fileName);
        const QSize half = picture.size / 2;
        EXPECT_EQ(picture.draw(half).size(), half);
    }
}

}  // namespace
