// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/cursorfile.h"

#include "exercise/datafiles.h"
#include "framework/filebytes.h"
#include "framework/picturefile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Turns a Windows cursor file into a picture with transparency and a hot spot. DecodeCursor reads
// the directory, picks the entry nearest the wanted size, decodes it as PNG or DIB, and scales
// picture and hot spot together. Offsets and sizes from the file are checked before the bytes they
// point to are read, so the order of the checks matters. On Windows, LoadCursorFile lets the
// system load the file and reads the picture back from the cursor handle; elsewhere it hands the
// file's bytes to DecodeCursor. Failed decoding ends in an empty optional.
constexpr qsizetype DirectoryHeaderSize = 6;
constexpr qsizetype DirectoryEntrySize = 16;
constexpr quint16 CursorResource = 2;  // an icon file has 1 here
// Also the size that a directory byte of 0 stands for, as a byte cannot hold 256.
constexpr int MaxSide = 256;
constexpr qsizetype MaxCursorFileBytes = qsizetype(1) << 24;

constexpr quint32 InfoHeaderSize = 40;
constexpr quint32 NoCompression = 0;

// What the directory says of one picture. Width and Height only serve to choose an entry; the
// decoded image supplies the real size. Offset counts from the start of the file, and neither it
// nor Size is checked before DecodeEntry.
struct CursorEntry {
    int Width = 0;
    int Height = 0;
    QPoint HotSpot;
    quint32 Offset = 0;
    quint32 Size = 0;
};

// The entries of a cursor file's directory; none when the bytes are not one.
std::vector<CursorEntry> ReadDirectory(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // The length test must stay first, since the reads after it need the header's bytes.
    if (bytes.size() < DirectoryHeaderSize || qFromLittleEndian<quint16>(data) != 0 || qFromLittleEndian<quint16>(data + 2) != CursorResource)
        return {};
    const quint16 count = qFromLittleEndian<quint16>(data + 4);
    // Two entries need 6 + 2 * 16 = 38 bytes. A count of 0 passes and gives an empty list, the
    // same answer as for bytes that are no cursor file.
    if (DirectoryHeaderSize + count * DirectoryEntrySize > bytes.size()) return {};

    std::vector<CursorEntry> entries;
    for (quint16 i = 0; i < count; ++i) {
        const uchar* const entry = data + DirectoryHeaderSize + i * DirectoryEntrySize;
        // The file stores the size at byte 8 and the offset at byte 12, while the struct takes the
        // offset first, hence the crossed order.
        entries.push_back({entry[0] ? entry[0] : MaxSide, entry[1] ? entry[1] : MaxSide,
                           QPoint(qFromLittleEndian<quint16>(entry + 4), qFromLittleEndian<quint16>(entry + 6)), qFromLittleEndian<quint32>(entry + 12),
                           qFromLittleEndian<quint32>(entry + 8)});
    }
    return entries;
}

// The list must not be empty, as the result of min_element is dereferenced. The reference points
// into the caller's vector, which has to outlive it.
const CursorEntry& NearestEntry(const std::vector<CursorEntry>& entries, int size) {
    const auto distance = [size](const CursorEntry& e) { return std::abs(e.Width - size) + std::abs(e.Height - size); };
    return *std::min_element(entries.begin(), entries.end(), [&](const CursorEntry& a, const CursorEntry& b) {
        if (distance(a) != distance(b)) return distance(a) < distance(b);
        // On equal distance the larger picture wins: for size 32, entries of 24 by 24 and 40 by 40
        // are both 16 away, and the 40 is taken, since shrinking loses less than enlarging.
        return a.Width * a.Height > b.Width * b.Height;
    });
}

// The colour of pixel x in one row of a DIB's colour bitmap.
QRgb ColorAt(const uchar* row, int x, int bits, const uchar* palette, quint32 colors) {
    if (bits >= 24) {
        const uchar* const p = row + x * (bits / 8);
        // The file stores blue, green, red; with 32 bits a fourth byte follows, which DecodeDib
        // reads itself.
        return qRgb(p[2], p[1], p[0]);
    }
    const int perByte = 8 / bits;
    // The leftmost pixel sits in the highest bits. With 4 bits, x = 2 gives shift 4 and x = 3
    // gives shift 0, both in byte 1.
    const int shift = bits * (perByte - 1 - x % perByte);
    const quint32 index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
    // A palette may be shorter than the index range; without this test such an index would read
    // colour rows as palette entries.
    if (index >= colors) return qRgb(0, 0, 0);
    const uchar* const p = palette + 4 * index;
    return qRgb(p[2], p[1], p[0]);
}

// Expects 4 bytes a pixel. If each fourth byte is 0, the picture is taken to have no alpha, and
// DecodeDib uses the mask; otherwise the whole cursor would be invisible.
bool HasAlphaChannel(const uchar* pixels, qsizetype stride, int width, int height) {
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (pixels[row * stride + 4 * x + 3] != 0) return true;
    return false;
}

// A cursor entry in DIB form: an info header whose height counts the colour
// bitmap and the AND mask together, the palette, the colour rows, the mask
// rows, both bottom-up.
std::optional<QImage> DecodeDib(const uchar* data, quint32 size) {
    // Covers the fixed fields read below, the last of which ends at byte 36.
    if (size < InfoHeaderSize) return std::nullopt;
    const quint32 headerSize = qFromLittleEndian<quint32>(data);
    const qint32 width = qFromLittleEndian<qint32>(data + 4);
    const qint32 doubleHeight = qFromLittleEndian<qint32>(data + 8);
    const quint16 planes = qFromLittleEndian<quint16>(data + 12);
    const quint16 bits = qFromLittleEndian<quint16>(data + 14);
    const quint32 compression = qFromLittleEndian<quint32>(data + 16);
    const quint32 colorsUsed = qFromLittleEndian<quint32>(data + 32);

    if (headerSize < InfoHeaderSize || headerSize > size) return std::nullopt;
    // The height must be even because it counts two bitmaps of equal height. Negative heights are
    // refused, so the rows are always taken as bottom-up.
    if (width <= 0 || width > MaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > MaxSide)
        return std::nullopt;
    if (planes != 1 || compression != NoCompression) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // A count of 0 means the full palette, 16 colours at 4 bits. Above 8 bits no palette is
    // expected.
    const quint32 colors = bits > 8 ? 0 : colorsUsed ? colorsUsed : 1u << bits;
    // Also bounds 4 * colors, which is computed in 32 bits below.
    if (bits <= 8 && colors > 1u << bits) return std::nullopt;

    const int height = doubleHeight / 2;
    // Rows are padded to whole groups of 4 bytes: 33 pixels at 1 bit make (33 + 31) / 32 * 4 = 8
    // bytes.
    const qsizetype colorStride = (qsizetype(width) * bits + 31) / 32 * 4;
    const qsizetype maskStride = (qsizetype(width) + 31) / 32 * 4;
    // The pointers and row reads below rest on this test. A 32 by 32 picture at 4 bits needs 40 +
    // 64 + (16 + 4) * 32 = 744 bytes.
    if (headerSize + 4 * qsizetype(colors) + (colorStride + maskStride) * height > qsizetype(size)) return std::nullopt;

    const uchar* const palette = data + headerSize;
    const uchar* const colorRows = palette + 4 * colors;
    const uchar* const maskRows = colorRows + colorStride * height;
    const bool alphaChannel = bits == 32 && HasAlphaChannel(colorRows, colorStride, width, height);

    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row) {
        const uchar* const colorRow = colorRows + row * colorStride;
        const uchar* const maskRow = maskRows + row * maskStride;
        // The first row in the file is the lowest of the picture, so row 0 goes to height - 1.
        auto* const out = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - row));
        for (int x = 0; x < width; ++x) {
            const QRgb color = ColorAt(colorRow, x, bits, palette, colors);
            // A set bit means transparent, highest bit first: x = 10 tests 0x20 in byte 1.
            const bool masked = maskRow[x / 8] & (0x80 >> (x % 8));
            // An alpha channel overrides the mask. Without one, a masked pixel is fully
            // transparent whatever its colour.
            const int alpha = alphaChannel ? colorRow[4 * x + 3] : masked ? 0 : 255;
            out[x] = qRgba(qRed(color), qGreen(color), qBlue(color), alpha);
        }
    }
    return image;
}

bool IsPng(const uchar* data, quint32 size) {
    static constexpr uchar Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is compared first, so a short entry is not read past its end.
    return size >= sizeof Signature && std::equal(std::begin(Signature), std::end(Signature), data);
}

std::optional<QImage> DecodePng(const QByteArray& bytes, quint32 offset, quint32 size) {
    QBuffer buffer;
    // sliced() requires the range to lie inside the bytes, which DecodeEntry has checked.
    buffer.setData(bytes.sliced(offset, size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Keeps the reader to PNG instead of letting it choose a format from the contents.
    reader.setAutoDetectImageFormat(false);
    const QSize pngSize = reader.size();
    // The size comes from the header, so an oversized picture is refused before it is decoded. An
    // unreadable header gives a size of -1, which passes here and is left for read() to refuse.
    if (pngSize.width() > MaxSide || pngSize.height() > MaxSide) return std::nullopt;
    QImage image;
    if (!reader.read(&image)) return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::optional<QImage> DecodeEntry(const QByteArray& bytes, const CursorEntry& entry) {
    // Added in 64 bits: in 32 bits, an offset of 0xFFFFFFF0 and a size of 0x20 would wrap round to
    // 0x10 and pass.
    if (quint64(entry.Offset) + entry.Size > quint64(bytes.size())) return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + entry.Offset;
    return IsPng(data, entry.Size) ? DecodePng(bytes, entry.Offset, entry.Size) : DecodeDib(data, entry.Size);
}

}  // namespace

std::optional<CursorPicture> DecodeCursor(const QByteArray& bytes, int defaultSize) {
    const std::vector<CursorEntry> entries = ReadDirectory(bytes);
    // Also meets NearestEntry's need for at least one entry.
    if (entries.empty() || defaultSize <= 0) return std::nullopt;
    const CursorEntry& entry = NearestEntry(entries, defaultSize);
    std::optional<QImage> image = DecodeEntry(bytes, entry);
    // Only the nearest entry is tried; if it cannot be decoded, the others are not used instead.
    if (!image) return std::nullopt;

    const int width = image->width();
    const int height = image->height();
    // Clamped to the decoded picture and not to the directory's size: a hot spot at 40 in a
    // picture 32 wide becomes 31.
    const QPoint hotSpot(std::clamp(entry.HotSpot.x(), 0, width - 1), std::clamp(entry.HotSpot.y(), 0, height - 1));
    if (width == defaultSize && height == defaultSize) return CursorPicture{std::move(*image), hotSpot};
    // The hot spot is scaled along with the picture: from 48 to 32, x = 12 becomes 12 * 32 / 48 =
    // 8. As it was clamped first, the result stays below defaultSize.
    return CursorPicture{
        image->scaled(defaultSize, defaultSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        QPoint(hotSpot.x() * defaultSize / width, hotSpot.y() * defaultSize / height)};
}

#ifdef _WIN32
namespace {

// The size of a loaded cursor's picture: that of its colour bitmap, or of its
// mask alone, which for a black-and-white cursor holds the AND mask above the
// XOR one.
QSize CursorSize(const ICONINFO& info) {
    BITMAP bitmap{};
    // A failure gives an invalid size, which LoadCursorFile sees as empty and answers with no
    // picture.
    if (!GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap)) return {};
    return QSize(bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2);
}

// The cursor drawn by the system into a fresh transparent black picture,
// either whole (DI_NORMAL) or only its mask (DI_MASK, white where the
// cursor is transparent).
QImage DrawCursor(HICON cursor, QSize size, UINT what) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.width();
    format.bmiHeader.biHeight = -size.height();  // top row first, as QImage
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    QImage image;
    const HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    if (const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0)) {
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        if (DrawIconEx(dc, 0, 0, cursor, size.width(), size.height(), 0, nullptr, what)) {
            // GDI may queue its drawing, so it has to be finished before the pixels are read
            // directly.
            GdiFlush();
            // The QImage only wraps the bitmap's memory, which goes with DeleteObject; copy()
            // gives the result pixels of its own.
            image = QImage(static_cast<const uchar*>(bits), size.width(), size.height(),
                           QImage::Format_ARGB32_Premultiplied).copy();
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return image;
}

// The cursor's picture with its transparency: its own alpha channel where it
// has one, else its mask.
QImage CursorImage(HICON cursor, QSize size) {
    const QImage drawn = DrawCursor(cursor, size, DI_NORMAL);
    if (drawn.isNull()) return {};
    const auto pixels = [](const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
    bool hasAlpha = false;
    // Drawing a cursor without an alpha channel leaves the alpha bytes at 0, so one other value is
    // enough to show that it has one.
    for (int y = 0; y < size.height() && !hasAlpha; ++y)
        hasAlpha = std::any_of(pixels(drawn, y), pixels(drawn, y) + size.width(), [](QRgb p) { return qAlpha(p) != 0; });
    // Changes premultiplied colours to plain ones, the same format the mask branch and DecodeDib
    // produce.
    if (hasAlpha) return drawn.convertToFormat(QImage::Format_ARGB32);

    const QImage mask = DrawCursor(cursor, size, DI_MASK);
    if (mask.isNull()) return {};
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* const into = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            into[x] = qRed(pixels(mask, y)[x]) ? 0 : pixels(drawn, y)[x] | 0xff000000;
    }
    return image;
}

}  // namespace

// On Windows the system loads the cursor itself, straight from the file at its
// default cursor size, as it does for any program.
std::optional<CursorPicture> LoadCursorFile(const std::string& composedPath, int) {
    const auto cursor = static_cast<HICON>(LoadImageA(nullptr, NativePath(composedPath).c_str(), IMAGE_CURSOR, 0, 0,
                                                      LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!cursor) return std::nullopt;
    std::optional<CursorPicture> picture;
    ICONINFO info{};
    if (GetIconInfo(cursor, &info)) {
        const QSize size = CursorSize(info);
        const QImage image = size.isEmpty() ? QImage() : CursorImage(cursor, size);
        // The hot spot needs no scaling, since the picture is drawn at the loaded cursor's own
        // size.
        if (!image.isNull()) picture = CursorPicture{image, QPoint(int(info.xHotspot), int(info.yHotspot))};
        // GetIconInfo hands out copies of the bitmaps that the caller must delete; a
        // black-and-white cursor has no colour bitmap.
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    // Loaded without LR_SHARED, so the handle belongs to this function. The picture has its own
    // pixels and stays valid.
    DestroyCursor(cursor);
    return picture;
}
#else
std::optional<CursorPicture> LoadCursorFile(const std::string& composedPath, int defaultSize) {
    try {
        // A PictureError from reading ends like undecodable bytes, in an empty result; other
        // exceptions go on to the caller.
        return DecodeCursor(ReadFileBytes(NativePath(composedPath), MaxCursorFileBytes), defaultSize);
    } catch (const PictureError&) {
        return std::nullopt;
    }
}
#endif
