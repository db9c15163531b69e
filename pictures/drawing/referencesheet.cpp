// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/referencesheet.h"

#include "pictures/drawing/picturedrawing.h"
#include "pictures/drawing/sheetstyle.h"
#include "pictures/mathtext/mathtext.h"

#include <algorithm>

namespace pictures {

// Holds the formulas and sets them in one column under a centred title. DrawReferenceSheet
// typesets the whole list with LayOut at falling sizes, keeps the first layout that fits the
// sheet, shares the spare height among the gaps and paints. Layout keeps its formulas in the order
// of this list, so one section index serves both the titles here and the typeset formulas there.
const std::vector<FormulaSection>& ReferenceFormulas() {
    static const std::vector<FormulaSection> sections = {
        {"Основные тождества",
         {"sin(alpha)^2 + cos(alpha)^2 = 1",
          "tg(alpha) = sin(alpha)/cos(alpha)",
          "ctg(alpha) = cos(alpha)/sin(alpha)",
          "tg(alpha)·ctg(alpha) = 1",
          "1 + tg(alpha)^2 = 1/cos(alpha)^2",
          "1 + ctg(alpha)^2 = 1/sin(alpha)^2"}},
        {"Формулы сложения",
         {"sin(alpha +- beta) = sin(alpha)*cos(beta) +- cos(alpha)*sin(beta)",
          "cos(alpha +- beta) = cos(alpha)*cos(beta) -+ sin(alpha)*sin(beta)",
          "tg(alpha +- beta) = (tg(alpha) +- tg(beta))/(1 -+ tg(alpha)*tg(beta))"}},
        {"Формулы двойного угла",
         {"sin(2*alpha) = 2*sin(alpha)*cos(alpha)",
          "cos(2*alpha) = cos(alpha)^2 - sin(alpha)^2",
          "cos(2*alpha) = 2*cos(alpha)^2 - 1 = 1 - 2*sin(alpha)^2",
          "tg(2*alpha) = 2*tg(alpha)/(1 - tg(alpha)^2)"}},
        {"Формулы половинного угла",
         {"sin(alpha/2)^2 = (1 - cos(alpha))/2",
          "cos(alpha/2)^2 = (1 + cos(alpha))/2",
          "tg(alpha/2) = sin(alpha)/(1 + cos(alpha)) = (1 - cos(alpha))/sin(alpha)"}},
        {"Понижение степени",
         {"sin(alpha)^2 = (1 - cos(2*alpha))/2",
          "cos(alpha)^2 = (1 + cos(2*alpha))/2"}},
        {"Сумма и разность функций",
         {"sin(alpha) + sin(beta) = 2*sin((alpha + beta)/2)*cos((alpha - beta)/2)",
          "sin(alpha) - sin(beta) = 2*sin((alpha - beta)/2)*cos((alpha + beta)/2)",
          "cos(alpha) + cos(beta) = 2*cos((alpha + beta)/2)*cos((alpha - beta)/2)",
          "cos(alpha) - cos(beta) = -2*sin((alpha + beta)/2)*sin((alpha - beta)/2)",
          "tg(alpha) +- tg(beta) = sin(alpha +- beta)/(cos(alpha)*cos(beta))"}},
        {"Произведение функций",
         {"sin(alpha)*sin(beta) = (cos(alpha - beta) - cos(alpha + beta))/2",
          "cos(alpha)*cos(beta) = (cos(alpha - beta) + cos(alpha + beta))/2",
          "sin(alpha)*cos(beta) = (sin(alpha - beta) + sin(alpha + beta))/2"}},
        {"Универсальная подстановка",
         {"sin(alpha) = 2*tg(alpha/2)/(1 + tg(alpha/2)^2)",
          "cos(alpha) = (1 - tg(alpha/2)^2)/(1 + tg(alpha/2)^2)",
          "tg(alpha) = 2*tg(alpha/2)/(1 - tg(alpha/2)^2)"}},
        {"Формулы тройного угла",
         {"sin(3*alpha) = 3*sin(alpha) - 4*sin(alpha)^3",
          "cos(3*alpha) = 4*cos(alpha)^3 - 3*cos(alpha)",
          "tg(3*alpha) = (3*tg(alpha) - tg(alpha)^3)/(1 - 3*tg(alpha)^2)"}},
    };
    return sections;
}

namespace {

constexpr qreal TitleSize = 21;
constexpr qreal HeadingSize = 15;
constexpr qreal LargestFormula = 19;
constexpr qreal SmallestFormula = 11;
constexpr qreal Indent = 14;

struct Layout {
    qreal FormulaSize;
    std::vector<std::vector<mathtext::Formula>> Formulas;  // by section
    qreal Height;                                          // with the least gaps
};

// Both LayOut and the painting start the first section at this height, 21 * 2.2 = 46.2, so the
// measured height holds for the painted sheet.
qreal TitleBlock() { return TitleSize * 2.2; }
qreal Gap(qreal formulaSize) { return formulaSize * 0.35; }
constexpr qreal BottomMargin = 8;

// Typesets every formula at size and adds up the height the sheet would need. Each heading and
// each formula counts one gap after it, and the painting loop has to spend the same gaps for the
// sum to hold. Headings and title keep their fixed sizes; only formulas and gaps change with size.
Layout LayOut(qreal size) {
    Layout layout{size, {}, TitleBlock() + BottomMargin};
    for (const FormulaSection& section : ReferenceFormulas()) {
        layout.Height += sheetstyle::HeadingHeight(HeadingSize) + Gap(size);
        auto& formulas = layout.Formulas.emplace_back();
        for (const char* text : section.Formulas) {
            formulas.push_back(mathtext::TypesetStatement(text, {size, sheetstyle::Ink}));
            layout.Height += formulas.back().Height() + Gap(size);
        }
    }
    return layout;
}

// One size serves the whole sheet, so the widest formula of any section decides whether the size
// fits.
qreal WidestFormula(const Layout& layout) {
    qreal widest = 0;
    for (const auto& section : layout.Formulas)
        for (const mathtext::Formula& formula : section) widest = std::max(widest, formula.Width());
    return widest;
}

}  // namespace

QImage DrawReferenceSheet(QSize size) {
    // The largest formulas that fit the sheet's width and height.
    Layout layout = LayOut(SmallestFormula);
    // Tries 19, 18.5 and so on down to 11.5 and stops at the first that fits, which is the
    // largest. Size 11 is not tested: it is the layout already in hand, and it is used even if it
    // does not fit.
    for (qreal formulaSize = LargestFormula; formulaSize > SmallestFormula; formulaSize -= 0.5) {
        Layout candidate = LayOut(formulaSize);
        // The indent is kept free on both sides: a sheet 409 wide leaves 409 - 2 * 14 = 381 for a
        // formula.
        if (candidate.Height <= size.height() && WidestFormula(candidate) <= size.width() - 2 * Indent) {
            layout = std::move(candidate);
            break;
        }
    }

    QImage sheet = sheetstyle::BlankSheet(size);
    QPainter painter(&sheet);
    const qreal width = size.width();
    const mathtext::Formula title =
        mathtext::Text(QStringLiteral("Тригонометрические формулы"), {TitleSize, sheetstyle::Accent, true});
    title.Draw(painter, {(width - title.Width()) / 2, (TitleBlock() - title.Height()) / 2});

    // Height left over goes evenly under every heading and formula.
    size_t pieces = layout.Formulas.size();
    // One piece for each gap LayOut counted: 9 headings and 32 formulas make 41.
    for (const auto& section : layout.Formulas) pieces += section.size();
    // With 82 units left over each gap grows by 2. The lower bound of 0 matters when even the
    // smallest size is too tall: the gaps then keep their least width instead of shrinking.
    const qreal spare = std::max(0.0, size.height() - layout.Height) / static_cast<qreal>(pieces);
    const qreal gap = Gap(layout.FormulaSize) + spare;

    qreal y = TitleBlock();
    const auto& sections = ReferenceFormulas();
    for (size_t s = 0; s < sections.size(); ++s) {
        // A heading's gap is split, 0.6 of it under the heading and 0.4 after the section's last
        // formula, so it still adds up to the one gap LayOut counted. With a gap of 10 a heading
        // has 6 below it, and 14 separate the last formula from the next heading.
        y += sheetstyle::DrawHeading(painter, QString::fromUtf8(sections[s].Title), y, width, HeadingSize) + gap * 0.6;
        for (const mathtext::Formula& formula : layout.Formulas[s]) {
            formula.Draw(painter, {Indent, y});
            y += formula.Height() + gap;
        }
        // The rest of the heading's gap. After the last section y has come to the sheet's height
        // less BottomMargin, if the layout fitted.
        y += gap * 0.4;
    }
    return sheet;
}

}  // namespace pictures
