// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon: a black rhombus with its diagonals and the blue
// letters A, B, C in three of the corners around it, on a transparent ground.
// It is a list of strokes in a design of 32 x 32 units, one unit a pixel of
// the window icon, every point on a unit's centre; each size is drawn from
// that list, and so is the scalable icon.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <cmath>
#include <vector>

namespace pictures {

namespace {

constexpr qreal DesignSize = 32;

// The 16 colours of the classic Windows palette, then the transparent ground.
const QList<QRgb> IconPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
    0x00000000};
constexpr QRgb Black = 0xff000000;
constexpr QRgb Blue = 0xff0000ff;
constexpr int Transparent = 16;

// A line through points, one unit wide, with square ends; a closed one joins
// its last point to its first.
struct Stroke {
    QRgb colour;
    std::vector<QPointF> points;
    bool closed = false;
};

// The letters are 5 x 7 units with their corners cut, as a small pixel font draws them.
const std::vector<Stroke>& IconStrokes() {
    static const std::vector<Stroke> strokes = {
        {Black, {{16.5, 2.5}, {30.5, 16.5}, {16.5, 30.5}, {2.5, 16.5}}, true},  // the rhombus
        {Black, {{16.5, 2.5}, {16.5, 30.5}}},
        {Black, {{2.5, 16.5}, {30.5, 16.5}}},
        // A, lower left
        {Blue, {{1.5, 30.5}, {1.5, 25.5}, {2.5, 24.5}, {4.5, 24.5}, {5.5, 25.5}, {5.5, 30.5}}},
        {Blue, {{1.5, 27.5}, {5.5, 27.5}}},
        // B, upper left
        {Blue, {{1.5, 4.5}, {4.5, 4.5}, {5.5, 3.5}, {5.5, 2.5}, {4.5, 1.5}, {1.5, 1.5}, {1.5, 7.5}, {4.5, 7.5},
                {5.5, 6.5}, {5.5, 5.5}, {4.5, 4.5}}},
        // C, upper right
        {Blue, {{30.5, 2.5}, {29.5, 1.5}, {27.5, 1.5}, {26.5, 2.5}, {26.5, 6.5}, {27.5, 7.5}, {29.5, 7.5}, {30.5, 6.5}}},
    };
    return strokes;
}

// The stroke's points in turn, the first again at the end of a closed one.
std::vector<QPointF> PathOf(const Stroke& stroke) {
    std::vector<QPointF> path = stroke.points;
    if (stroke.closed) path.push_back(stroke.points.front());
    return path;
}

// A straight line of pixels from one pixel to another, each pixel drawn whole.
void PutLine(QImage& image, QPoint from, QPoint to, int colour) {
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const int x = from.x() + (to.x() - from.x()) * i / std::max(steps, 1);
        const int y = from.y() + (to.y() - from.y()) * i / std::max(steps, 1);
        image.setPixel(x, y, colour);
    }
}

// Up to the design size: lines one pixel wide through the pixels the points
// fall in, drawn pixel by pixel as small icons are, in the classic colours.
QImage PixelIcon(QSize size, qreal scale) {
    QImage icon(size, QImage::Format_Indexed8);
    icon.setColorTable(IconPalette);
    icon.fill(Transparent);
    const auto pixel = [scale](QPointF point) {
        return QPoint(int(std::floor(point.x() * scale)), int(std::floor(point.y() * scale)));
    };
    for (const Stroke& stroke : IconStrokes()) {
        const std::vector<QPointF> path = PathOf(stroke);
        for (size_t i = 1; i < path.size(); ++i)
            PutLine(icon, pixel(path[i - 1]), pixel(path[i]), int(IconPalette.indexOf(stroke.colour)));
    }
    return icon;
}

// Larger: smoothed lines a whole number of pixels wide, each point moved to
// where a level or upright line's edges fall on pixel borders, so that those
// lines stay sharp.
QImage SmoothIcon(QSize size, qreal scale) {
    QImage icon(size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = std::round(scale);
    const auto snapped = [scale, width](qreal coordinate) {
        return std::round(coordinate * scale - width / 2) + width / 2;
    };
    for (const Stroke& stroke : IconStrokes()) {
        QPolygonF line;
        for (const QPointF& point : stroke.points) line << QPointF(snapped(point.x()), snapped(point.y()));
        painter.setPen(QPen(QColor::fromRgba(stroke.colour), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (stroke.closed)
            painter.drawPolygon(line);
        else
            painter.drawPolyline(line);
    }
    return icon;
}

QString SvgNumber(qreal value) {
    return QString::number(value, 'g', 6);
}

}  // namespace

QImage DrawIcon(QSize size) {
    const qreal scale = std::min(size.width(), size.height()) / DesignSize;
    return scale <= 1 ? PixelIcon(size, scale) : SmoothIcon(size, scale);
}

QByteArray IconSvg() {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                      "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"miter\">\n")
                      .arg(SvgNumber(DesignSize));
    for (const Stroke& stroke : IconStrokes()) {
        QString path;
        for (const QPointF& point : stroke.points)
            path += (path.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L")) + SvgNumber(point.x()) +
                    QLatin1Char(' ') + SvgNumber(point.y());
        if (stroke.closed) path += QStringLiteral(" Z");
        svg += QStringLiteral("<path stroke=\"%1\" d=\"%2\"/>\n").arg(QColor(stroke.colour).name(), path);
    }
    return (svg + QStringLiteral("</g>\n</svg>\n")).toUtf8();
}

}  // namespace pictures
