// SPDX-License-Identifier: GPL-3.0-or-later
// The formulas of the reference sheet, which DrawReferenceSheet
// (picturedrawing.h) sets with the formula typesetter. They are statements in
// the formula language, so a test can check each identity numerically.
#pragma once

#include <vector>

namespace pictures {

// A titled group of formulas, each a statement in the formula language.
struct FormulaSection {
    const char* Title;  // UTF-8
    std::vector<const char*> Formulas;
};

// The sheet's formulas: basic identities, addition, double and half angle,
// sums and products, the universal substitution, triple angle.
const std::vector<FormulaSection>& ReferenceFormulas();

}  // namespace pictures
