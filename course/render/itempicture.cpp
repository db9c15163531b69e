// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/render/itempicture.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

const QColor Background(255, 255, 255);
const QColor Frame(176, 190, 214);
const QColor Ink(17, 17, 17);
const QColor HeadingInk(31, 58, 102);
const QColor NoteInk(110, 120, 140);
const QColor BadgeFill(232, 238, 248);

constexpr qreal Margin = 16;
constexpr qreal BadgeDiameter = 28;
constexpr qreal BadgeGap = 14;  // between a badge and its choice
constexpr qreal HeadingSize = 19;
constexpr qreal LargestEquation = 36;
constexpr qreal LargestChoice = 25;
constexpr qreal SmallestSize = 14;

struct Layout {
    mathtext::Formula Equation;
    std::vector<mathtext::Formula> Choices;
    qreal ChoiceSize = 0;
};

// The largest size from largest down to SmallestSize at which every formula
// set by make fits width.
template <typename Make>
qreal FittingSize(qreal largest, qreal width, Make make) {
    // Sizes go down one at a time, so the first that fits is the largest: 36, 35 and so on to 14.
    for (qreal size = largest; size >= SmallestSize; size -= 1)
        if (make(size) <= width) return size;
    // Zero cannot be a real size, as those tried are at least SmallestSize. The caller must test
    // for it before setting anything.
    return 0;
}

// Used both to measure the note and to draw it; a different font in either place would shift the
// note off the right margin.
QFont NoteFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(13);
    return font;
}

// Paints one numbered circle around centre. The save and restore pair keeps the badge's pen, brush
// and font from leaking into what the caller draws next.
void DrawBadge(QPainter& painter, QPointF centre, int number) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(HeadingInk, 1.6));
    painter.setBrush(BadgeFill);
    painter.drawEllipse(centre, BadgeDiameter / 2, BadgeDiameter / 2);
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(17);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(HeadingInk);
    // The circle's bounding square, so that AlignCenter puts the digit in its middle.
    const QRectF circle(centre.x() - BadgeDiameter / 2, centre.y() - BadgeDiameter / 2, BadgeDiameter, BadgeDiameter);
    painter.drawText(circle, Qt::AlignCenter, QString::number(number));
    painter.restore();
}

// A reading without what the layout chooses freely.
QString Essentials(const QString& reading) {
    // Applied to both texts of a comparison, so "2·sin(x) = 1" and "2 sin x = 1" both become
    // "2sinx=1".
    QString essentials;
    for (const QChar c : reading)
        if (!c.isSpace() && c != QLatin1Char('(') && c != QLatin1Char(')') && c != QChar(0x00B7)) essentials += c;
    return essentials;
}

}  // namespace

// Only the stripped texts are compared; the message quotes both in full, so that the difference
// can be found in the source.
void CheckDrawnAs(const mathtext::Formula& drawn, const std::string& shown, const std::string& what) {
    const QString reading = drawn.Reading();
    if (Essentials(reading) != Essentials(QString::fromStdString(shown)))
        throw std::runtime_error(what + " is drawn as \"" + reading.toStdString() + "\", not as \"" + shown + "\"");
}

// Works in three stages: choose sizes by typesetting on trial, set the final formulas and check
// their readings, then paint from top to bottom. Anything that does not fit or reads wrongly
// throws before the image is created, so no half-drawn picture is returned.
QImage DrawItemPicture(const ItemPicture& picture) {
    const qreal width = picture.Size.width();
    const qreal height = picture.Size.height();
    const QFontMetricsF noteMetrics(NoteFont());
    const qreal noteWidth = noteMetrics.horizontalAdvance(picture.Note);
    // The heading gets the width that the note leaves, less a gap of 12, so the two can share the
    // top of the picture.
    const mathtext::Formula heading = mathtext::Paragraph(
        picture.Heading, width - 2 * Margin - noteWidth - 12, mathtext::Style{HeadingSize, HeadingInk, true});

    const qreal equationWidth = width - 2 * Margin;
    // Must agree with the x at which choices are drawn below. For a width of 657 it is 657 - 32 -
    // 28 - 14 = 583.
    const qreal choiceWidth = width - 2 * Margin - BadgeDiameter - BadgeGap;
    const auto setEquation = [&](qreal size) { return mathtext::Typeset(picture.Equation, {size, Ink}); };
    const auto setChoice = [&](size_t i, qreal size) { return mathtext::Typeset(picture.Choices[i], {size, Ink}); };

    // Sizes that fit the width; then, if the height is short, both shrink a
    // step at a time, the equation staying the larger.
    qreal equationSize = FittingSize(LargestEquation, equationWidth, [&](qreal size) { return setEquation(size).Width(); });
    // All choices share one size, so the widest of them decides it.
    qreal choiceSize = FittingSize(LargestChoice, choiceWidth, [&](qreal size) {
        qreal widest = 0;
        for (size_t i = 0; i < picture.Choices.size(); ++i) widest = std::max(widest, setChoice(i, size).Width());
        return widest;
    });
    if (equationSize == 0 || choiceSize == 0) throw std::runtime_error("the formulas do not fit the picture's width");

    // Reserved blank height: 42 around the equation and the rule, plus 8 for each choice, 74 for
    // four.
    const qreal minimumGaps = 10 + 14 + 18 + 8 * static_cast<qreal>(picture.Choices.size());
    for (;;) {
        qreal used = Margin / 2 + heading.Height() + setEquation(equationSize).Height() + minimumGaps;
        // A row is never lower than its badge, or the badges of short choices would overlap. The
        // rows below are built by the same rule.
        for (size_t i = 0; i < picture.Choices.size(); ++i)
            used += std::max(setChoice(i, choiceSize).Height(), BadgeDiameter);
        if (used <= height) break;
        // Starting from 25, the choices can shrink eleven times, to 14; if the height is still
        // short then, there is nothing left to give.
        if (choiceSize <= SmallestSize) throw std::runtime_error("the formulas do not fit the picture's height");
        choiceSize -= 1;
        equationSize = std::max(choiceSize + 4, equationSize - 1);
    }

    // Set once at the final sizes. These same objects are measured, checked and painted, so the
    // check holds for what is drawn.
    const mathtext::Formula equation = setEquation(equationSize);
    std::vector<mathtext::Formula> choices;
    std::vector<qreal> rows;
    qreal rowsHeight = 0;
    for (size_t i = 0; i < picture.Choices.size(); ++i) {
        choices.push_back(setChoice(i, choiceSize));
        rows.push_back(std::max(choices.back().Height(), BadgeDiameter));
        rowsHeight += rows.back();
    }

    CheckDrawnAs(equation, formula::ToText(picture.Equation, formula::Spelling::Shown),
                 picture.Source + ": the equation");
    for (size_t i = 0; i < choices.size(); ++i)
        CheckDrawnAs(choices[i], formula::ToText(picture.Choices[i], formula::Spelling::Shown),
                     picture.Source + ": choice " + std::to_string(i + 1));

    QImage image(picture.Size, QImage::Format_RGB888);
    // A new QImage has undefined pixels, so the fill must come before any painting.
    image.fill(Background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Frame, 1));
    // The half-pixel inset centres the pen of width 1 on the outermost pixels; at 0 the line would
    // be smeared or cut by the edge.
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));

    qreal y = Margin / 2 + 4;
    heading.Draw(painter, {Margin, y});
    painter.setFont(NoteFont());
    painter.setPen(NoteInk);
    // This overload of drawText takes the baseline, so adding the heading's ascent puts the note
    // on the line of the heading.
    painter.drawText(QPointF(width - Margin - noteWidth, y + heading.Ascent()), picture.Note);
    y += heading.Height();

    // The rest of the height: the equation, a rule, then the choices, with
    // the spare room shared out between them.
    const qreal spare = height - y - equation.Height() - rowsHeight - Margin / 2;
    // About a third of the spare height goes to the gaps between rows. For a spare of 62 and four
    // choices each gap is 62 * 0.35 / 3, about 7.2; for 200 it would be 23.3 and is held to 18.
    const qreal rowGap = std::clamp(spare * 0.35 / std::max<size_t>(1, choices.size() - 1), 4.0, 18.0);
    const qreal rest = spare - rowGap * static_cast<qreal>(choices.size() - 1);
    // The shares of rest are 0.3 above the equation, 0.25 below it and 0.3 under the rule; the
    // remaining 0.15 stays empty at the bottom.
    y += rest * 0.3;
    equation.Draw(painter, {(width - equation.Width()) / 2, y});
    y += equation.Height() + rest * 0.25;
    painter.setPen(QPen(Frame, 1));
    painter.drawLine(QPointF(Margin, y), QPointF(width - Margin, y));
    y += rest * 0.3;

    for (size_t i = 0; i < choices.size(); ++i) {
        const mathtext::Formula& choice = choices[i];
        // Centres a choice lower than its badge within the row.
        const qreal top = y + (rows[i] - choice.Height()) / 2;
        const qreal baseline = top + choice.Ascent();
        // The badge follows the baseline rather than the row's middle, so it stays level with the
        // main line of a choice that has a tall fraction or power. At size 25 its centre is 8.25
        // above the baseline.
        DrawBadge(painter, {Margin + BadgeDiameter / 2, baseline - choiceSize * 0.33}, static_cast<int>(i + 1));
        choice.Draw(painter, {Margin + BadgeDiameter + BadgeGap, top});
        y += rows[i] + rowGap;
    }
    return image;
}
