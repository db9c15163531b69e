// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/picturefile.h"
#include "pictures/drawing/picturedrawing.h"
#include "pictures/pictures.h"
#include "pictures/pixelsfile.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <iterator>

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
    if (path.endsWith(u".jpg")) return DecodePicture(bytes, "jpg");
    if (path.endsWith(u".argb")) return pictures::ReadPixelsFile(bytes, MaxPicturePixels);
    return QImage::fromData(bytes);
}

QByteArray Signature(pictures::FileFormat format) {
    switch (format) {
    case pictures::FileFormat::Png:
        return QByteArray("\x89PNG\r\n\x1a\n", 8);
    case pictures::FileFormat::Jpeg:
        return QByteArray("\xff\xd8\xff", 3);
    case pictures::FileFormat::Icon:
        return QByteArray("\0\0\1\0", 4);
    case pictures::FileFormat::Pixels:
        return {};  // its size comes first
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
    const QImage icon = LoadBuiltIn(QString::fromUtf8(pictures::Icon));
    EXPECT_EQ(icon, pictures::DrawIcon({32, 32}).convertToFormat(QImage::Format_ARGB32));
    QSet<QRgb> opaque;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                opaque.insert(icon.pixel(x, y));
    EXPECT_LE(opaque.size(), 16);
    EXPECT_EQ(qAlpha(icon.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
}

// The icon's file is read without a decoder: it reads back as written, and
// a short, long or oversized one reads as no picture.
TEST(BuiltinPictures, APixelsFileReadsBackAsWrittenAndNothingElse) {
    const QImage icon = pictures::DrawIcon({32, 32}).convertToFormat(QImage::Format_ARGB32);
    const QByteArray file = pictures::PixelsFile(icon);
    EXPECT_EQ(pictures::ReadPixelsFile(file, MaxPicturePixels), icon);
    EXPECT_TRUE(pictures::ReadPixelsFile(file.first(file.size() - 1), MaxPicturePixels).isNull());
    EXPECT_TRUE(pictures::ReadPixelsFile(file + "x", MaxPicturePixels).isNull());
    EXPECT_TRUE(pictures::ReadPixelsFile(file, 32 * 32 - 1).isNull());
    EXPECT_TRUE(pictures::ReadPixelsFile(QByteArray(8, '\xff'), MaxPicturePixels).isNull());
    EXPECT_TRUE(pictures::ReadPixelsFile({}, MaxPicturePixels).isNull());
}

QSet<QRgb> Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

// Whether a pixel next to (x, y) or that pixel itself is drawn.
bool InkNear(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && qAlpha(image.pixel(x + dx, y + dy)) != 0) return true;
    return false;
}

// The icon's sizes: every pixel of the 32 px drawing still shows, where its
// place falls at that size or next to it (a line halved away at 16 px, or one
// dropped at 48 px, would be a fault). Up to 32 px the lines are sharp: each
// pixel fully drawn or not at all.
TEST(BuiltinPictures, IconDrawnAtEverySizeKeepsEveryLine) {
    const QImage drawn = pictures::DrawIcon({32, 32}).convertToFormat(QImage::Format_ARGB32);
    for (const int size : pictures::IconSizes) {
        SCOPED_TRACE(size);
        const QImage icon = pictures::DrawIcon({size, size}).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(drawn.pixel(x, y)) != 0)
                    ASSERT_TRUE(InkNear(icon, int((x + 0.5) * size / 32), int((y + 0.5) * size / 32))) << x << "," << y;
        if (size <= 32) {
            for (const QRgb colour : Colours(icon))
                EXPECT_TRUE(qAlpha(colour) == 0 || qAlpha(colour) == 255) << std::hex << colour;
        }
    }
}

// Above 32 px the icon is drawn at its own size, not the 32 px one enlarged:
// its edges are smoothed, and its pixels do not come in the square blocks of
// an enlargement (8 x 8 at 256 px).
TEST(BuiltinPictures, IconAboveThirtyTwoPixelsIsSmoothNotBlocky) {
    for (const int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = pictures::DrawIcon({size, size}).convertToFormat(QImage::Format_ARGB32);
        int partlyCovered = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) partlyCovered += qAlpha(icon.pixel(x, y)) % 255 != 0;
        EXPECT_GT(partlyCovered, size) << "the slanting lines' edges are smoothed";
        const int block = size / 32;
        int inked = 0;
        int uneven = 0;
        for (int top = 0; top < size; top += block)
            for (int left = 0; left < size; left += block) {
                const QImage square = icon.copy(left, top, block, block);
                const QSet<QRgb> colours = Colours(square);
                inked += colours.size() > 1 || qAlpha(*colours.begin()) != 0;
                uneven += colours.size() > 1;
            }
        EXPECT_GT(uneven, inked / 4) << uneven << " of " << inked << " inked blocks hold more than one colour";
    }
}

// The scalable icon: SVG with the 32 x 32 design as its view box, drawn in the
// icon's two colours, each path a list of points inside the view box, closed
// or not.
TEST(BuiltinPictures, IconSvgIsTheDesignAsPaths) {
    QXmlStreamReader reader(pictures::IconSvg());
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("svg"));
    EXPECT_EQ(reader.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
    EXPECT_EQ(reader.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 32 32"));
    QSet<QString> colours;
    int paths = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("path")) continue;
        ++paths;
        colours.insert(reader.attributes().value(QLatin1String("stroke")).toString());
        QStringList words =
            reader.attributes().value(QLatin1String("d")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.endsWith(QStringLiteral("Z"))) words.removeLast();
        ASSERT_EQ(words.size() % 2, 0);
        for (int i = 0; i < words.size(); ++i) {
            QString number = words[i];
            if (i % 2 == 0) {
                EXPECT_TRUE(number.startsWith(i == 0 ? QLatin1Char('M') : QLatin1Char('L'))) << number.toStdString();
                number.remove(0, 1);
            }
            bool ok = false;
            const double value = number.toDouble(&ok);
            EXPECT_TRUE(ok && value > 0 && value < 32) << words[i].toStdString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_GE(paths, 4);
    EXPECT_EQ(colours, (QSet<QString>{QStringLiteral("#000000"), QStringLiteral("#0000ff")}));
}

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The icon file Windows shows the program by: a directory of PNG images, the
// drawing at each of the icon's sizes, every entry naming its image's size
// and place truly.
TEST(BuiltinPictures, IconFileHoldsTheDrawingAtEverySize) {
    QFile file(QString::fromUtf8(pictures::IconIco));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 6);
    EXPECT_EQ(LittleEndian(bytes, 0, 2), 0u);
    EXPECT_EQ(LittleEndian(bytes, 2, 2), 1u);  // an icon
    const int count = int(LittleEndian(bytes, 4, 2));
    ASSERT_GE(bytes.size(), 6 + 16 * count);
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int width = static_cast<std::uint8_t>(bytes[entry]) == 0 ? 256 : static_cast<std::uint8_t>(bytes[entry]);
        const int height = static_cast<std::uint8_t>(bytes[entry + 1]) == 0 ? 256 : static_cast<std::uint8_t>(bytes[entry + 1]);
        SCOPED_TRACE(width);
        EXPECT_EQ(width, height);
        EXPECT_EQ(LittleEndian(bytes, entry + 4, 2), 1u);   // planes
        EXPECT_EQ(LittleEndian(bytes, entry + 6, 2), 32u);  // bits per pixel
        const std::uint32_t length = LittleEndian(bytes, entry + 8, 4);
        const std::uint32_t offset = LittleEndian(bytes, entry + 12, 4);
        ASSERT_LE(qsizetype(offset) + length, bytes.size());
        const QByteArray png = bytes.mid(offset, length);
        EXPECT_TRUE(png.startsWith(Signature(pictures::FileFormat::Png)));
        const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image, pictures::DrawIcon({width, width}).convertToFormat(QImage::Format_ARGB32));
        sizes.append(width);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<int>(std::begin(pictures::IconSizes), std::end(pictures::IconSizes)));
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
