// SPDX-License-Identifier: GPL-3.0-or-later
// The wrong-answer picture: an olive-green star with "Неверный ответ!
// Попробуйте ещё раз" across it. The dialog stretches it to 427 x 315 and
// puts its "OK" button over the lower middle (152, 264, 129 x 41), so the
// words stay above the lowest eighth of the picture.
#include "drawingkit.h"
#include "picturedrawing.h"

#include <QFontMetricsF>
#include <QRadialGradient>

namespace pictures {

namespace {

constexpr QSizeF Design(2383, 2301);
const QPointF StarCentre(1191.5, 960);

void PaintStar(QPainter& painter) {
    const QSizeF outer(1150, 950);
    QRadialGradient fill(StarCentre, 1000);
    fill.setColorAt(0, QColor(0xe4, 0xe8, 0x9c));
    fill.setColorAt(0.55, QColor(0xc2, 0xca, 0x5a));
    fill.setColorAt(1, QColor(0x80, 0x8c, 0x1e));
    painter.setPen(QPen(QColor(0x4a, 0x52, 0x0c), 16, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(fill);
    painter.drawPath(StarPath(StarCentre, outer, 0.78, 24, 90));
    // A thin inner outline repeats the star's points.
    painter.setPen(QPen(QColor(0x6e, 0x78, 0x18, 150), 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(StarPath(StarCentre, outer * 0.9, 0.78, 24, 90));
}

void PaintWords(QPainter& painter) {
    const QFont font = FontOf(Face::Sans, 220, true);
    const QString lines[] = {QStringLiteral("Неверный"), QStringLiteral("ответ!"), QStringLiteral("Попробуйте"),
                             QStringLiteral("ещё раз")};
    const qreal step = 255;
    const qreal firstBaseline = StarCentre.y() - 1.5 * step + QFontMetricsF(font).capHeight() / 2;
    QPainterPath words;
    for (int i = 0; i < 4; ++i)
        words.addPath(TextOnBaseline(lines[i], font, QPointF(StarCentre.x(), firstBaseline + i * step)));
    painter.fillPath(words, Qt::black);
}

}  // namespace

QImage DrawWrongAnswer(QSize size) {
    QImage image = Canvas(size, Qt::white);
    QPainter painter;
    BeginDesign(painter, image, Design);
    PaintStar(painter);
    PaintWords(painter);
    return image;
}

}  // namespace pictures
