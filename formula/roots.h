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
// (Satisfies decides). Roots closer than 1e-6 count as one.
RootSearch FindRoots(const Equation& equation, double from, double to);

// Two roots closer than this are the same root.
constexpr double RootTolerance = 1e-6;

}  // namespace formula
