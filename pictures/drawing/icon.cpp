// The application icon, 32 x 32 in the 16 colours of the classic palette on a
// transparent ground: a black rhombus with its diagonals and the blue letters
// A, B, C in three of the corners around it. Drawn pixel by pixel, as small icons are.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <numeric>

namespace pictures {

namespace {

// The 16 colours of the classic Windows palette, then the transparent ground.
const QList<QRgb> IconPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
    0x00000000};
constexpr int Black = 0;
constexpr int Blue = 12;
constexpr int Transparent = 16;

// Letters of 5 x 7 pixels, row by row.
const char* const LetterA[] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const char* const LetterB[] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
const char* const LetterC[] = {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."};

void PutLetter(QImage& image, const char* const (&rows)[7], int left, int top) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (rows[y][x] == '#')
                image.setPixel(left + x, top + y, Blue);
}

// A straight line of pixels from one point to another.
void PutLine(QImage& image, QPoint from, QPoint to) {
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const int x = from.x() + (to.x() - from.x()) * i / std::max(steps, 1);
        const int y = from.y() + (to.y() - from.y()) * i / std::max(steps, 1);
        image.setPixel(x, y, Black);
    }
}

// The pixels enlarged whole to the smallest size that is a multiple of both
// the drawing's and the one asked for, then averaged down to that: every
// pixel keeps its square, and lines come out even at 16 or 48 px as at 64.
QImage Resized(const QImage& icon, QSize size) {
    const QSize whole(std::lcm(icon.width(), size.width()), std::lcm(icon.height(), size.height()));
    const QImage enlarged = icon.scaled(whole);
    return whole == size ? enlarged
                         : enlarged.convertToFormat(QImage::Format_ARGB32)
                               .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage DrawIcon(QSize size) {
    QImage icon(32, 32, QImage::Format_Indexed8);
    icon.setColorTable(IconPalette);
    icon.fill(Transparent);
    const QPoint top(16, 2), right(30, 16), bottom(16, 30), left(2, 16);
    PutLine(icon, top, right);
    PutLine(icon, right, bottom);
    PutLine(icon, bottom, left);
    PutLine(icon, left, top);
    PutLine(icon, top, bottom);
    PutLine(icon, left, right);
    PutLetter(icon, LetterA, 1, 24);
    PutLetter(icon, LetterB, 1, 1);
    PutLetter(icon, LetterC, 26, 1);
    return Resized(icon, size);
}

}  // namespace pictures
