// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric root finding for an equation in one unknown on a closed interval.
#pragma once

#include "formula/expression.h"

#include <vector>

namespace formula {

struct RootSearch {
    std::vector<double> Roots;     // ascending, distinct, within the interval
    bool HoldsOnStretch = false;   // the equation holds on a whole stretch (an identity there)
};

// Every root of the equation on [from, to]: sign changes of lhs - rhs between
// dense samples, bisected, and local minima of |lhs - rhs|, refined, for roots
// where the difference only touches zero ((sin x - 1)^2 = 0). Poles of tg and
// ctg, zero denominators and holes left by cancelled factors are never roots
// (Satisfies decides). Candidates closer than RootTolerance count as one
// root, placed at their mean.
RootSearch FindRoots(const Equation& equation, double from, double to);

// Two roots closer than this are the same root. Rounding blurs a root where
// the difference is flat (a triple root of tg x + tg 2x = tg 3x at x = pi is
// found to about 1e-5), while distinct roots of school equations lie far
// further apart.
constexpr double RootTolerance = 1e-4;

}  // namespace formula
