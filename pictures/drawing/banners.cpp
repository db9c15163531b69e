// SPDX-License-Identifier: GPL-3.0-or-later
// The course banner and the test banner. Both are shown squeezed far below
// their size (the course banner down to about 800 x 105, the test banner to
// 225 x 57), so their lettering is large and their lines are heavy.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

namespace {

const QColor Ink(0x1b, 0x2f, 0x7a);
const QColor TitleTop(0x23, 0x3f, 0xa8);
const QColor TitleBottom(0x5a, 0x1f, 0x86);

// ---- Course banner, designed at 3564 x 799 ----

constexpr QSizeF CourseDesign(3564, 799);

void PaintCourseGround(QPainter& painter) {
    QLinearGradient sky(0, 0, 0, CourseDesign.height());
    sky.setColorAt(0, QColor(0xfb, 0xfd, 0xff));
    sky.setColorAt(1, QColor(0xd9, 0xe6, 0xf6));
    painter.fillRect(QRectF(QPointF(), CourseDesign), sky);

    // A sine and a cosine wave behind everything, as on graph paper.
    const qreal period = 1180;
    for (const auto& [phase, colour] : {std::pair{0.0, QColor(0xb8, 0xcd, 0xec)}, {0.25, QColor(0xe2, 0xc6, 0xe8)}}) {
        QPainterPath wave;
        for (int x = -20; x <= CourseDesign.width() + 20; x += 10) {
            const qreal y = 585 - 95 * std::sin(2 * std::numbers::pi * (x / period + phase));
            x == -20 ? wave.moveTo(x, y) : wave.lineTo(x, y);
        }
        painter.setPen(QPen(colour, 9, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(wave);
    }

    // Rules along the top and the bottom edge.
    for (const qreal top : {0.0, CourseDesign.height() - 22}) {
        painter.fillRect(QRectF(0, top, CourseDesign.width(), 22), Ink);
    }
    painter.fillRect(QRectF(0, 34, CourseDesign.width(), 6), QColor(0xc8, 0x9b, 0x2c));
    painter.fillRect(QRectF(0, CourseDesign.height() - 40, CourseDesign.width(), 6), QColor(0xc8, 0x9b, 0x2c));
}

// Right triangle ABC with its right angle at C, the angle alpha at A and the
// sides a, b, c; sin and cos of alpha as the ratios of its sides beside it.
void PaintTriangle(QPainter& painter) {
    const QPointF a(790, 630), b(170, 195), c(170, 630);

    QLinearGradient fill(b, a);
    fill.setColorAt(0, QColor(0xcf, 0xe0, 0xfa));
    fill.setColorAt(1, QColor(0xf3, 0xe2, 0xf5));
    painter.setBrush(fill);
    painter.setPen(QPen(Ink, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(QPolygonF({a, b, c}));

    // Right angle mark and the arc of alpha.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 6));
    painter.drawPolyline(QPolygonF({c + QPointF(0, -62), c + QPointF(62, -62), c + QPointF(62, 0)}));
    const qreal radius = 150;
    const qreal angle = std::atan2(a.y() - b.y(), a.x() - b.x()) * 180 / std::numbers::pi;
    painter.setPen(QPen(QColor(0xb0, 0x23, 0x6e), 7));
    painter.drawArc(QRectF(a.x() - radius, a.y() - radius, 2 * radius, 2 * radius), 180 * 16, -qRound(angle * 16));

    DrawFormulaCentred(painter, SetFormula("A", 92, Ink), a + QPointF(20, 75));
    DrawFormulaCentred(painter, SetFormula("B", 92, Ink), b + QPointF(-55, -45));
    DrawFormulaCentred(painter, SetFormula("C", 92, Ink), c + QPointF(-55, 75));

    DrawFormulaCentred(painter, SetFormula("a", 84, Ink), QPointF(c.x() - 52, (b.y() + c.y()) / 2 + 30));
    DrawFormulaCentred(painter, SetFormula("b", 84, Ink), QPointF((a.x() + c.x()) / 2, c.y() + 88));
    DrawFormulaCentred(painter, SetFormula("c", 84, Ink), QPointF((a.x() + b.x()) / 2 + 60, (a.y() + b.y()) / 2 - 20));
    DrawFormulaCentred(painter, SetFormula("alpha", 76, QColor(0xb0, 0x23, 0x6e)), QPointF(a.x() - 215, a.y() - 30));

    DrawFormula(painter, SetFormula("sin(alpha) = a/c", 86, Ink), QPointF(600, 250));
    DrawFormula(painter, SetFormula("cos(alpha) = b/c", 86, Ink), QPointF(690, 450));
}

void PaintCourseTitle(QPainter& painter) {
    const QString first = QStringLiteral("Тригонометрические");
    const QFont script = FittedFont(Face::Script, first, 1720, 300);
    QPainterPath title = CentredText(first, script, QPointF(1900, 270));
    title.addPath(CentredText(QStringLiteral("уравнения"), script, QPointF(2060, 545)));

    painter.fillPath(title.translated(9, 9), QColor(0x9f, 0xae, 0xcf));
    QLinearGradient ink(0, 120, 0, 700);
    ink.setColorAt(0, TitleTop);
    ink.setColorAt(1, TitleBottom);
    painter.setPen(QPen(QColor(0x14, 0x1c, 0x55), 5));
    painter.setBrush(ink);
    painter.drawPath(title);
}

void PaintFormulaCard(QPainter& painter) {
    const QRectF card(2900, 112, 570, 575);
    painter.setPen(QPen(Ink, 6));
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(card, 36, 36);

    const qreal size = 66;  // the widest formula keeps clear of the frame
    const qreal middle = card.center().x();
    DrawFormulaCentred(painter, SetFormula("sin(alpha)^2 + cos(alpha)^2 = 1", size, Ink),
                       QPointF(middle, card.top() + 130));
    DrawFormulaCentred(painter, SetFormula("tg(alpha) = sin(alpha)/cos(alpha)", size, Ink),
                       QPointF(middle, card.top() + 310));
    DrawFormulaCentred(painter, SetFormula("tg(alpha)·ctg(alpha) = 1", size, Ink), QPointF(middle, card.top() + 490));
}

// ---- Test banner, designed at 3937 x 748 ----

constexpr QSizeF TestDesign(3937, 748);

// The band between two waves across the whole banner.
QPainterPath WaveBand(qreal top, qreal bottom, qreal amplitude, qreal period, qreal phase) {
    QPainterPath band;
    const qreal width = TestDesign.width();
    auto wave = [&](qreal x, qreal base) {
        return base + amplitude * std::sin(2 * std::numbers::pi * (x / period + phase));
    };
    band.moveTo(-10, wave(-10, top));
    for (qreal x = 0; x <= width + 10; x += 10)
        band.lineTo(x, wave(x, top));
    for (qreal x = width + 10; x >= -10; x -= 10)
        band.lineTo(x, wave(x, bottom));
    band.closeSubpath();
    return band;
}

void PaintTestGround(QPainter& painter) {
    painter.fillRect(QRectF(QPointF(), TestDesign), QColor(0xfb, 0xf2, 0xfb));
    struct Band {
        qreal top, bottom, amplitude, period, phase;
        QColor colour;
    };
    const Band bands[] = {
        {-200, 120, 60, 1300, 0.00, QColor(0xc0, 0x1c, 0x8c)},
        {120, 190, 60, 1300, 0.00, QColor(0xe6, 0x7b, 0xc4)},
        {560, 630, 55, 1450, 0.35, QColor(0x8c, 0xcf, 0x6b)},
        {630, 950, 55, 1450, 0.35, QColor(0x2f, 0x8f, 0x3a)},
    };
    painter.setPen(Qt::NoPen);
    for (const Band& band : bands) {
        painter.setBrush(band.colour);
        painter.drawPath(WaveBand(band.top, band.bottom, band.amplitude, band.period, band.phase));
    }
}

// A small equation on a ribbon, one on each side of the word.
void PaintEquationBadge(QPainter& painter, QPointF centre, const char* equation) {
    const mathtext::Formula formula = SetFormula(equation, 130, QColor(0x23, 0x2a, 0x6e));
    const QSizeF room(formula.Width() + 110, std::max(200.0, formula.Height() + 50));
    const QRectF badge(centre - QPointF(room.width(), room.height()) / 2, room);
    painter.setPen(QPen(QColor(0x6b, 0x16, 0x5c), 8));
    painter.setBrush(QColor(0xff, 0xfb, 0xe8));
    painter.drawRoundedRect(badge, 40, 40);
    formula.Draw(painter, centre - QPointF(formula.Width(), formula.Height()) / 2);
}

void PaintTestTitle(QPainter& painter) {
    const QPainterPath word = CentredText(QStringLiteral("Тесты"), FontOf(Face::Script, 700), QPointF(1968, 360));
    // A white rim parts the letters from the waves they cross.
    painter.setPen(QPen(Qt::white, 44, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(word);
    QLinearGradient fill(0, 80, 0, 640);
    fill.setColorAt(0, QColor(0x3a, 0x12, 0x78));
    fill.setColorAt(1, QColor(0x86, 0x12, 0x6a));
    painter.setPen(QPen(QColor(0x24, 0x08, 0x40), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(word);
}

}  // namespace

QImage DrawCourseBanner(QSize size) {
    QImage image = Canvas(size, Qt::white);
    QPainter painter;
    BeginDesign(painter, image, CourseDesign);
    PaintCourseGround(painter);
    PaintTriangle(painter);
    PaintCourseTitle(painter);
    PaintFormulaCard(painter);
    return image;
}

QImage DrawTestBanner(QSize size) {
    QImage image = Canvas(size, Qt::white);
    QPainter painter;
    BeginDesign(painter, image, TestDesign);
    PaintTestGround(painter);
    PaintEquationBadge(painter, QPointF(520, 360), "sin(x) = 1/2");
    PaintEquationBadge(painter, QPointF(3420, 360), "tg(x) = 1");
    PaintTestTitle(painter);
    return image;
}

}  // namespace pictures
