// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric evaluation of formula trees.
#pragma once

#include "formula/expression.h"

#include <array>
#include <string>
#include <utility>

namespace formula {

// How close to zero a denominator, the cosine under tg or the sine under ctg
// may come before the formula counts as undefined there: a point computed to
// sit on a pole (the x = pi + 2*pi*n of a universal substitution) lands within
// about 1e-15 of it.
constexpr double DomainMargin = 1e-9;

// How far from every pole a root must lie. Roots the course names lie far from
// any pole; a point closer than this is the edge of a hole that a cancelled
// factor left (sin(2x)/sin(x) = 2 holds next to x = 0 but not at it).
constexpr double RootClearance = 1e-6;

// The values of a formula's names for one evaluation, and the sign that every
// ± takes (∓ takes the other). A formula names its unknown and a few
// parameters (n, k, m, l): they are kept in place, so that the hundreds of
// thousands of evaluations a course's check makes allocate nothing.
class Bindings {
public:
    int Sign = 1;

    // Throws std::length_error beyond Room names.
    Bindings& Set(const std::string& name, double value);
    const double* Find(const std::string& name) const;

    static constexpr size_t Room = 6;

private:
    std::array<std::pair<std::string, double>, Room> values_;
    size_t count_ = 0;
};

// The value of the tree, or NaN where it is undefined: a pole of tg or ctg, a
// zero denominator, a root of a negative number, arcsin or arccos beyond
// [-1, 1], a non-integer power of a negative number. When clearance is given,
// it is lowered to the smallest distance from a pole met on the way (the
// absolute value of a denominator, of the cosine under tg, of the sine under
// ctg). Throws std::invalid_argument for a name without a value.
double Evaluate(const Node& node, const Bindings& bindings, double* clearance = nullptr);

// Evaluates both sides of an equation at a value of its unknown.
struct Sides {
    double Lhs;
    double Rhs;
    double Clearance;  // distance from the nearest pole, as Evaluate gives it

    bool Defined() const;
    double Difference() const { return Lhs - Rhs; }
    double Scale() const;  // 1 + |Lhs| + |Rhs|, the size a tolerance is relative to
};

Sides EvaluateSides(const Equation& equation, double unknown);

// Whether the value is a root: the equation is defined there, at least
// RootClearance away from every pole, and both sides agree to within rounding.
bool Satisfies(const Equation& equation, double unknown);

}  // namespace formula
