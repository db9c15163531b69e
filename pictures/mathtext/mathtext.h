// SPDX-License-Identifier: GPL-3.0-or-later
// School mathematics drawn with QPainter, the Russian way: sin²x, tg, ctg,
// arcsin, fractions with a bar, √ with an overline, (−1)ⁿ, ±, π, n ∈ ℤ, Greek
// letters for alpha and beta, a decimal comma. Formula trees come from the
// formula model; text and formulas combine into rows and wrapped paragraphs.
//
// A Formula is a laid-out box with a baseline: measure it, then draw it at any
// place. Sizes are in pixels; the faces are Liberation Serif (Times New Roman
// on Windows) for letters and digits, DejaVu Serif for the few signs it lacks.
// A QGuiApplication must exist, as for any text drawing with Qt.
#pragma once

#include "formula/expression.h"

#include <QColor>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace mathtext {

struct Style {
    qreal PixelSize = 24;  // the size of the letters; powers and indices are smaller
    QColor Color = Qt::black;
    bool Bold = false;     // plain text only
    bool Italic = false;   // plain text only
};

class Box;

class Formula {
public:
    Formula();  // nothing, zero in size

    qreal Width() const;
    qreal Ascent() const;   // from the top to the baseline
    qreal Descent() const;  // from the baseline to the bottom
    qreal Height() const { return Ascent() + Descent(); }
    QSizeF Size() const { return {Width(), Height()}; }

    // Draws the formula with the top-left corner of its box at topLeft.
    void Draw(QPainter& painter, QPointF topLeft) const;

    // What Draw shows, read back from the pieces it draws, as text: the
    // glyphs in order, a blank for a gap of a thin space or more, a fraction
    // as a/b, a power after "^" and an index after "_", "√" before a radicand,
    // parentheses and bars as drawn; a part after "/", "^" or "√" in
    // parentheses unless it is one name or number. Lines of a column or a
    // paragraph are separated by "\n". "x = ±π/4 + 2πn, n ∈ ℤ".
    QString Reading() const;

    explicit Formula(std::shared_ptr<const Box> box);
    const std::shared_ptr<const Box>& Layout() const { return box_; }

private:
    std::shared_ptr<const Box> box_;
};

Formula Typeset(const formula::Node& node, const Style& style);
Formula Typeset(const formula::Statement& statement, const Style& style);
Formula Typeset(const formula::Equation& equation, const Style& style);

// "x = π/2 + πn;  x = ±π/3 + 2πn,  n ∈ ℤ", each series with "x =" where
// it was written so (a list of values as "π/6;  5π/6"), the parameters after
// the last; no series as "корней нет".
Formula Typeset(const formula::SolutionSet& set, const Style& style);

// A statement in the formula language ("sin(2*alpha) = 2*sin(alpha)*cos(alpha)").
// Throws formula::ParseError.
Formula TypesetStatement(const std::string& text, const Style& style);

// A run of plain text on one line in the text face.
Formula Text(const QString& text, const Style& style);

// Parts side by side on one baseline, gap pixels apart.
Formula Row(const std::vector<Formula>& parts, qreal gap = 0);

// Parts one under another, left aligned, gap pixels between one's bottom and
// the next one's top; the baseline is the first part's.
Formula Column(const std::vector<Formula>& parts, qreal gap = 0);

// Words and formulas between dollar signs ("Пусть $t = sin(x)$, тогда ...",
// "на отрезке $[0; 2*pi]$") set in lines no wider than width, left aligned, lines lineSpacing times the
// text size apart at least (taller formulas push lines apart). A word or a
// formula wider than width stands alone on its line. Lines break only at plain
// blanks: a no-break space (U+00A0) keeps its neighbours together. Throws formula::ParseError
// for a bad formula.
Formula Paragraph(const QString& markup, qreal width, const Style& style, qreal lineSpacing = 1.3);

}  // namespace mathtext
