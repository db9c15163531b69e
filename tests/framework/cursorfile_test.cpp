// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/cursorfile.h"

#include "support/tempdatafolder.h"
#include "support/testpictures.h"

#include <QBuffer>

#include <random>
#include <vector>

namespace {

using CursorFiles = TempDataFolder;

// Builds cursor files in memory from pictures, bit depths and hot spots, and checks what comes
// back. LoadCursorFile finds a file by name in the temporary data folder, while DecodeCursor takes
// the bytes directly; both give an empty result when there is no usable cursor. The tests cover
// choosing an entry by size, each storage form, scaling, and damaged input.
TEST_F(CursorFiles, TakesTheEntryNearestTheDefaultSize) {
    // The 48-pixel entry comes first in the file, so a loader that simply took the first entry
    // would fail at the default size.
    const QImage colour48 = Shape(48, Colours);
    const QImage mono32 = Shape(32, BlackAndWhite);
    Put("Data/Cur/CP_07HAN.CUR", CursorFile({{colour48, 8, {9, 4}}, {mono32, 1, {5, 2}}}).toStdString());

    // The file was stored under a name in other case and with forward slashes; the lookup has to
    // match it all the same.
    const auto standard = LoadCursorFile("data\\cur\\cp_07han.cur");
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->Image, mono32);
    EXPECT_EQ(standard->HotSpot, QPoint(5, 2));

#ifndef _WIN32  // on Windows the system's cursor size decides, not the caller
    const auto large = LoadCursorFile("data\\cur\\cp_07han.cur", 48);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Image, colour48);
    EXPECT_EQ(large->HotSpot, QPoint(9, 4));

    // 44 is nearer to 48 than to 32, so the colour entry is scaled down. Its hot spot becomes
    // 9*44/48 = 8.25 and 4*44/48 = 3.67, cut to (8, 3) and not rounded.
    const auto between = LoadCursorFile("data\\cur\\cp_07han.cur", 44);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->Image.size(), QSize(44, 44));
    EXPECT_EQ(between->HotSpot, QPoint(8, 3));
#endif
}

// The cursor file as the program loads it (on Windows through LoadImageA):
// each kind of picture at the standard size, with its hot spot wherever it is.
TEST_F(CursorFiles, LoadsEachFormWithItsHotSpot) {
    QImage translucent = Shape(32, Colours);
    // A half-transparent pixel can be kept only by an alpha channel, as a mask knows just clear
    // and solid.
    translucent.setPixel(5, 10, qRgba(255, 0, 0, 128));
    const struct {
        const char* name;
        CursorEntry entry;
    } cases[] = {
        {"1 bit, hot spot top left", {Shape(32, BlackAndWhite), 1, {0, 0}}},
        {"1 bit", {Shape(32, BlackAndWhite), 1, {5, 2}}},
        {"8 bits, hot spot bottom right", {Shape(32, Colours), 8, {31, 31}}},
        {"24 bits", {Shape(32, Colours), 24, {20, 3}}},
        {"32 bits with alpha", {translucent, 32, {7, 12}, Storage::AlphaChannel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round replaces the file under the same name, so an earlier cursor must not be
        // returned again.
        Put("data/cur/cp_07han.cur", CursorFile({c.entry}).toStdString());
        const auto cursor = LoadCursorFile("data\\cur\\cp_07han.cur");
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->Image, c.entry.Picture);
        EXPECT_EQ(cursor->HotSpot, c.entry.HotSpot);
    }
}

TEST(Cursors, EveryEntryFormDecodesToItsPixels) {
    QImage translucent = Shape(22, Colours);
    translucent.setPixel(5, 10, qRgba(255, 0, 0, 128));
    translucent.setPixel(6, 10, qRgba(0, 0, 255, 1));
    const struct {
        const char* name;
        CursorEntry entry;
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
        // Asking for 22, the size of the pictures, avoids scaling, so the pixels can be compared
        // exactly.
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
    // From 48 to 32 is a factor of 2/3, which takes (6, 3) to (4, 2).
    EXPECT_EQ(cursor->HotSpot, QPoint(4, 2));
    EXPECT_EQ(qAlpha(cursor->Image.pixel(1, 16)), 0);
    EXPECT_EQ(qAlpha(cursor->Image.pixel(12, 16)), 255);
}

TEST_F(CursorFiles, AnythingButACursorGivesNothing) {
    // Nothing has been put into the folder yet, so this is the case of a missing file.
    EXPECT_FALSE(LoadCursorFile("data\\cur\\cp_07han.cur"));

    const QByteArray cursor = CursorFile({{Shape(32, BlackAndWhite), 1, {5, 2}}});
    // The intact bytes must decode, otherwise the damaged copies below would prove nothing.
    ASSERT_TRUE(DecodeCursor(cursor));
    QByteArray pastTheEnd = cursor;
    // The directory header takes 6 bytes and the entry's offset is its last four, bytes 18 to 21
    // in little-endian order, so this moves the picture about 2 billion bytes away.
    pastTheEnd[21] = 0x7f;  // the high byte of the entry's offset
    const QByteArray png = CursorFile({{Shape(32, Colours), 32, {5, 2}, Storage::Png}});
    const QByteArray cutPng = png.first(png.size() / 2);
    QByteArray cutPngEntry = cutPng;  // with the entry's size telling the cut length
    // The entry's size field is at 6 + 8 = 14, and the picture starts at 22. With the size
    // corrected the entry fits the file, so the PNG data itself has to be found incomplete.
    qToLittleEndian<quint32>(static_cast<quint32>(cutPng.size() - 22), cutPngEntry.data() + 14);
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    QByteArray garbage;
    for (int i = 0; i < 2000; ++i) garbage.append(static_cast<char>(random()));
    // The header announces one cursor, so the random bytes are read as a directory entry instead
    // of failing at the header. The length 6 is given because the text contains zero bytes.
    QByteArray directoryAndGarbage = QByteArray("\0\0\2\0\1\0", 6) + garbage;

    // The cuts fall in different parts: 14 bytes end inside the entry, which runs from 6 to 22,
    // and 40 bytes end inside the bitmap header after it.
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
