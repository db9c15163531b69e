// The two long pictures of the course drawn with the formula typesetter: the
// reference sheet of trigonometric formulas and the study guide. The program
// carries them as its built-in pictures; the demo course renders them into its
// data folder. A QGuiApplication must exist to draw them.
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// A titled group of formulas, each a statement in the formula language.
struct FormulaSection {
    const char* Title;  // UTF-8
    std::vector<const char*> Formulas;
};

// The sheet's formulas: basic identities, addition, double and half angle,
// sums and products, the universal substitution, triple angle.
const std::vector<FormulaSection>& ReferenceFormulas();

// The reference sheet at the given size (the course's is 409 x 1432), 24-bit.
QImage DrawReferenceSheet(QSize size = {409, 1432});
