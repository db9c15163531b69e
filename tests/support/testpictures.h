// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files made by the tests: BMP and JPEG bytes built from QImages, so
// every fixture shows what it holds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QtEndian>

#include <vector>

template <typename T>
void AppendLittleEndian(QByteArray& bytes, T value) {
    const T stored = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// The image as Qt's BMP writer writes it (24 bits for RGB32, 8 bits with a
// palette for Indexed8).
QByteArray QtBitmap(const QImage& image);

// A bitmap with a BITMAPINFOHEADER put together field by field, for layouts
// Qt does not write: top-down (negative height), run-length encoded, absurd
// sizes. pixels is the pixel data as stored; the data offset points right
// after the palette.
QByteArray HandMadeBitmap(qint32 width, qint32 height, quint16 bitCount, quint32 compression,
                          const QList<QRgb>& palette, const QByteArray& pixels);

// The Indexed8 image in RLE8 as ImageMagick writes it: each row encoded out to
// its padded width (the padding as index 0) in runs of at most 255 alike
// indexes, never stored ones, and ended by an end of line; then the end of
// the bitmap.
QByteArray PaddedRunLengthBitmap(const QImage& indexed);

// The colour space a test JPEG stores: YCbCr (libjpeg's default, chroma at
// half size), RGB (as cjpeg -rgb writes it), the image's gray values, or
// inverted inks as Adobe's programs store CMYK and YCCK.
enum class JpegSpace { YCbCr, Rgb, Grayscale, AdobeCmyk, AdobeYcck };

// Its scans: one baseline scan; libjpeg's standard progression
// (jpeg_simple_progression, as cjpeg -progressive and ImageMagick write it);
// or a valid progression that sends every bit of every coefficient of every
// component in a scan of its own, hundreds of scans a component (704 in
// grayscale).
enum class JpegScans { Baseline, Progressive, ScanPerBit };

// The image encoded with libjpeg.
QByteArray EncodeJpeg(const QImage& image, JpegSpace space, JpegScans scans = JpegScans::Baseline);

// The blocks libjpeg's standard progression covers in a picture of the size,
// scan by scan, found from the encoder's own scan script and sampling without
// encoding anything, beside the blocks of all components together.
struct ScanScript {
    std::vector<qint64> ScanBlocks;
    qint64 PictureBlocks = 0;
};
ScanScript StandardProgression(JpegSpace space, int width, int height);

// The bytes with the image size in the JPEG frame header (SOF) replaced.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height);

// The offset of the first byte of entropy-coded data (after the first SOS).
qsizetype JpegScanStart(const QByteArray& jpeg);

// Four flat quarters (red, green, blue, white), sized in whole 16-pixel blocks
// so JPEG keeps their insides nearly exact.
QImage Quarters();

// Checks that a decoded JPEG shows Quarters()' colours (or their gray levels)
// in each quarter's middle, within the loss of the encoding.
void ExpectQuarters(const QImage& decoded, bool gray = false);

enum class Storage { Mask, AlphaChannel, Png };

struct CursorEntry {
    QImage Picture;  // Format_ARGB32; alpha 0 where the AND mask is set
    int Bits;
    QPoint HotSpot;
    Storage Kind = Storage::Mask;
};

inline const QRgb Clear = qRgba(0, 0, 0, 0);
inline const QList<QRgb> BlackAndWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
inline const QList<QRgb> Colours = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(20, 40, 250)};

// An upright bar in diagonal stripes of the colours, on a transparent ground.
QImage Shape(int size, const QList<QRgb>& colours);

// A cursor file (or, with resourceType 1, an icon file) of the entries.
QByteArray CursorFile(const std::vector<CursorEntry>& entries, quint16 resourceType = 2);
