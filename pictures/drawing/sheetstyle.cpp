// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/sheetstyle.h"

#include "pictures/mathtext/mathtext.h"

namespace pictures::sheetstyle {

// The look shared by the sheets: their colours, a framed blank page and a heading band.
// DrawHeading returns the height it used, the same HeadingHeight gives, so a caller can measure a
// page first and paint it afterwards.
const QColor Paper(255, 253, 246);
const QColor Ink(20, 20, 28);
const QColor Accent(31, 58, 102);
const QColor Band(226, 234, 246);
const QColor Rule(160, 176, 204);

QImage BlankSheet(QSize size) {
    QImage sheet(size, QImage::Format_RGB888);
    sheet.fill(Paper);
    QPainter painter(&sheet);
    painter.setPen(QPen(Rule, 1));
    // The half-unit offset centres the one-unit pen on the outermost pixels, so the frame is sharp
    // and stays inside the image.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return sheet;
}

qreal HeadingHeight(qreal size) { return size * 1.7; }

qreal DrawHeading(QPainter& painter, const QString& title, qreal y, qreal width, qreal size) {
    const qreal height = HeadingHeight(size);
    // Starting at 1 and ending 1 short of the width leaves the frame's side lines uncovered.
    painter.fillRect(QRectF(1, y, width - 2, height), Band);
    painter.fillRect(QRectF(1, y + height - 1.5, width - 2, 1.5), Rule);
    const mathtext::Formula text = mathtext::Text(title, {size, Accent, true});
    text.Draw(painter, {size * 0.7, y + (height - text.Height()) / 2});
    return height;
}

}  // namespace pictures::sheetstyle
