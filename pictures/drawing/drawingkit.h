// SPDX-License-Identifier: GPL-3.0-or-later
// Tools the picture drawings share: fonts, canvases drawn in design units,
// formulas set by the typesetter, star outlines and glyph grounds.
#pragma once

#include "pictures/mathtext/mathtext.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace pictures {

enum class Face { Script, Sans, Serif };

// The families that serve a face, in order of preference.
QStringList FamiliesOf(Face face);
QFont FontOf(Face face, qreal pixelSize, bool bold = false, bool italic = false);
// The font of face at the largest size up to maxSize at which text's outline
// is no wider than width.
QFont FittedFont(Face face, const QString& text, qreal width, qreal maxSize, bool bold = false);

// The ground a glyph leaves for its button: the lower-left pixel colour is
// drawn transparent, so a glyph whose ground should vanish is drawn on a
// colour close to a button's face, and its smoothed edges blend into it.
inline constexpr QRgb ButtonFaceGround = 0xfff0f0f0;

// A 24-bit canvas of the given size filled with ground.
QImage Canvas(QSize size, QColor ground);

// Starts painting on image in design units: the rectangle (0, 0, design) maps
// onto the whole image, and drawing is smoothed.
void BeginDesign(QPainter& painter, QImage& image, QSizeF design);

// A formula in the course's formula language ("sin(alpha) = a/c", "x"), set
// by the program's typesetter (pictures/mathtext) at size pixels in colour.
mathtext::Formula SetFormula(const char* text, qreal size, QColor colour);
// Draws formula with the left end of its baseline at baselineLeft.
void DrawFormula(QPainter& painter, const mathtext::Formula& formula, QPointF baselineLeft);
// Draws formula centred horizontally on baselineCentre.x(), baseline at baselineCentre.y().
void DrawFormulaCentred(QPainter& painter, const mathtext::Formula& formula, QPointF baselineCentre);

// A star with points rays around centre, the first pointing at angle degrees
// (0 right, 90 up); its tips lie on the ellipse of radii outer, the notches
// between them at innerRatio of that.
QPainterPath StarPath(QPointF centre, QSizeF outer, qreal innerRatio, int points, qreal angle);

// The outline of text in font, its bounding box centred on centre.
QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre);
// The outline of text in font on a baseline, centred horizontally on baselineCentre.
QPainterPath TextOnBaseline(const QString& text, const QFont& font, QPointF baselineCentre);

}  // namespace pictures
