// Tools the picture drawings share: fonts, canvases drawn in design units,
// formulas in school notation, star outlines and glyph grounds.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <vector>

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

// A formula on one baseline in school notation: function names (sin, tg, ...),
// digits and signs upright, single Latin and Greek letters italic. Built piece
// by piece, then measured and drawn.
class Formula {
public:
    explicit Formula(qreal size);
    Formula& Text(const QString& text);
    Formula& Fraction(const QString& numerator, const QString& denominator);

    qreal Width() const { return width_; }
    // Draws with the baseline starting at origin, in the painter's pen colour.
    void Draw(QPainter& painter, QPointF origin) const;
    // Draws centred horizontally on centre.x(), baseline at centre.y().
    void DrawCentred(QPainter& painter, QPointF baselineCentre) const;

private:
    struct Run {
        QString text;
        QFont font;
        QPointF offset;
    };
    struct Bar {
        qreal left;
        qreal right;
        qreal height;
    };
    qreal AppendRuns(const QString& text, qreal size, qreal x, qreal dy, std::vector<Run>& runs) const;

    qreal size_;
    qreal width_ = 0;
    std::vector<Run> runs_;
    std::vector<Bar> bars_;
};

// A star with points rays around centre, the first pointing at angle degrees
// (0 right, 90 up); its tips lie on the ellipse of radii outer, the notches
// between them at innerRatio of that.
QPainterPath StarPath(QPointF centre, QSizeF outer, qreal innerRatio, int points, qreal angle);

// The outline of text in font, its bounding box centred on centre.
QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre);
// The outline of text in font on a baseline, centred horizontally on baselineCentre.
QPainterPath TextOnBaseline(const QString& text, const QFont& font, QPointF baselineCentre);

}  // namespace pictures
