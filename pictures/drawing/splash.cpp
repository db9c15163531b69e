// SPDX-License-Identifier: GPL-3.0-or-later
// The splash picture: a line drawing of a coordinate plane with a circle about
// the origin and a triangular pyramid in perspective standing on it. It is
// shown at about a third of its size, so its lines are heavy.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <cmath>

namespace pictures {

namespace {

constexpr QSizeF Design(1731, 1688);
const QPointF Origin(850, 900);
constexpr qreal Radius = 560;

const QColor AxisInk(0x1a, 0x1a, 0x2a);
const QColor CircleInk(0x1e, 0x4c, 0xb0);
const QColor FigureInk(0x8a, 0x14, 0x50);

// An axis from start to end with an arrow head at end.
void PaintAxis(QPainter& painter, QPointF start, QPointF end) {
    painter.setPen(QPen(AxisInk, 6, Qt::SolidLine, Qt::FlatCap));
    const QPointF direction = (end - start) / std::hypot(end.x() - start.x(), end.y() - start.y());
    const QPointF across(-direction.y(), direction.x());
    painter.drawLine(start, end - direction * 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AxisInk);
    painter.drawPolygon(QPolygonF({end, end - direction * 70 + across * 22, end - direction * 52,
                                   end - direction * 70 - across * 22}));
}

void PaintPlane(QPainter& painter) {
    PaintAxis(painter, QPointF(70, Origin.y()), QPointF(Design.width() - 60, Origin.y()));
    PaintAxis(painter, QPointF(Origin.x(), Design.height() - 60), QPointF(Origin.x(), 60));

    // Ticks at one and minus one on both axes.
    painter.setPen(QPen(AxisInk, 5));
    for (const qreal sign : {-1.0, 1.0}) {
        painter.drawLine(Origin + QPointF(sign * Radius, -16), Origin + QPointF(sign * Radius, 16));
        painter.drawLine(Origin + QPointF(-16, sign * Radius), Origin + QPointF(16, sign * Radius));
    }
    const qreal size = 78;
    DrawFormulaCentred(painter, SetFormula("x", size, AxisInk), QPointF(Design.width() - 90, Origin.y() + 100));
    DrawFormulaCentred(painter, SetFormula("y", size, AxisInk), QPointF(Origin.x() - 70, 110));
    DrawFormulaCentred(painter, SetFormula("O", size, AxisInk), Origin + QPointF(-52, 82));
    DrawFormulaCentred(painter, SetFormula("1", size, AxisInk), Origin + QPointF(Radius + 42, 82));
    DrawFormulaCentred(painter, SetFormula("-1", size, AxisInk), Origin + QPointF(-Radius - 62, 82));
    DrawFormulaCentred(painter, SetFormula("1", size, AxisInk), Origin + QPointF(-48, -Radius - 22));
    DrawFormulaCentred(painter, SetFormula("-1", size, AxisInk), Origin + QPointF(-70, Radius + 88));

    painter.setPen(QPen(CircleInk, 7));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(Origin, Radius, Radius);
}

// Pyramid SABC: its base ABC lies in the plane seen from above and in front,
// its apex S stands over the origin; the edge hidden behind it is dashed.
void PaintPyramid(QPainter& painter) {
    const QPointF a = Origin + QPointF(-380, 140);
    const QPointF b = Origin + QPointF(220, 310);
    const QPointF c = Origin + QPointF(380, -200);
    const QPointF s = Origin + QPointF(0, -470);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0x9c, 0xc4, 60));
    painter.drawPolygon(QPolygonF({s, a, b}));
    painter.setBrush(QColor(0xb0, 0x5a, 0x9c, 60));
    painter.drawPolygon(QPolygonF({s, b, c}));

    const QPen solid(FigureInk, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen dashed(FigureInk, 6, Qt::CustomDashLine, Qt::FlatCap);
    dashed.setDashPattern({4, 3});
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashed);
    painter.drawLine(a, c);
    painter.setPen(solid);
    painter.drawPolyline(QPolygonF({a, b, c, s, a}));
    painter.drawLine(s, b);

    painter.setPen(FigureInk);
    painter.setBrush(FigureInk);
    for (const QPointF& corner : {a, b, c, s})
        painter.drawEllipse(corner, 11, 11);
    const qreal size = 82;
    DrawFormulaCentred(painter, SetFormula("S", size, FigureInk), s + QPointF(58, -20));
    DrawFormulaCentred(painter, SetFormula("A", size, FigureInk), a + QPointF(-60, 60));
    DrawFormulaCentred(painter, SetFormula("B", size, FigureInk), b + QPointF(40, 85));
    DrawFormulaCentred(painter, SetFormula("C", size, FigureInk), c + QPointF(66, 10));
}

}  // namespace

QImage DrawSplash(QSize size) {
    QImage image = Canvas(size, Qt::white);
    QPainter painter;
    BeginDesign(painter, image, Design);
    PaintPlane(painter);
    PaintPyramid(painter);
    return image;
}

}  // namespace pictures
