// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/bitmapdecoder.h"

#include "framework/filebytes.h"
#include "framework/picturefile.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr quint64 FileHeaderSize = 14;

// The info header sizes Qt's reader understands: OS/2 1.x core header,
// BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER.
constexpr quint32 CoreHeaderSize = 12;
constexpr quint32 InfoHeaderSize = 40;
constexpr quint32 V4HeaderSize = 108;
constexpr quint32 V5HeaderSize = 124;

constexpr quint32 NoCompression = 0;
constexpr quint32 Rle8 = 1;
constexpr quint32 Rle4 = 2;
constexpr quint32 BitFields = 3;

[[noreturn]] void Fail() { throw PictureError("Bitmap image is not valid"); }

// The fields of either info header that the checks need.
struct InfoHeader {
    quint32 Size = 0;
    qint64 Width = 0;
    qint64 Height = 0;  // negative for a top-down bitmap
    quint16 Planes = 0;
    quint16 BitCount = 0;
    quint32 Compression = NoCompression;
    quint32 ImageSize = 0;
    quint32 ColorsUsed = 0;
};

InfoHeader ReadInfoHeader(const uchar* header, quint32 size) {
    InfoHeader info;
    info.Size = size;
    if (size == CoreHeaderSize) {
        // Unsigned here, but Qt reads them as signed 16-bit numbers.
        info.Width = qFromLittleEndian<qint16>(header + 4);
        info.Height = qFromLittleEndian<qint16>(header + 6);
        info.Planes = qFromLittleEndian<quint16>(header + 8);
        info.BitCount = qFromLittleEndian<quint16>(header + 10);
    } else {
        info.Width = qFromLittleEndian<qint32>(header + 4);
        info.Height = qFromLittleEndian<qint32>(header + 8);
        info.Planes = qFromLittleEndian<quint16>(header + 12);
        info.BitCount = qFromLittleEndian<quint16>(header + 14);
        info.Compression = qFromLittleEndian<quint32>(header + 16);
        info.ImageSize = qFromLittleEndian<quint32>(header + 20);
        info.ColorsUsed = qFromLittleEndian<quint32>(header + 32);
    }
    return info;
}

bool IsSupportedLayout(const InfoHeader& info) {
    const quint16 bits = info.BitCount;
    const bool topDown = info.Height < 0;
    const bool core = info.Size == CoreHeaderSize;
    if (info.Planes != 1) return false;
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 24 || (!core && (bits == 16 || bits == 32))))
        return false;
    switch (info.Compression) {
    case NoCompression: return true;
    case Rle8: return bits == 8 && !topDown;
    case Rle4: return bits == 4 && !topDown;
    case BitFields: return bits == 16 || bits == 32;
    default: return false;
    }
}

// Where a checked bitmap keeps what its decoder needs.
struct Layout {
    QSize Size;
    InfoHeader Info;
    quint64 ColorTableStart = 0;
    quint64 Colors = 0;  // entries in the colour table
    quint64 PixelStart = 0;
    quint64 PixelBytes = 0;  // for a run-length bitmap, its stream's length
};

bool IsRunLength(const InfoHeader& info) { return info.Compression == Rle8 || info.Compression == Rle4; }

// Where the header, colour table and pixel data end, checked against the
// file's size, so a decoder never runs out of data and never returns a partial
// picture. bytes holds the file, or at least its headers. Gives nothing for
// anything that is not a complete bitmap.
std::optional<Layout> CheckedLayout(const QByteArray& bytes, quint64 fileSize) {
    const auto present = static_cast<quint64>(bytes.size());
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (present < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return std::nullopt;

    const quint32 headerSize = qFromLittleEndian<quint32>(data + FileHeaderSize);
    if (headerSize != CoreHeaderSize && headerSize != InfoHeaderSize && headerSize != V4HeaderSize &&
        headerSize != V5HeaderSize)
        return std::nullopt;
    if (FileHeaderSize + headerSize > present) return std::nullopt;

    Layout layout;
    const InfoHeader& info = layout.Info = ReadInfoHeader(data + FileHeaderSize, headerSize);
    const qint64 width = info.Width;
    const qint64 height = info.Height < 0 ? -info.Height : info.Height;
    if (width <= 0 || height <= 0 || width * height > MaxPicturePixels) return std::nullopt;
    if (!IsSupportedLayout(info)) return std::nullopt;
    layout.Size = QSize(static_cast<int>(width), static_cast<int>(height));

    layout.ColorTableStart = FileHeaderSize + headerSize;
    quint64 tableEnd = layout.ColorTableStart;
    if (info.BitCount <= 8) {
        layout.Colors = info.ColorsUsed ? info.ColorsUsed : 1u << info.BitCount;
        if (layout.Colors > 256) return std::nullopt;
        tableEnd += layout.Colors * (headerSize == CoreHeaderSize ? 3 : 4);
    } else if (info.Compression == BitFields && headerSize == InfoHeaderSize) {
        tableEnd += 3 * 4;  // the red, green and blue masks
    }
    if (tableEnd > fileSize) return std::nullopt;

    // Like Qt's reader, take the pixels from the data offset unless it points
    // into the headers.
    layout.PixelStart = std::max<quint64>(qFromLittleEndian<quint32>(data + 10), tableEnd);
    const quint64 rowBytes = (quint64(width) * info.BitCount + 31) / 32 * 4;
    layout.PixelBytes = IsRunLength(info) ? info.ImageSize : rowBytes * quint64(height);
    if (IsRunLength(info) && layout.PixelBytes == 0) return std::nullopt;
    if (layout.PixelStart + layout.PixelBytes > fileSize) return std::nullopt;
    return layout;
}

// The colour table of a palette bitmap with an info header (blue, green, red,
// unused), filled up to every index the pixels can hold with black, so no
// pixel value points past it.
QList<QRgb> ColorTable(const QByteArray& bytes, const Layout& layout) {
    QList<QRgb> table(qsizetype(1) << layout.Info.BitCount, qRgb(0, 0, 0));
    const auto* entry = reinterpret_cast<const uchar*>(bytes.constData()) + layout.ColorTableStart;
    for (quint64 i = 0; i < layout.Colors && i < quint64(table.size()); ++i, entry += 4)
        table[qsizetype(i)] = qRgb(entry[2], entry[1], entry[0]);
    return table;
}

// Decodes an RLE8 or RLE4 stream, rows bottom-up, into colour indexes. Qt's
// reader leaves the pixels a damaged stream never reaches unwritten, so the
// stream is decoded here instead: pixels that the stream skips on purpose (a
// line or the bitmap ended early, a delta move) take index 0, and a stream
// that ends without its end-of-bitmap code, moves outside the picture or runs
// past the end of a row's padding is no bitmap. Gives nothing then. Common
// writers (ImageMagick, Windows) encode each row out to its padded width, as
// if it were stored uncompressed: a run into the padding is cut at the row's
// end, as Windows and Qt's reader do.
std::optional<QImage> DecodeRunLength(const QByteArray& bytes, const Layout& layout) {
    const int width = layout.Size.width();
    const int height = layout.Size.height();
    const bool fourBits = layout.Info.Compression == Rle4;
    // The row's width in pixels padded to whole 32-bit words.
    const int paddedWidth = fourBits ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4;
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return std::nullopt;
    image.setColorTable(ColorTable(bytes, layout));
    image.fill(0);

    const auto* stream = reinterpret_cast<const uchar*>(bytes.constData()) + layout.PixelStart;
    const quint64 length = layout.PixelBytes;
    quint64 at = 0;
    int x = 0;
    int y = 0;  // rows from the bottom
    // The pixel at (x, y) onwards gets count indexes, those in the picture
    // written by write(row + x, pixels).
    const auto put = [&](int count, const auto& write) {
        if (y >= height || count > paddedWidth - x) return false;
        if (x < width) write(image.scanLine(height - 1 - y) + x, std::min(count, width - x));
        x += count;
        return true;
    };
    const auto nibble = [](uchar pair, int i) { return uchar(i % 2 ? pair & 0x0f : pair >> 4); };

    while (at + 2 <= length) {
        const uchar count = stream[at];
        const uchar code = stream[at + 1];
        at += 2;
        if (count > 0) {  // a run of one index, or of two alternating ones in RLE4
            const auto run = [&](uchar* pixels, int n) {
                if (!fourBits) return void(std::memset(pixels, code, std::size_t(n)));
                for (int i = 0; i < n; ++i) pixels[i] = nibble(code, i);
            };
            if (!put(count, run)) return std::nullopt;
            continue;
        }
        switch (code) {
        case 0:  // end of line
            if (y >= height) return std::nullopt;
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return image;
        case 2:  // delta: right and up
            if (at + 2 > length || stream[at] > width - x || stream[at + 1] >= height - y) return std::nullopt;
            x += stream[at];
            y += stream[at + 1];
            at += 2;
            break;
        default: {  // code indexes stored one by one, padded to a 16-bit boundary
            const quint64 stored = fourBits ? (code + 1) / 2 : code;
            if (at + stored > length) return std::nullopt;
            const uchar* const literal = stream + at;
            const auto copy = [&](uchar* pixels, int n) {
                if (!fourBits) return void(std::memcpy(pixels, literal, std::size_t(n)));
                for (int i = 0; i < n; ++i) pixels[i] = nibble(literal[i / 2], i);
            };
            if (!put(code, copy)) return std::nullopt;
            at += (stored + 1) / 2 * 2;
        }
        }
    }
    return std::nullopt;  // the data ended before the end-of-bitmap code
}

QImage ReadWithQt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);  // shares the bytes, copies nothing
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(static_cast<int>(MaxPicturePixels * 4 >> 20));
    QImage image;
    if (!reader.read(&image)) Fail();
    return image;
}

bool IsPlainTrueColour(const InfoHeader& info) { return info.Compression == NoCompression && info.BitCount == 24; }

// A bitmap's bytes in order: first those already read (the head), then those
// read on from the file, if there is one.
class ByteStream {
public:
    ByteStream(const QByteArray& head, FileReader* file) : head_(head), file_(file) {}

    // Copies the next count bytes into `into`; false when the file ends first.
    bool Take(uchar* into, quint64 count) {
        const quint64 fromHead = std::min<quint64>(count, quint64(head_.size()) - std::min<quint64>(at_, head_.size()));
        if (fromHead > 0) std::memcpy(into, head_.constData() + at_, fromHead);
        at_ += fromHead;
        const quint64 rest = count - fromHead;
        if (rest == 0) return true;
        if (!file_) return false;
        const auto read = quint64(file_->Read(reinterpret_cast<char*>(into + fromHead), qsizetype(rest)));
        at_ += read;
        return read == rest;
    }

    // Passes over bytes up to offset; false when the file ends first.
    bool SkipTo(quint64 offset) {
        uchar skipped[4096];
        while (at_ < offset)
            if (!Take(skipped, std::min<quint64>(offset - at_, sizeof skipped))) return false;
        return true;
    }

private:
    const QByteArray& head_;
    FileReader* file_;
    quint64 at_ = 0;
};

// An uncompressed 24-bit bitmap, its rows taken a few at a time as they come,
// so that the file's bytes are never held whole, into a picture of three bytes
// a pixel like the bitmap's own (red first, as Qt draws fastest). Gives
// nothing when the data ends early; stops between the rows once stop is set.
std::optional<QImage> DecodeTrueColour(ByteStream& stream, const Layout& layout, const StopFlag* stop = nullptr) {
    const int width = layout.Size.width();
    const int height = layout.Size.height();
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull() || !stream.SkipTo(layout.PixelStart)) return std::nullopt;
    const quint64 rowBytes = (quint64(width) * 3 + 3) / 4 * 4;
    const int rowsAtOnce = int(std::clamp<quint64>((quint64(1) << 18) / rowBytes, 1, quint64(height)));
    std::vector<uchar> rows(rowBytes * rowsAtOnce);
    const bool topDown = layout.Info.Height < 0;
    for (int first = 0; first < height; first += rowsAtOnce) {
        if (StopAsked(stop)) throw DecodingStopped();
        const int count = std::min(rowsAtOnce, height - first);
        if (!stream.Take(rows.data(), rowBytes * count)) return std::nullopt;
        // The bitmap's blue-first pixels turned red-first by Qt's own routine,
        // which is several times faster than a plain loop.
        QImage part(rows.data(), width, count, qsizetype(rowBytes), QImage::Format_BGR888);
        part.rgbSwap();
        for (int i = 0; i < count; ++i)
            std::memcpy(image.scanLine(topDown ? first + i : height - 1 - first - i), part.constScanLine(i),
                        std::size_t(width) * 3);
    }
    return image;
}

}  // namespace

QImage DecodeBitmap(const QByteArray& bytes) {
    const std::optional<Layout> layout = CheckedLayout(bytes, bytes.size());
    if (!layout) Fail();
    std::optional<QImage> image;
    if (IsPlainTrueColour(layout->Info)) {
        ByteStream stream(bytes, nullptr);
        image = DecodeTrueColour(stream, *layout);
    } else if (IsRunLength(layout->Info)) {
        image = DecodeRunLength(bytes, *layout);
    } else {
        return ReadWithQt(bytes);
    }
    if (!image) Fail();
    return *std::move(image);
}

QImage DecodeBitmapFile(FileReader& file, qsizetype maxBytes, const StopFlag* stop) {
    constexpr qsizetype HeadBytes = 4096;  // more than a bitmap's headers
    QByteArray bytes;
    file.ReadOn(bytes, std::min(HeadBytes, maxBytes));
    const std::optional<Layout> layout = CheckedLayout(bytes, std::numeric_limits<quint64>::max());
    if (!layout || layout->PixelStart + layout->PixelBytes > quint64(maxBytes)) Fail();
    if (IsPlainTrueColour(layout->Info)) {
        ByteStream stream(bytes, &file);
        std::optional<QImage> image = DecodeTrueColour(stream, *layout, stop);
        if (!image) Fail();
        return *std::move(image);
    }
    const auto fileBytes = qsizetype(layout->PixelStart + layout->PixelBytes);
    if (bytes.size() > fileBytes) bytes.truncate(fileBytes);
    else file.ReadOn(bytes, fileBytes);
    return DecodeBitmap(bytes);
}

QSize BitmapSize(const QByteArray& bytes) {
    const std::optional<Layout> layout = CheckedLayout(bytes, bytes.size());
    if (!layout) Fail();
    return layout->Size;
}
