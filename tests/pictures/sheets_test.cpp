// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/picturedrawing.h"
#include "pictures/drawing/referencesheet.h"
#include "pictures/drawing/studyguide.h"

#include "formula/check.h"
#include "formula/evaluate.h"
#include "formula/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Whether every side of the statement takes the same value wherever all of
// them are defined, for both signs of ± and ∓, at many random α and β; the
// count of points where they were defined must show the check was real.
bool HoldsEverywhere(const char* text, int* definedPoints = nullptr) {
    const formula::Statement statement = formula::ParseStatement(text);
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> angle(-7.0, 7.0);
    int defined = 0;
    for (int point = 0; point < 500; ++point) {
        for (const int sign : {1, -1}) {
            formula::Bindings bindings;
            bindings.Set("alpha", angle(random)).Set("beta", angle(random));
            bindings.Sign = sign;
            std::vector<double> values;
            for (const formula::Node& side : statement.Sides) values.push_back(formula::Evaluate(side, bindings));
            const bool all = std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
            // Near a pole the values are huge and rounding grows with them.
            if (!all || std::any_of(values.begin(), values.end(), [](double v) { return std::fabs(v) > 1e4; }))
                continue;
            ++defined;
            for (const double value : values)
                if (std::fabs(value - values[0]) > 1e-9 * (1 + std::fabs(values[0]))) return false;
        }
    }
    if (definedPoints) *definedPoints = defined;
    return true;
}

TEST(ReferenceSheet, EveryFormulaIsTrue) {
    for (const pictures::FormulaSection& section : pictures::ReferenceFormulas()) {
        for (const char* formula : section.Formulas) {
            SCOPED_TRACE(formula);
            int defined = 0;
            EXPECT_TRUE(HoldsEverywhere(formula, &defined));
            EXPECT_GT(defined, 500);
            for (const formula::Relation relation : formula::ParseStatement(formula).Relations)
                EXPECT_EQ(relation, formula::Relation::Equal);
        }
    }
    // The check itself tells a wrong formula, a wrong sign pairing included.
    EXPECT_FALSE(HoldsEverywhere("cos(2*alpha) = 2*cos(alpha)^2 + 1"));
    EXPECT_FALSE(HoldsEverywhere("cos(alpha +- beta) = cos(alpha)*cos(beta) +- sin(alpha)*sin(beta)"));
    EXPECT_FALSE(HoldsEverywhere("tg(alpha/2) = sin(alpha)/(1 - cos(alpha))"));
}

TEST(ReferenceSheet, CoversTheFormulasOfTheCourse) {
    std::vector<std::string> titles;
    for (const pictures::FormulaSection& section : pictures::ReferenceFormulas()) titles.push_back(section.Title);
    for (const char* wanted : {"Основные тождества", "Формулы сложения", "Формулы двойного угла",
                               "Формулы половинного угла", "Сумма и разность функций", "Произведение функций",
                               "Универсальная подстановка", "Формулы тройного угла"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), wanted), titles.end()) << wanted;
}

TEST(StudyGuide, EveryWorkedExampleIsSolvedRight) {
    ASSERT_EQ(pictures::StudySections().size(), 9u) << "one section per type of equation";
    for (const pictures::StudySection& section : pictures::StudySections()) {
        SCOPED_TRACE(section.Example);
        const formula::Equation equation = formula::ParseEquation(section.Example);
        const formula::RootSearch roots = formula::FindRoots(equation, formula::CheckedInterval.From,
                                                             formula::CheckedInterval.To);
        ASSERT_FALSE(roots.Roots.empty());
        const formula::SetVerdict verdict = formula::JudgeSolutionSet(
            equation, formula::ParseSolutionSet(section.Answer), roots.Roots, formula::CheckedInterval, false);
        EXPECT_TRUE(verdict.Right());
    }
}

// The fraction of rows from the top down to the last one with text in it.
double FilledDepth(const QImage& sheet) {
    for (int y = sheet.height() - 3; y > 0; --y)
        for (int x = 3; x < sheet.width() - 3; ++x)
            if (qGray(sheet.pixel(x, y)) < 100) return static_cast<double>(y) / sheet.height();
    return 0;
}

TEST(Sheets, AreDrawnAtTheirSizeInTwentyFourBitsAndFilled) {
    const QImage reference = pictures::DrawReferenceSheet(pictures::ReferenceSheetSize);
    EXPECT_EQ(reference.size(), QSize(409, 1432));
    EXPECT_EQ(reference.format(), QImage::Format_RGB888);
    EXPECT_GT(FilledDepth(reference), 0.95);

    const QImage guide = pictures::DrawStudyGuide(pictures::StudyGuideSize);
    EXPECT_EQ(guide.size(), QSize(671, 5949));
    EXPECT_EQ(guide.format(), QImage::Format_RGB888);
    EXPECT_GT(FilledDepth(guide), 0.9);

    // A smaller sheet takes smaller formulas and still holds all of them.
    EXPECT_GT(FilledDepth(pictures::DrawReferenceSheet({409, 1100})), 0.9);
}

}  // namespace
