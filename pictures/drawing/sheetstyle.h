// SPDX-License-Identifier: GPL-3.0-or-later
// The look the reference sheet and the study guide share.
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

namespace pictures::sheetstyle {

extern const QColor Paper;    // the background
extern const QColor Ink;      // text and formulas
extern const QColor Accent;   // headings
extern const QColor Band;     // behind section headings
extern const QColor Rule;     // frames and rules

// A sheet of the size, filled with paper and framed.
QImage BlankSheet(QSize size);

// A section heading: the title, bold, on a band across the sheet at y;
// gives the band's height.
qreal DrawHeading(QPainter& painter, const QString& title, qreal y, qreal width, qreal size);
qreal HeadingHeight(qreal size);

}  // namespace pictures::sheetstyle
