#include "framework/bitmapdecoder.h"

#include "framework/picturefile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <optional>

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

// Where the header, colour table and pixel data end, checked against the byte
// count, so the reader never runs out of data and never returns a partial
// picture. Gives the size, or nothing for anything that is not a complete
// bitmap.
std::optional<QSize> CheckedSize(const QByteArray& bytes) {
    const auto fileSize = static_cast<quint64>(bytes.size());
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (fileSize < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return std::nullopt;

    const quint32 headerSize = qFromLittleEndian<quint32>(data + FileHeaderSize);
    if (headerSize != CoreHeaderSize && headerSize != InfoHeaderSize && headerSize != V4HeaderSize &&
        headerSize != V5HeaderSize)
        return std::nullopt;
    if (FileHeaderSize + headerSize > fileSize) return std::nullopt;

    const InfoHeader info = ReadInfoHeader(data + FileHeaderSize, headerSize);
    const qint64 width = info.Width;
    const qint64 height = info.Height < 0 ? -info.Height : info.Height;
    if (width <= 0 || height <= 0 || width * height > MaxPicturePixels) return std::nullopt;
    if (!IsSupportedLayout(info)) return std::nullopt;

    quint64 tableEnd = FileHeaderSize + headerSize;
    if (info.BitCount <= 8) {
        const quint64 colors = info.ColorsUsed ? info.ColorsUsed : 1u << info.BitCount;
        if (colors > 256) return std::nullopt;
        tableEnd += colors * (headerSize == CoreHeaderSize ? 3 : 4);
    } else if (info.Compression == BitFields && headerSize == InfoHeaderSize) {
        tableEnd += 3 * 4;  // the red, green and blue masks
    }
    if (tableEnd > fileSize) return std::nullopt;

    // Like Qt's reader, take the pixels from the data offset unless it points
    // into the headers.
    const quint64 pixelStart = std::max<quint64>(qFromLittleEndian<quint32>(data + 10), tableEnd);
    const bool runLength = info.Compression == Rle8 || info.Compression == Rle4;
    const quint64 rowBytes = (quint64(width) * info.BitCount + 31) / 32 * 4;
    const quint64 pixelBytes = runLength ? info.ImageSize : rowBytes * quint64(height);
    if (runLength && pixelBytes == 0) return std::nullopt;
    if (pixelStart + pixelBytes > fileSize) return std::nullopt;

    return QSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

QImage DecodeBitmap(const QByteArray& bytes) {
    if (!CheckedSize(bytes)) Fail();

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

QSize BitmapSize(const QByteArray& bytes) {
    const auto size = CheckedSize(bytes);
    if (!size) Fail();
    return *size;
}
