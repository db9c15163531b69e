// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testpictures.h"

#include "pictures/drawing/jpegwriter.h"

#include <QBuffer>
#include <QColor>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds picture files in memory, some through Qt or libjpeg and some byte by byte, so that header
// fields can be set freely. Bitmap and cursor fields are written little-endian, while JPEG marker
// lengths and sizes are big-endian. EncodeJpeg and StandardProgression both take their input
// layout from InputOf and their stored colour space from Store, so a change there reaches the
// encoded file and the predicted scans alike. CursorFile lays out a directory and fills it with
// images from Dib or Png. Quarters and ExpectQuarters are a pair: one draws the picture and the
// other checks a decoded copy of it.
void Append16(QByteArray& bytes, quint16 value) { AppendLittleEndian(bytes, value); }
void Append32(QByteArray& bytes, quint32 value) { AppendLittleEndian(bytes, value); }

bool IsCmyk(JpegSpace space) { return space == JpegSpace::AdobeCmyk || space == JpegSpace::AdobeYcck; }

// One row of libjpeg input for the space: gray bytes, RGB triples, or the four
// inverted inks Adobe writes (0 is full ink).
std::vector<JSAMPLE> InputRow(const QImage& image, int y, JpegSpace space) {
    std::vector<JSAMPLE> row;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        if (space == JpegSpace::Grayscale) {
            row.push_back(static_cast<JSAMPLE>(qGray(pixel)));
        } else if (IsCmyk(space)) {
            // The brightest channel becomes the inverted black ink and the others are scaled up
            // against it. The pixel (200, 100, 50) gives keyLeft 200 and the row bytes 255, 127,
            // 63, 200.
            const int keyLeft = std::max({r, g, b});  // 255 minus the black ink
            // For a black pixel keyLeft is 0, so the division is skipped and the three colour inks
            // are 255, meaning none.
            const auto ink = [keyLeft](int channel) { return keyLeft ? channel * 255 / keyLeft : 255; };
            row.insert(row.end(), {static_cast<JSAMPLE>(ink(r)), static_cast<JSAMPLE>(ink(g)),
                                   static_cast<JSAMPLE>(ink(b)), static_cast<JSAMPLE>(keyLeft)});
        } else {
            row.insert(row.end(), {static_cast<JSAMPLE>(r), static_cast<JSAMPLE>(g), static_cast<JSAMPLE>(b)});
        }
    }
    return row;
}

// The longest progression libjpeg allows: the DC bits of all components
// together, then each AC coefficient of each component bit by bit.
std::vector<jpeg_scan_info> ScanPerBitScript(int components) {
    constexpr int LowestBit = 10;  // the most successive approximation allows for 8-bit samples
    std::vector<jpeg_scan_info> scans;
    // The four indexes are listed for any component count; libjpeg reads as many as the first
    // field says.
    jpeg_scan_info dc{components, {0, 1, 2, 3}, 0, 0, 0, LowestBit};
    scans.push_back(dc);
    // Each refinement scan names the bit reached so far and the next one down, so the scans must
    // stay in falling order.
    for (int bit = LowestBit; bit > 0; --bit) scans.push_back({components, {0, 1, 2, 3}, 0, 0, bit, bit - 1});
    for (int component = 0; component < components; ++component) {
        // Coefficient 0 is the DC one, already sent above. A progressive AC scan may hold one
        // component only, hence the loop per component. The total is 11 * (1 + 63 * components)
        // scans: 704 for gray, 2090 for three components.
        for (int k = 1; k < DCTSIZE2; ++k) {
            scans.push_back({1, {component}, k, k, 0, LowestBit});
            for (int bit = LowestBit; bit > 0; --bit) scans.push_back({1, {component}, k, k, bit, bit - 1});
        }
    }
    return scans;
}

// What libjpeg is given for a picture of the size stored in the space.
pictures::JpegInput InputOf(JpegSpace space, QSize size) {
    const bool gray = space == JpegSpace::Grayscale;
    // YCCK is fed as CMYK as well; libjpeg converts it while compressing, once Store has asked for
    // that.
    return {size, gray ? 1 : IsCmyk(space) ? 4 : 3, gray ? JCS_GRAYSCALE : IsCmyk(space) ? JCS_CMYK : JCS_RGB};
}

// The colour space stored where it is not libjpeg's default for the input.
void Store(jpeg_compress_struct& info, JpegSpace space) {
    // Must run after jpeg_set_defaults, which would choose YCbCr for RGB input and CMYK for CMYK
    // input, and before jpeg_simple_progression, whose script depends on the stored space.
    if (space == JpegSpace::Rgb) jpeg_set_colorspace(&info, JCS_RGB);
    if (space == JpegSpace::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
}

}  // namespace

QByteArray QtBitmap(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

// The fields are written as given, with no check that size, depth and compression suit the pixels,
// so a header may claim what the data does not hold. A negative height keeps its bit pattern
// through the cast and marks a top-down bitmap.
QByteArray HandMadeBitmap(qint32 width, qint32 height, quint16 bitCount, quint32 compression,
                          const QList<QRgb>& palette, const QByteArray& pixels) {
    // File header, info header, then four bytes per palette entry: 256 colours put the pixels at
    // 14 + 40 + 1024 = 1078.
    const quint32 dataOffset = 14 + 40 + 4 * static_cast<quint32>(palette.size());
    QByteArray bytes("BM");
    Append32(bytes, dataOffset + static_cast<quint32>(pixels.size()));
    Append32(bytes, 0);
    Append32(bytes, dataOffset);
    Append32(bytes, 40);
    Append32(bytes, static_cast<quint32>(width));
    Append32(bytes, static_cast<quint32>(height));
    Append16(bytes, 1);
    Append16(bytes, bitCount);
    Append32(bytes, compression);
    Append32(bytes, static_cast<quint32>(pixels.size()));
    Append32(bytes, 2835);
    Append32(bytes, 2835);
    Append32(bytes, static_cast<quint32>(palette.size()));
    Append32(bytes, 0);
    for (const QRgb color : palette) Append32(bytes, color & 0xffffff);  // blue, green, red, 0
    return bytes + pixels;
}

QByteArray PaddedRunLengthBitmap(const QImage& indexed) {
    const int width = indexed.width();
    // Rounded up to a multiple of four: a width of 5 gives runs covering 8 pixels, while the
    // header below still says 5.
    const int padded = (width + 3) / 4 * 4;
    QByteArray stream;
    for (int y = indexed.height() - 1; y >= 0; --y) {
        // Reads one byte per pixel, so the image must be in an 8-bit indexed format. Rows go
        // bottom-up, as the bitmap stores them.
        QByteArray row(reinterpret_cast<const char*>(indexed.constScanLine(y)), width);
        row.append(padded - width, '\0');
        for (int x = 0; x < padded;) {
            // A run's length is one byte, hence the limit of 255. Padding joins a run of index 0
            // before it: 7 7 7 0 0 padded to eight becomes three 7s and five 0s.
            int count = 1;
            while (x + count < padded && count < 255 && row[x + count] == row[x]) ++count;
            stream.append(char(count)).append(row[x]);
            x += count;
        }
        // The pair 0, 0 ends a row; the pair 0, 1 after the loop ends the bitmap.
        stream.append(2, '\0');
    }
    stream.append('\0').append('\1');
    return HandMadeBitmap(width, indexed.height(), 8, 1, indexed.colorTable(), stream);
}

QByteArray EncodeJpeg(const QImage& image, JpegSpace space, JpegScans scans) {
    // Kept outside the callback because libjpeg holds a pointer to the script until compression is
    // over.
    const std::vector<jpeg_scan_info> perBit = ScanPerBitScript(InputOf(space, image.size()).Components);
    std::vector<JSAMPLE> row;
    return pictures::EncodeJpeg(
        InputOf(space, image.size()), 95,
        [&](int y) {
            // Replaces the previous row, so the pointer returned is good until the next call.
            row = InputRow(image, y, space);
            return row.data();
        },
        [&](jpeg_compress_struct& info) {
            Store(info, space);
            if (scans == JpegScans::Progressive) jpeg_simple_progression(&info);
            if (scans == JpegScans::ScanPerBit) {
                info.scan_info = perBit.data();
                info.num_scans = static_cast<int>(perBit.size());
            }
        });
}

// Sets a compressor up just far enough for libjpeg to fill in its sampling and scan script, then
// reads them; no picture is compressed.
ScanScript StandardProgression(JpegSpace space, int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    const pictures::JpegInput input = InputOf(space, {width, height});
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = input.Components;
    info.in_color_space = input.ColorSpace;
    jpeg_set_defaults(&info);
    Store(info, space);
    jpeg_simple_progression(&info);

    // Each component's blocks, as libjpeg counts them from the sampling.
    int maxH = 1, maxV = 1;
    for (int i = 0; i < info.num_components; ++i) {
        maxH = std::max(maxH, info.comp_info[i].h_samp_factor);
        maxV = std::max(maxV, info.comp_info[i].v_samp_factor);
    }
    const auto blocks = [](qint64 pixels, int factor, int maxFactor) {
        // Rounds up to whole blocks. For 17 pixels with a largest factor of 2, a component of
        // factor 2 has (34 + 15) / 16 = 3 blocks and one of factor 1 has (17 + 15) / 16 = 2.
        return (pixels * factor + maxFactor * DCTSIZE - 1) / (maxFactor * DCTSIZE);
    };
    std::vector<qint64> componentBlocks;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        componentBlocks.push_back(blocks(width, component.h_samp_factor, maxH) *
                                  blocks(height, component.v_samp_factor, maxV));
    }

    ScanScript script;
    for (const qint64 each : componentBlocks) script.PictureBlocks += each;
    for (int s = 0; s < info.num_scans; ++s) {
        const jpeg_scan_info& scan = info.scan_info[s];
        qint64 covered = 0;
        // A scan counts all blocks of its components, however few coefficients or bits it carries.
        // A 16 x 16 picture with halved chroma has 4 + 1 + 1 blocks, so its shared DC scan covers
        // 6.
        for (int i = 0; i < scan.comps_in_scan; ++i) covered += componentBlocks[scan.component_index[i]];
        script.ScanBlocks.push_back(covered);
    }
    // Frees the scan script and component table too, so both must have been read by now.
    jpeg_destroy_compress(&info);
    return script;
}

namespace {

// The offset of the first marker segment of the given type.
qsizetype FindMarker(const QByteArray& jpeg, bool (*wanted)(uchar)) {
    // Starts after the two-byte start-of-image marker and hops from segment to segment. A
    // segment's length counts its own two bytes but not the marker's, hence the extra 2. The walk
    // holds only up to the first scan, whose compressed data has no length.
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uchar>(jpeg[at + 1]);
        if (wanted(marker)) return at;
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    ADD_FAILURE() << "marker not found";
    return 0;
}

}  // namespace

// Changes the size in the frame header of a copy, baseline (C0) or progressive (C2); the
// compressed data still describes the old size. Marker, length and precision take five bytes, so
// height is at 5 and width at 7.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
    const qsizetype frame = FindMarker(jpeg, [](uchar m) { return m == 0xC0 || m == 0xC2; });
    qToBigEndian<quint16>(static_cast<quint16>(height), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(static_cast<quint16>(width), jpeg.data() + frame + 7);
    return jpeg;
}

qsizetype JpegScanStart(const QByteArray& jpeg) {
    const qsizetype scan = FindMarker(jpeg, [](uchar m) { return m == 0xDA; });
    // Steps over the scan header to the first compressed byte: a three-component header has length
    // 12, so the data begins 14 bytes after the marker.
    return scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
}

QImage Quarters() {
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 24, Qt::red);
    painter.fillRect(32, 0, 32, 24, Qt::green);
    painter.fillRect(0, 24, 32, 24, Qt::blue);
    painter.fillRect(32, 24, 32, 24, Qt::white);
    return image;
}

void ExpectQuarters(const QImage& decoded, bool gray) {
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    const QImage expected = Quarters();
    // Samples the middle of each quarter, far from the edges where JPEG blurs colours together;
    // the tolerance of 6 covers the remaining loss.
    for (const QPoint middle : {QPoint(16, 12), QPoint(48, 12), QPoint(16, 36), QPoint(48, 36)}) {
        const QRgb color = expected.pixel(middle);
        const QRgb want = gray ? qRgb(qGray(color), qGray(color), qGray(color)) : color;
        const QRgb got = decoded.pixel(middle);
        SCOPED_TRACE(QColor(want).name().toStdString() + " at " + std::to_string(middle.x()) + "," +
                     std::to_string(middle.y()) + " decoded as " + QColor(got).name().toStdString());
        EXPECT_NEAR(qRed(got), qRed(want), 6);
        EXPECT_NEAR(qGreen(got), qGreen(want), 6);
        EXPECT_NEAR(qBlue(got), qBlue(want), 6);
    }
}

// An upright bar in diagonal stripes of the colours, on a transparent ground.
QImage Shape(int size, const QList<QRgb>& colours) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Clear);
    // At size 32 the bar fills rows 2 to 27 and columns 4 to 19. The list of colours must not be
    // empty, since its size is the divisor.
    for (int y = size / 16; y < size * 7 / 8; ++y)
        for (int x = size / 8; x < size * 5 / 8; ++x) image.setPixel(x, y, colours[(x + y) % colours.size()]);
    return image;
}

namespace {

// Packs pixels with the leftmost in the highest bits: x = 5 at 1 bit shifts by 2. The value is
// OR-ed in, so the row must start zeroed and each pixel be set once.
void SetBits(QByteArray& row, int x, int bits, uint value) {
    const int perByte = 8 / bits;
    const int shift = bits * (perByte - 1 - x % perByte);
    row[x / perByte] = static_cast<char>(row[x / perByte] | (value << shift));
}

// The entry as a DIB: info header (height doubled), palette, colour rows,
// mask rows, rows bottom-up.
QByteArray Dib(const CursorEntry& entry) {
    const QImage& picture = entry.Picture;
    const int width = picture.width(), height = picture.height(), bits = entry.Bits;
    QList<QRgb> palette;
    if (bits <= 8) {
        // Black is always entry 0, the index that masked-out pixels keep in a zeroed row. Other
        // colours follow in order of appearance, and with black they must fit in 1 << bits entries
        // or the resize drops some.
        palette = {qRgb(0, 0, 0)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (qAlpha(picture.pixel(x, y)) != 0 && !palette.contains(picture.pixel(x, y)))
                    palette.append(picture.pixel(x, y));
        palette.resize(1 << bits, qRgb(0, 0, 0));
    }

    QByteArray bytes;
    for (const quint32 field : {40u, quint32(width), quint32(2 * height)}) AppendLittleEndian(bytes, field);
    AppendLittleEndian<quint16>(bytes, 1);
    AppendLittleEndian<quint16>(bytes, static_cast<quint16>(bits));
    // The remaining header fields stay zero, which means uncompressed and a full palette for the
    // depth.
    for (int field = 0; field < 6; ++field) AppendLittleEndian<quint32>(bytes, 0);
    for (const QRgb colour : palette) AppendLittleEndian<quint32>(bytes, colour & 0xffffff);

    // Rows are padded to four bytes: 20 pixels take 60 bytes at 24 bits and 4 in the mask.
    const qsizetype colourStride = (width * bits + 31) / 32 * 4;
    const qsizetype maskStride = (width + 31) / 32 * 4;
    QByteArray colourRows, maskRows;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray colourRow(colourStride, '\0'), maskRow(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 0) SetBits(maskRow, x, 1, 1);
            // The colour stays zero under a set mask bit, so the screen shows through unchanged.
            if (qAlpha(pixel) == 0 && entry.Kind == Storage::Mask) continue;
            if (bits <= 8) {
                SetBits(colourRow, x, bits, static_cast<uint>(palette.indexOf(pixel)));
            } else {
                char* const at = colourRow.data() + x * bits / 8;
                at[0] = static_cast<char>(qBlue(pixel));
                at[1] = static_cast<char>(qGreen(pixel));
                at[2] = static_cast<char>(qRed(pixel));
                // Needs 32 bits per pixel; at 24 this byte would belong to the next pixel.
                if (entry.Kind == Storage::AlphaChannel) at[3] = static_cast<char>(qAlpha(pixel));
            }
        }
        colourRows += colourRow;
        maskRows += maskRow;
    }
    return bytes + colourRows + maskRows;
}

QByteArray Png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray CursorFile(const std::vector<CursorEntry>& entries, quint16 resourceType) {
    QByteArray directory, images;
    for (const quint16 field : {quint16(0), resourceType, quint16(entries.size())}) AppendLittleEndian(directory, field);
    // Offsets count from the start of the file, past the 6-byte header and 16 bytes per entry: two
    // entries put the first image at 38.
    const auto imagesStart = static_cast<quint32>(6 + 16 * entries.size());
    for (const CursorEntry& entry : entries) {
        const QByteArray image = entry.Kind == Storage::Png ? Png(entry.Picture) : Dib(entry);
        // The size field is one byte, and a side of 256 is written as 0, as the format has it.
        directory.append(static_cast<char>(entry.Picture.width() % 256));
        directory.append(static_cast<char>(entry.Picture.height() % 256));
        directory.append(2, '\0');
        AppendLittleEndian(directory, static_cast<quint16>(entry.HotSpot.x()));
        AppendLittleEndian(directory, static_cast<quint16>(entry.HotSpot.y()));
        AppendLittleEndian(directory, static_cast<quint32>(image.size()));
        // Uses the length of the images gathered so far, so this image must be appended
        // afterwards.
        AppendLittleEndian(directory, static_cast<quint32>(imagesStart + images.size()));
        images += image;
    }
    return directory + images;
}

