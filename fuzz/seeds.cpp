// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-fuzz-seeds <folder>: writes the seed pictures of the picture and
// cursor targets into <folder>/bitmap, <folder>/jpeg and <folder>/cursor, one
// small file for each layout the decoders know, and headers that claim a huge
// picture (huge.bmp, huge.jpg), made with the tests' own picture builders.
#include "support/testpictures.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Seeds = std::vector<std::pair<const char*, QByteArray>>;

// A few pixels in diagonal stripes, in the given format (Qt picks a palette).
QImage Stripes(QImage::Format format) {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, Colours[(x + y) % Colours.size()]);
    return image.convertToFormat(format);
}

Seeds Bitmaps() {
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    return {
        {"24bits.bmp", QtBitmap(Stripes(QImage::Format_RGB32))},
        {"8bits.bmp", QtBitmap(Stripes(QImage::Format_Indexed8))},
        {"1bit.bmp", QtBitmap(Stripes(QImage::Format_Mono))},
        {"topdown.bmp", HandMadeBitmap(2, -2, 24, 0, {}, QByteArray(16, '\x40'))},
        {"16bits.bmp", HandMadeBitmap(3, 2, 16, 0, {}, QByteArray(16, '\x1f'))},
        {"bitfields.bmp", HandMadeBitmap(2, 2, 32, 3, {0xff0000, 0x00ff00, 0x0000ff}, QByteArray(16, '\x7f'))},
        // Each row: a run of four pixels, then end of line; end of bitmap last.
        {"rle8.bmp", HandMadeBitmap(4, 2, 8, 1, {red, blue}, QByteArray("\4\1\0\0\4\0\0\1", 8))},
        {"rle4.bmp", HandMadeBitmap(4, 2, 4, 2, {red, blue}, QByteArray("\4\x01\0\0\4\x10\0\1", 8))},
        // Two pixels, a delta one row up, two more: the skipped pixels take colour 0.
        {"rle8-skips.bmp", HandMadeBitmap(4, 2, 8, 1, {red, blue}, QByteArray("\2\1\0\2\0\1\2\0\0\1", 10))},
        // Damaged streams: no end-of-bitmap code, a delta out of the picture, a run past its row.
        {"rle8-no-end.bmp", HandMadeBitmap(4, 2, 8, 1, {red, blue}, QByteArray("\4\1\0\0\4\0", 6))},
        {"rle8-delta-out.bmp", HandMadeBitmap(4, 2, 8, 1, {red, blue}, QByteArray("\0\2\5\0\0\1", 6))},
        {"rle4-past-row.bmp", HandMadeBitmap(4, 2, 4, 2, {red, blue}, QByteArray("\5\x01\0\1", 4))},
        {"huge.bmp", HandMadeBitmap(100000, 100000, 24, 0, {}, QByteArray(64, '\0'))},
    };
}

Seeds Jpegs() {
    const QImage image = Quarters();
    QImage large(1280, 1280, QImage::Format_RGB32);
    large.fill(Qt::gray);
    return {
        {"gray-scan-per-bit.jpg", EncodeJpeg(image, JpegSpace::Grayscale, JpegScans::ScanPerBit)},
        // 704 scans over 25600 blocks: more work than the decoder takes on.
        {"scans-over-large.jpg", EncodeJpeg(large, JpegSpace::Grayscale, JpegScans::ScanPerBit)},
        {"baseline.jpg", EncodeJpeg(image, JpegSpace::YCbCr)},
        {"progressive.jpg", EncodeJpeg(image, JpegSpace::YCbCr, JpegScans::Progressive)},
        {"rgb-progressive.jpg", EncodeJpeg(image, JpegSpace::Rgb, JpegScans::Progressive)},
        {"grayscale.jpg", EncodeJpeg(image, JpegSpace::Grayscale)},
        {"cmyk-progressive.jpg", EncodeJpeg(image, JpegSpace::AdobeCmyk, JpegScans::Progressive)},
        {"cmyk.jpg", EncodeJpeg(image, JpegSpace::AdobeCmyk)},
        {"ycck.jpg", EncodeJpeg(image, JpegSpace::AdobeYcck)},
        {"huge.jpg", WithJpegSize(EncodeJpeg(image, JpegSpace::YCbCr, JpegScans::Progressive), 65500, 65500)},
    };
}

Seeds Cursors() {
    return {
        {"1bit.cur", CursorFile({{Shape(32, BlackAndWhite), 1, {5, 2}}})},
        {"4bits.cur", CursorFile({{Shape(16, Colours), 4, {3, 1}}})},
        {"8bits.cur", CursorFile({{Shape(32, Colours), 8, {5, 2}}})},
        {"24bits.cur", CursorFile({{Shape(32, Colours), 24, {5, 2}}})},
        {"alpha.cur", CursorFile({{Shape(32, Colours), 32, {5, 2}, Storage::AlphaChannel}})},
        {"png.cur", CursorFile({{Shape(32, Colours), 32, {5, 2}, Storage::Png}})},
        {"two sizes.cur", CursorFile({{Shape(16, BlackAndWhite), 1, {2, 1}}, {Shape(48, Colours), 8, {7, 3}}})},
    };
}

bool Write(const QString& folder, const Seeds& seeds) {
    if (!QDir().mkpath(folder)) return false;
    for (const auto& [name, bytes] : seeds) {
        QFile file(folder + "/" + QString::fromUtf8(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    if (!Write(root + "/bitmap", Bitmaps()) || !Write(root + "/jpeg", Jpegs()) || !Write(root + "/cursor", Cursors())) {
        std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
