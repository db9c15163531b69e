// SPDX-License-Identifier: GPL-3.0-or-later
// The speed-button glyphs. A button draws its glyph's lower-left pixel colour
// transparent, so each glyph's ground is chosen on purpose: the grounds of most
// glyphs (light grey, the arrow's dark blue field, the topic glyph's green, the
// check glyph's white) vanish, and their smoothed edges are blended for the
// button's face they will be seen on; the door keeps its white, and only its
// near-black corner pixel vanishes.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <climits>
#include <cmath>
#include <numbers>

namespace pictures {

namespace {

const QColor Navy(0x1b, 0x2f, 0x7a);
const QColor Outline(0x22, 0x22, 0x3a);

// A palette of the given colours and the blends between each two of them, so
// smoothed edges between any two keep their shades in 8 bits per pixel.
QList<QRgb> BlendPalette(const QList<QColor>& colours) {
    constexpr int Steps = 7;
    QList<QRgb> palette;
    for (const QColor& colour : colours)
        palette << colour.rgb();
    for (qsizetype i = 0; i < colours.size(); ++i) {
        for (qsizetype j = i + 1; j < colours.size(); ++j) {
            for (int step = 1; step <= Steps; ++step) {
                const qreal t = qreal(step) / (Steps + 1);
                palette << qRgb(qRound(colours[i].red() * (1 - t) + colours[j].red() * t),
                                qRound(colours[i].green() * (1 - t) + colours[j].green() * t),
                                qRound(colours[i].blue() * (1 - t) + colours[j].blue() * t));
            }
        }
    }
    return palette;
}

// Maps image to 8 bits per pixel with palette. Only pixels of exactly the
// first palette colour (the ground) take it; every other pixel takes the
// nearest of the rest, so no pixel inside the drawing turns transparent.
QImage ToIndexed8(const QImage& image, const QList<QRgb>& palette) {
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* target = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = source[x] | 0xff000000;
            int best = 0;
            if (pixel != palette[0]) {
                int bestDistance = INT_MAX;
                for (int i = 1; i < palette.size(); ++i) {
                    const int red = qRed(pixel) - qRed(palette[i]);
                    const int green = qGreen(pixel) - qGreen(palette[i]);
                    const int blue = qBlue(pixel) - qBlue(palette[i]);
                    const int distance = red * red + green * green + blue * blue;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
            }
            target[x] = uchar(best);
        }
    }
    return indexed;
}

// ---- Open book, 101 x 65, 8 bits per pixel ----

const QColor BookCover(0x8e, 0x1f, 0x2e);
const QColor BookPage(0xff, 0xfc, 0xef);
const QColor BookEdge(0xd8, 0xcf, 0xb8);
const QColor BookText(0x5a, 0x6c, 0x9c);
const QColor BookLine(0x3a, 0x22, 0x22);

// One page, from the spine at x = spine out to x = outer, its top edge curling up.
QPainterPath BookPagePath(qreal spine, qreal outer, qreal top, qreal bottom) {
    const qreal reach = outer - spine;
    QPainterPath page;
    page.moveTo(spine, top + 5);
    page.cubicTo(spine + reach * 0.3, top - 2, spine + reach * 0.7, top - 3, outer, top + 1);
    page.lineTo(outer, bottom - 4);
    page.cubicTo(spine + reach * 0.7, bottom - 8, spine + reach * 0.3, bottom - 7, spine, bottom);
    page.closeSubpath();
    return page;
}

void PaintBook(QPainter& painter) {
    const qreal spine = 50.5;
    // The cover shows below and beside the pages.
    painter.setPen(QPen(BookLine, 1));
    painter.setBrush(BookCover);
    painter.drawPath(BookPagePath(spine, 2, 12, 62).united(BookPagePath(spine, 99, 12, 62)));
    // Page edges of the block under the top pages.
    painter.setBrush(BookEdge);
    for (const qreal outer : {5.0, 96.0})
        painter.drawPath(BookPagePath(spine, outer, 9, 59));
    painter.setBrush(BookPage);
    for (const qreal outer : {7.0, 94.0})
        painter.drawPath(BookPagePath(spine, outer, 6, 56));

    // Lines of text following the curl of each page.
    painter.setPen(QPen(BookText, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (const qreal side : {-1.0, 1.0}) {
        for (int row = 0; row < 7; ++row) {
            const qreal y = 16 + row * 5.4;
            const qreal inner = spine + side * 7;
            const qreal outer = spine + side * (row == 0 ? 26 : row == 4 ? 30 : 36);
            QPainterPath line;
            line.moveTo(inner, y + 1.5);
            line.quadTo((inner + outer) / 2, y - 1.5, outer, y - 0.5);
            painter.drawPath(line);
        }
    }
    painter.setPen(QPen(BookLine, 1));
    painter.drawLine(QPointF(spine, 11), QPointF(spine, 61));
}

// ---- Star of thin lines, 85 x 73 ----

// The star polygon that joins every step-th of count points on a circle.
QPainterPath StarPolygon(QPointF centre, qreal radius, int count, int step) {
    QPainterPath path;
    for (int i = 0; i <= count; ++i) {
        const qreal radians = (90.0 + 360.0 * (i * step % count) / count) * std::numbers::pi / 180.0;
        const QPointF point(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    return path;
}

void PaintLineStar(QPainter& painter) {
    const QPointF centre(42.5, 36.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x1e, 0x3c, 0xb4), 1.0));
    painter.drawPath(StarPolygon(centre, 35, 12, 5));
    painter.setPen(QPen(QColor(0xc0, 0x1c, 0x6c), 1.0));
    painter.drawPath(StarPath(centre, {10.5, 10.5}, 0.5, 12, 90));
}

// ---- Written sheet in a tray, 54 x 70 ----

void PaintSheetInTray(QPainter& painter) {
    // The tray seen from above and in front: its floor, then the sheet, then its front lip.
    const QPolygonF rim({{7, 13}, {47, 13}, {52, 58}, {2, 58}});
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(QColor(0x7d, 0x8f, 0xb8));
    painter.drawPolygon(rim);
    painter.setBrush(QColor(0x5d, 0x6f, 0x9a));
    painter.drawPolygon(QPolygonF({{10, 16}, {44, 16}, {48, 55}, {6, 55}}));

    painter.save();
    painter.translate(27, 35);
    painter.rotate(-5);
    const QRectF sheet(-17, -26, 34, 46);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(0xc0, 0x1c, 0x2c), 1.2));
    painter.drawLine(QPointF(-10, -20), QPointF(6, -20));
    painter.setPen(QPen(QColor(0x1e, 0x3c, 0xb4), 1.0));
    for (int row = 0; row < 6; ++row) {
        const qreal y = -14 + row * 5.5;
        const qreal right = row % 3 == 2 ? 4 : 12;
        QPainterPath writing;
        writing.moveTo(-13, y);
        for (qreal x = -13; x < right; x += 3) {  // one wave of handwriting per 3 pixels
            writing.quadTo(x + 0.75, y - 1.6, x + 1.5, y);
            writing.quadTo(x + 2.25, y + 1.2, x + 3, y);
        }
        painter.drawPath(writing);
    }
    painter.restore();

    // The front lip of the tray covers the foot of the sheet.
    QLinearGradient lip(0, 52, 0, 67);
    lip.setColorAt(0, QColor(0x9a, 0xab, 0xd2));
    lip.setColorAt(1, QColor(0x5d, 0x6f, 0x9a));
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(lip);
    painter.drawPolygon(QPolygonF({{2, 52.5}, {52, 52.5}, {50, 66.5}, {4, 66.5}}));
}

// ---- Question with four numbered answers in a circle, 59 x 57 ----

void PaintQuiz(QPainter& painter) {
    const QPointF centre(29.5, 28.5);
    QRadialGradient fill(centre - QPointF(8, 8), 34);
    fill.setColorAt(0, QColor(0xff, 0xfd, 0xe8));
    fill.setColorAt(1, QColor(0xff, 0xe0, 0x8a));
    painter.setPen(QPen(QColor(0xb0, 0x62, 0x00), 1.6));
    painter.setBrush(fill);
    painter.drawEllipse(centre, 27.2, 26.2);

    painter.setPen(QColor(0xc0, 0x1c, 0x2c));
    painter.setFont(FontOf(Face::Sans, 17, true));
    painter.drawText(QRectF(0, 2, 59, 22), Qt::AlignCenter, QStringLiteral("?"));

    painter.setFont(FontOf(Face::Sans, 9, true));
    for (int answer = 0; answer < 4; ++answer) {
        const qreal x = answer % 2 == 0 ? 11 : 31;
        const qreal y = answer < 2 ? 27 : 38;
        painter.setPen(Navy);
        painter.drawText(QRectF(x, y, 7, 10), Qt::AlignCenter, QString::number(answer + 1));
        painter.setPen(QPen(QColor(0x6a, 0x6a, 0x6a), 1));
        painter.drawLine(QPointF(x + 8, y + 7.5), QPointF(x + 17, y + 7.5));
    }
}

// ---- Arrow on a dark blue field, 118 x 39 ----

const QColor ArrowField(0x00, 0x00, 0x80);

void PaintArrow(QPainter& painter) {
    const QPolygonF arrow({{6, 13}, {72, 13}, {72, 3}, {112, 19.5}, {72, 36}, {72, 26}, {6, 26}});
    QLinearGradient fill(0, 3, 0, 36);
    fill.setColorAt(0, QColor(0xff, 0xc4, 0xe4));
    fill.setColorAt(0.45, QColor(0xff, 0x6e, 0xb8));
    fill.setColorAt(1, QColor(0xd6, 0x2e, 0x8a));
    painter.setPen(QPen(QColor(0x2a, 0x0c, 0x4a), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fill);
    painter.drawPolygon(arrow);
}

// ---- Door, 37 x 78, lines in black on white ----

// The door's lower-left pixel: the button's transparent colour, used nowhere else.
constexpr QRgb DoorKey = 0xff010101;

void PaintDoor(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, 36, 77);     // frame
    painter.drawRect(4, 4, 28, 73);     // leaf
    painter.drawRect(8, 9, 17, 26);     // upper panel
    painter.drawRect(8, 42, 17, 29);    // lower panel
    painter.drawRect(10, 11, 13, 22);
    painter.drawRect(10, 44, 13, 25);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(28.5, 39.5), 2.4, 2.4);
}

// ---- Star around an oval on green, 78 x 37 ----

const QColor TopicGround(0x00, 0x80, 0x00);

void PaintTopicStar(QPainter& painter) {
    const QPointF centre(39, 18.5);
    painter.setPen(QPen(QColor(0x24, 0x0a, 0x4a), 0.8));
    painter.setBrush(QColor(0xe0, 0x1c, 0xc8));
    painter.drawPath(StarPath(centre, {38, 18}, 0.45, 14, 90 + 180.0 / 14));
    painter.setBrush(QColor(0x22, 0x4c, 0xe8));
    painter.drawPath(StarPath(centre, {34, 16}, 0.5, 14, 90));
    QRadialGradient oval(centre - QPointF(3, 2), 13);
    oval.setColorAt(0, QColor(0xc8, 0x8c, 0xf0));
    oval.setColorAt(1, QColor(0x6a, 0x1c, 0x9a));
    painter.setBrush(oval);
    painter.drawEllipse(centre, 14, 7);
}

// ---- "Далее" on a slate-blue splash, 237 x 74 ----

// An irregular blot: a wavy ellipse with a few drops around it.
QPainterPath SplashPath(QPointF centre, QSizeF radii) {
    QPainterPath blot;
    constexpr int Steps = 180;
    for (int i = 0; i <= Steps; ++i) {
        const qreal t = 2 * std::numbers::pi * i / Steps;
        const qreal wobble = 1 + 0.10 * std::sin(5 * t + 0.7) + 0.06 * std::sin(9 * t + 2.1) + 0.05 * std::sin(14 * t);
        const QPointF point(centre.x() + radii.width() * wobble * std::cos(t),
                            centre.y() + radii.height() * wobble * std::sin(t));
        i == 0 ? blot.moveTo(point) : blot.lineTo(point);
    }
    blot.closeSubpath();
    blot.addEllipse(centre + QPointF(-radii.width() - 14, -radii.height() * 0.55), 5, 4);
    blot.addEllipse(centre + QPointF(radii.width() + 13, radii.height() * 0.5), 6, 4.5);
    blot.addEllipse(centre + QPointF(radii.width() * 0.55, -radii.height() - 8), 3.5, 3);
    return blot;
}

void PaintCheck(QPainter& painter) {
    const QPointF centre(118.5, 37);
    painter.setPen(QPen(QColor(0x20, 0x1c, 0x4a), 1.2));
    painter.setBrush(QColor(0x6a, 0x5a, 0xcd));
    painter.drawPath(SplashPath(centre, {76, 25}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(CentredText(QStringLiteral("Далее"), FontOf(Face::Sans, 27, true), centre));
}

// Draws paint on a transparent layer in the glyph's own pixels and lays the
// layer on ground: untouched pixels take ground exactly, touched ones are
// blended over seenOn and never come out as ground, so where ground is the
// transparent colour only the ground vanishes.
template <typename Paint>
QImage DrawGlyph(QSize size, QSizeF design, QColor ground, QColor seenOn, Paint paint) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter;
    BeginDesign(painter, layer, design);
    paint(painter);
    painter.end();

    QImage glyph = Canvas(size, seenOn);
    painter.begin(&glyph);
    painter.drawImage(0, 0, layer);
    painter.end();
    const QRgb groundRgb = ground.rgb();
    for (int y = 0; y < size.height(); ++y) {
        const auto* cover = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* pixel = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(cover[x]) == 0)
                pixel[x] = groundRgb;
            else if (pixel[x] == groundRgb)
                pixel[x] ^= 1;  // one step of blue off the ground
        }
    }
    return glyph;
}

}  // namespace

QImage DrawBookGlyph(QSize size) {
    const QColor ground(ButtonFaceGround);
    const QImage drawn = DrawGlyph(size, {101, 65}, ground, ground, PaintBook);
    return ToIndexed8(drawn, BlendPalette({ground, BookCover, BookPage, BookEdge, BookText, BookLine}));
}

QImage DrawStarGlyph(QSize size) {
    return DrawGlyph(size, {85, 73}, QColor(ButtonFaceGround), QColor(ButtonFaceGround), PaintLineStar);
}

QImage DrawSheetGlyph(QSize size) {
    return DrawGlyph(size, {54, 70}, QColor(ButtonFaceGround), QColor(ButtonFaceGround), PaintSheetInTray);
}

QImage DrawQuizGlyph(QSize size) {
    return DrawGlyph(size, {59, 57}, QColor(ButtonFaceGround), QColor(ButtonFaceGround), PaintQuiz);
}

QImage DrawArrowGlyph(QSize size) {
    return DrawGlyph(size, {118, 39}, ArrowField, ArrowField, PaintArrow);
}

QImage DrawDoorGlyph(QSize size) {
    QImage image = DrawGlyph(size, {37, 78}, Qt::white, Qt::white, PaintDoor);
    // Keep the transparent colour out of the drawing: a smoothed edge may come
    // out as the near-black of the corner and would show a hole.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == DoorKey)
                line[x] = qRgb(0, 0, 0);
        }
    }
    image.setPixel(0, image.height() - 1, DoorKey);
    return image;
}

QImage DrawTopicGlyph(QSize size) {
    return DrawGlyph(size, {78, 37}, TopicGround, QColor(ButtonFaceGround), PaintTopicStar);
}

QImage DrawCheckGlyph(QSize size) {
    return DrawGlyph(size, {237, 74}, Qt::white, QColor(ButtonFaceGround), PaintCheck);
}

}  // namespace pictures
