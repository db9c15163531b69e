// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedrawing.h"

#include "pictures/drawing/jpegwriter.h"
#include "pictures/pixelsfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtGlobal>

#include <iterator>
#include <vector>

namespace pictures {

namespace {

// One row a picture; the build reads the file names from these rows, so each
// row stays on one line and starts with its quoted file name.
const Picture Pictures[] = {
    {"coursebanner.jpg", CourseBannerSize, FileFormat::Jpeg, DrawCourseBanner},
    {"testbanner.png", {3937, 748}, FileFormat::Png, DrawTestBanner},
    {"book.png", {101, 65}, FileFormat::Png, DrawBookGlyph},
    {"star.png", {85, 73}, FileFormat::Png, DrawStarGlyph},
    {"sheet.png", {54, 70}, FileFormat::Png, DrawSheetGlyph},
    {"quiz.png", {59, 57}, FileFormat::Png, DrawQuizGlyph},
    {"arrow.png", {118, 39}, FileFormat::Png, DrawArrowGlyph},
    {"door.png", {37, 78}, FileFormat::Png, DrawDoorGlyph},
    {"topic.png", {78, 37}, FileFormat::Png, DrawTopicGlyph},
    {"check.png", {237, 74}, FileFormat::Png, DrawCheckGlyph},
    {"splash.jpg", SplashSize, FileFormat::Jpeg, DrawSplash},
    {"wrong.png", {2383, 2301}, FileFormat::Png, DrawWrongAnswer},
    {"referencesheet.png", ReferenceSheetSize, FileFormat::Png, DrawReferenceSheet},
    {"studyguide.png", StudyGuideSize, FileFormat::Png, DrawStudyGuide},
    {"icon.argb", {32, 32}, FileFormat::Pixels, DrawIcon},
    {"icon.ico", {256, 256}, FileFormat::Icon, DrawIcon},
};

constexpr int JpegQuality = 92;
constexpr int DotsPerMeter = 3780;  // 96 dots per inch, the size the windows are designed at

// Baseline colour JPEG at JpegQuality, with the image's density in dots per inch.
QByteArray EncodeColourJpeg(const QImage& image) {
    // RGB888 holds three bytes a pixel in the order red, green, blue, which is what 3 components
    // and JCS_RGB promise the encoder. Rows are fetched by y because QImage pads each scanline to
    // a multiple of four bytes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return EncodeJpeg({rgb.size(), 3, JCS_RGB}, JpegQuality, [&rgb](int y) { return rgb.constScanLine(y); },
                      [&rgb](jpeg_compress_struct& info) {
                          info.density_unit = 1;  // dots per inch
                          // Dots per metre times 0.0254 metres in an inch: 3780 * 0.0254 = 96.012,
                          // stored as 96.
                          info.X_density = static_cast<UINT16>(qRound(rgb.dotsPerMeterX() * 0.0254));
                          info.Y_density = static_cast<UINT16>(qRound(rgb.dotsPerMeterY() * 0.0254));
                      });
}

// The PNG carries the image's dots per metre along with its pixels. A null image writes nothing,
// so the result is then empty.
QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// Appends the lowest size bytes of value, lowest first: 256 in two bytes becomes 00 01. Higher
// bytes are dropped.
void PutLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Empty bytes stand for a failed encoding. They are refused before the file is opened, since
// opening it for writing would truncate a file already there. A short write also gives false.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// The span points at the static table, so it stays valid for the whole run.
std::span<const Picture> PictureTable() {
    return Pictures;
}

// The density is set on a copy, which leaves the caller's image as it was. It has to be set before
// encoding, because EncodeColourJpeg and the PNG writer take the density they store from the
// image.
bool WritePicture(const QImage& image, FileFormat format, const QString& path) {
    QImage stored = image;
    stored.setDotsPerMeterX(DotsPerMeter);
    stored.setDotsPerMeterY(DotsPerMeter);
    switch (format) {
    case FileFormat::Png:
        return WriteFile(path, EncodePng(stored));
    case FileFormat::Jpeg:
        return WriteFile(path, EncodeColourJpeg(stored));
    case FileFormat::Icon:
        return WriteFile(path, IconFile({&stored, 1}));
    case FileFormat::Pixels:
        return WriteFile(path, PixelsFile(stored));
    }
    return false;
}

// An icon row is drawn once for each of IconSizes, since small sizes are drawings of their own and
// not reductions of the large one; a row of another format is drawn once, at its own size.
bool WriteTablePicture(const Picture& picture, const QString& path) {
    if (picture.format != FileFormat::Icon) {
        const QImage image = picture.draw(picture.size);
        return image.size() == picture.size && WritePicture(image, picture.format, path);
    }
    // The largest first: a reader that takes one image takes that.
    std::vector<QImage> images;
    // IconSizes rises from 16 to 256, so walking it backwards gives 256, 128, 64, 48, 32, 24, 16,
    // the order of the images in the file.
    for (auto size = std::rbegin(IconSizes); size != std::rend(IconSizes); ++size) {
        images.push_back(picture.draw(QSize(*size, *size)));
        if (images.back().size() != QSize(*size, *size)) return false;
    }
    // The first image is the largest, so the row's size must equal the last of IconSizes, 256 x
    // 256, or nothing is written.
    return images.front().size() == picture.size && WriteFile(path, IconFile(images));
}

// Builds the directory and the PNG data side by side in one pass and joins them at the end: a
// 6-byte header, one 16-byte entry an image, then the PNG images in the same order.
QByteArray IconFile(std::span<const QImage> images) {
    constexpr int DirectorySize = 6;
    constexpr int EntrySize = 16;
    QByteArray directory;
    PutLittleEndian(directory, 0, 2);  // reserved
    PutLittleEndian(directory, 1, 2);  // an icon, not a cursor
    PutLittleEndian(directory, static_cast<quint32>(images.size()), 2);
    QByteArray payloads;
    for (const QImage& image : images) {
        const QByteArray png = EncodePng(image);
        directory.append(static_cast<char>(image.width() % 256));  // 256 is written 0
        directory.append(static_cast<char>(image.height() % 256));
        directory.append('\0');            // no palette
        directory.append('\0');            // reserved
        PutLittleEndian(directory, 1, 2);   // colour planes
        PutLittleEndian(directory, 32, 2);  // bits per pixel
        PutLittleEndian(directory, static_cast<quint32>(png.size()), 4);
        // The offset of this image from the start of the file. It must be taken before the image
        // joins payloads: with two images the first starts at 6 + 2 * 16 = 38, and the second at
        // 38 plus the length of the first.
        PutLittleEndian(directory, static_cast<quint32>(DirectorySize + EntrySize * images.size() + payloads.size()), 4);
        payloads += png;
    }
    return directory + payloads;
}

void DrawWithoutDisplay() {
#ifdef VELMORA_OFFSCREEN
    // A value already in the environment wins, even an empty one, as only the variable's presence
    // is tested.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

}  // namespace pictures
