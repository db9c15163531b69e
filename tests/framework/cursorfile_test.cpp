#include "framework/cursorfile.h"

#include "testpictures.h"
#include "tests/exercise/tempdatafolder.h"

#include <QBuffer>

#include <random>
#include <vector>

namespace {

using CursorFiles = TempDataFolder;

enum class Storage { Mask, AlphaChannel, Png };

struct Entry {
    QImage Picture;  // Format_ARGB32; alpha 0 where the AND mask is set
    int Bits;
    QPoint HotSpot;
    Storage Kind = Storage::Mask;
};

const QRgb Clear = qRgba(0, 0, 0, 0);
const QList<QRgb> BlackAndWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
const QList<QRgb> Colours = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(20, 40, 250)};

// An upright bar in diagonal stripes of the colours, on a transparent ground.
QImage Shape(int size, const QList<QRgb>& colours) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Clear);
    for (int y = size / 16; y < size * 7 / 8; ++y)
        for (int x = size / 8; x < size * 5 / 8; ++x) image.setPixel(x, y, colours[(x + y) % colours.size()]);
    return image;
}

void SetBits(QByteArray& row, int x, int bits, uint value) {
    const int perByte = 8 / bits;
    const int shift = bits * (perByte - 1 - x % perByte);
    row[x / perByte] = static_cast<char>(row[x / perByte] | (value << shift));
}

// The entry as a DIB: info header (height doubled), palette, colour rows,
// mask rows, rows bottom-up.
QByteArray Dib(const Entry& entry) {
    const QImage& picture = entry.Picture;
    const int width = picture.width(), height = picture.height(), bits = entry.Bits;
    QList<QRgb> palette;
    if (bits <= 8) {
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
    for (int field = 0; field < 6; ++field) AppendLittleEndian<quint32>(bytes, 0);
    for (const QRgb colour : palette) AppendLittleEndian<quint32>(bytes, colour & 0xffffff);

    const qsizetype colourStride = (width * bits + 31) / 32 * 4;
    const qsizetype maskStride = (width + 31) / 32 * 4;
    QByteArray colourRows, maskRows;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray colourRow(colourStride, '\0'), maskRow(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 0) SetBits(maskRow, x, 1, 1);
            if (qAlpha(pixel) == 0 && entry.Kind == Storage::Mask) continue;
            if (bits <= 8) {
                SetBits(colourRow, x, bits, static_cast<uint>(palette.indexOf(pixel)));
            } else {
                char* const at = colourRow.data() + x * bits / 8;
                at[0] = static_cast<char>(qBlue(pixel));
                at[1] = static_cast<char>(qGreen(pixel));
                at[2] = static_cast<char>(qRed(pixel));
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

// A cursor file (or, with resourceType 1, an icon file) of the entries.
QByteArray CursorFile(const std::vector<Entry>& entries, quint16 resourceType = 2) {
    QByteArray directory, images;
    for (const quint16 field : {quint16(0), resourceType, quint16(entries.size())}) AppendLittleEndian(directory, field);
    const auto imagesStart = static_cast<quint32>(6 + 16 * entries.size());
    for (const Entry& entry : entries) {
        const QByteArray image = entry.Kind == Storage::Png ? Png(entry.Picture) : Dib(entry);
        directory.append(static_cast<char>(entry.Picture.width() % 256));
        directory.append(static_cast<char>(entry.Picture.height() % 256));
        directory.append(2, '\0');
        AppendLittleEndian(directory, static_cast<quint16>(entry.HotSpot.x()));
        AppendLittleEndian(directory, static_cast<quint16>(entry.HotSpot.y()));
        AppendLittleEndian(directory, static_cast<quint32>(image.size()));
        AppendLittleEndian(directory, static_cast<quint32>(imagesStart + images.size()));
        images += image;
    }
    return directory + images;
}

TEST_F(CursorFiles, TakesTheEntryNearestTheDefaultSize) {
    const QImage colour48 = Shape(48, Colours);
    const QImage mono32 = Shape(32, BlackAndWhite);
    Put("Data/Cur/CP_07HAN.CUR", CursorFile({{colour48, 8, {9, 4}}, {mono32, 1, {5, 2}}}).toStdString());

    const auto standard = LoadCursorFile("data\\cur\\cp_07han.cur");
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->Image, mono32);
    EXPECT_EQ(standard->HotSpot, QPoint(5, 2));

    const auto large = LoadCursorFile("data\\cur\\cp_07han.cur", 48);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Image, colour48);
    EXPECT_EQ(large->HotSpot, QPoint(9, 4));

    const auto between = LoadCursorFile("data\\cur\\cp_07han.cur", 44);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->Image.size(), QSize(44, 44));
    EXPECT_EQ(between->HotSpot, QPoint(8, 3));
}

TEST(Cursors, EveryEntryFormDecodesToItsPixels) {
    QImage translucent = Shape(22, Colours);
    translucent.setPixel(5, 10, qRgba(255, 0, 0, 128));
    translucent.setPixel(6, 10, qRgba(0, 0, 255, 1));
    const struct {
        const char* name;
        Entry entry;
    } cases[] = {
        {"1 bit", {Shape(22, BlackAndWhite), 1, {3, 1}}},
        {"4 bits", {Shape(22, Colours), 4, {3, 1}}},
        {"8 bits", {Shape(22, Colours), 8, {3, 1}}},
        {"24 bits", {Shape(22, Colours), 24, {3, 1}}},
        {"32 bits with the mask only", {Shape(22, Colours), 32, {3, 1}}},
        {"32 bits with alpha", {translucent, 32, {3, 1}, Storage::AlphaChannel}},
        {"PNG", {translucent, 32, {3, 1}, Storage::Png}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cursor = DecodeCursor(CursorFile({c.entry}), 22);
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->Image, c.entry.Picture);
        EXPECT_EQ(cursor->HotSpot, QPoint(3, 1));
    }
}

TEST(Cursors, OtherSizesAreScaledWithTheirHotSpot) {
    const auto cursor = DecodeCursor(CursorFile({{Shape(48, BlackAndWhite), 1, {6, 3}}}));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->Image.size(), QSize(32, 32));
    EXPECT_EQ(cursor->HotSpot, QPoint(4, 2));
    EXPECT_EQ(qAlpha(cursor->Image.pixel(1, 16)), 0);
    EXPECT_EQ(qAlpha(cursor->Image.pixel(12, 16)), 255);
}

TEST_F(CursorFiles, AnythingButACursorGivesNothing) {
    EXPECT_FALSE(LoadCursorFile("data\\cur\\cp_07han.cur"));

    const QByteArray cursor = CursorFile({{Shape(32, BlackAndWhite), 1, {5, 2}}});
    ASSERT_TRUE(DecodeCursor(cursor));
    QByteArray pastTheEnd = cursor;
    pastTheEnd[21] = 0x7f;  // the high byte of the entry's offset
    const QByteArray png = CursorFile({{Shape(32, Colours), 32, {5, 2}, Storage::Png}});
    const QByteArray cutPng = png.first(png.size() / 2);
    QByteArray cutPngEntry = cutPng;  // with the entry's size telling the cut length
    qToLittleEndian<quint32>(static_cast<quint32>(cutPng.size() - 22), cutPngEntry.data() + 14);
    std::mt19937 random(7);
    QByteArray garbage;
    for (int i = 0; i < 2000; ++i) garbage.append(static_cast<char>(random()));
    QByteArray directoryAndGarbage = QByteArray("\0\0\2\0\1\0", 6) + garbage;

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"an icon", CursorFile({{Shape(32, BlackAndWhite), 1, {5, 2}}}, 1)},
        {"no entries", QByteArray("\0\0\2\0\0\0", 6)},
        {"cut in the directory", cursor.first(14)},
        {"cut in the bitmap header", cursor.first(40)},
        {"without its last byte", cursor.chopped(1)},
        {"entry past the end", pastTheEnd},
        {"cut PNG", cutPng},
        {"PNG entry cut short", cutPngEntry},
        {"random bytes", garbage},
        {"a directory header then random bytes", directoryAndGarbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeCursor(c.bytes));
    }
}

}  // namespace
