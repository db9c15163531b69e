// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/render/compactbitmap.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int MaxColours = 256;
// Of a palette for more colours than it holds, the entries given to the most
// used colours; the rest go to the colours farthest from all entries yet, so
// that a small mark of a colour of its own keeps it.
constexpr int MostUsedEntries = 192;

struct ColourUse {
    QRgb Colour;
    qsizetype Pixels;
};

// The colours the picture uses, the most used first (ties by colour, so the
// order never depends on the hash's).
std::vector<ColourUse> ColoursByUse(const QImage& picture) {
    QHash<QRgb, qsizetype> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) ++pixels[row[x]];
    }
    std::vector<ColourUse> uses;
    uses.reserve(std::size_t(pixels.size()));
    for (auto it = pixels.cbegin(); it != pixels.cend(); ++it) uses.push_back({it.key(), it.value()});
    std::sort(uses.begin(), uses.end(), [](const ColourUse& a, const ColourUse& b) {
        return a.Pixels != b.Pixels ? a.Pixels > b.Pixels : a.Colour < b.Colour;
    });
    return uses;
}

int Distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b), green = qGreen(a) - qGreen(b), blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

// The palette for the colours and, for each colour, the index of its entry:
// every colour its own entry when they fit, else the most used ones and then,
// one by one, the colour farthest from every entry so far, each colour taking
// its nearest entry.
std::pair<QList<QRgb>, std::vector<int>> PaletteFor(const std::vector<ColourUse>& uses) {
    const auto count = uses.size();
    QList<QRgb> palette;
    std::vector<int> entry(count, 0);
    std::vector<int> distance(count, std::numeric_limits<int>::max());
    const auto add = [&](std::size_t colour) {
        const auto index = int(palette.size());
        palette.append(uses[colour].Colour);
        for (std::size_t i = 0; i < count; ++i) {
            const int d = Distance(uses[i].Colour, uses[colour].Colour);
            if (d < distance[i]) distance[i] = d, entry[i] = index;
        }
    };
    if (count <= MaxColours) {
        for (std::size_t i = 0; i < count; ++i) palette.append(uses[i].Colour), entry[i] = int(i);
        return {palette, entry};
    }
    for (std::size_t i = 0; i < MostUsedEntries; ++i) add(i);
    while (palette.size() < MaxColours)
        add(std::size_t(std::max_element(distance.begin(), distance.end()) - distance.begin()));
    return {palette, entry};
}

void Append16(QByteArray& bytes, quint16 value) {
    const quint16 stored = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

void Append32(QByteArray& bytes, quint32 value) {
    const quint32 stored = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// One row of indexes run-length encoded: runs of two or more alike as a
// count and the index, stretches of three or more unlike stored as they are
// (padded to 16 bits), single pixels between as runs of one.
void EncodeRow(QByteArray& stream, const uchar* row, int width, bool fourBits) {
    constexpr int MaxRun = 255;
    const auto alike = [&](int x) {
        int run = 1;
        while (x + run < width && run < MaxRun && row[x + run] == row[x]) ++run;
        return run;
    };
    const auto code = [&](uchar index) { return char(fourBits ? index << 4 | index : index); };
    for (int x = 0; x < width;) {
        if (const int run = alike(x); run >= 2) {
            stream.append(char(run)).append(code(row[x]));
            x += run;
            continue;
        }
        const int start = x;
        while (x < width && x - start < MaxRun && (x + 1 == width || row[x + 1] != row[x])) ++x;
        const int stored = x - start;
        if (stored < 3) {
            for (int i = start; i < x; ++i) stream.append('\1').append(code(row[i]));
            continue;
        }
        stream.append('\0').append(char(stored));
        const qsizetype bytes = fourBits ? (stored + 1) / 2 : stored;
        for (qsizetype i = 0; i < bytes; ++i)
            stream.append(fourBits ? char(row[start + 2 * i] << 4 | (2 * i + 1 < stored ? row[start + 2 * i + 1] : 0))
                                   : char(row[start + i]));
        if (bytes % 2) stream.append('\0');
    }
}

}  // namespace

QImage ToPalette(const QImage& picture) {
    const QImage colours = picture.convertToFormat(QImage::Format_RGB32);
    const std::vector<ColourUse> uses = ColoursByUse(colours);
    const auto [palette, entry] = PaletteFor(uses);
    QHash<QRgb, uchar> indexOf;
    for (std::size_t i = 0; i < uses.size(); ++i) indexOf.insert(uses[i].Colour, uchar(entry[i]));

    QImage indexed(colours.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < colours.width(); ++x) to[x] = indexOf.value(from[x]);
    }
    return indexed;
}

QByteArray EncodeRunLengthBitmap(const QImage& indexed) {
    const QList<QRgb> palette = indexed.colorTable();
    const bool fourBits = palette.size() <= 16;
    QByteArray stream;
    for (int y = indexed.height() - 1; y >= 0; --y) {
        EncodeRow(stream, indexed.constScanLine(y), indexed.width(), fourBits);
        stream.append('\0').append(y > 0 ? '\0' : '\1');  // end of line; after the last, of the bitmap
    }

    constexpr quint32 HeadersSize = 14 + 40;
    constexpr quint32 DotsPerMeter = 3780;  // 96 dots per inch
    const quint32 pixelStart = HeadersSize + 4 * quint32(palette.size());
    QByteArray bytes("BM");
    Append32(bytes, pixelStart + quint32(stream.size()));
    Append32(bytes, 0);
    Append32(bytes, pixelStart);
    Append32(bytes, 40);
    Append32(bytes, quint32(indexed.width()));
    Append32(bytes, quint32(indexed.height()));
    Append16(bytes, 1);                    // planes
    Append16(bytes, fourBits ? 4 : 8);     // bits a pixel
    Append32(bytes, fourBits ? 2 : 1);     // BI_RLE4, BI_RLE8
    Append32(bytes, quint32(stream.size()));
    Append32(bytes, DotsPerMeter);
    Append32(bytes, DotsPerMeter);
    Append32(bytes, quint32(palette.size()));  // colours used
    Append32(bytes, 0);                        // all of them important
    for (const QRgb colour : palette) Append32(bytes, colour & 0xffffff);  // blue, green, red, 0
    return bytes + stream;
}
