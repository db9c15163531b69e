// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

using namespace formula;

namespace {

// Evaluates parsed formulas at given values and checks the numbers, the cases without a value, and
// whether a number satisfies an equation. Bindings carry the values of the names and the sign that
// ± stands for. An undefined result comes back as NaN, while a name that was never bound throws.
constexpr double pi = std::numbers::pi;

// Only x and n are bound, so a text with another name makes Evaluate throw. A sign of 1 reads ± as
// plus, -1 as minus.
double Value(const char* text, double x = 0, int n = 0, int sign = 1) {
    Bindings bindings;
    bindings.Set("x", x).Set("n", n);
    bindings.Sign = sign;
    return Evaluate(ParseExpression(text), bindings);
}

TEST(Evaluate, ComputesSchoolFunctions) {
    // The parameter enters twice in (-1)^n*pi/6 + pi*n: n = 3 gives -pi/6 + 3pi, and n = -2 gives
    // pi/6 - 2pi, so a negative n must work as an exponent too.
    const struct { const char* text; double x; int n; int sign; double value; } cases[] = {
        {"sqrt(3)/2", 0, 0, 1, std::sqrt(3.0) / 2},
        {"(-1)^n*pi/6 + pi*n", 0, 3, 1, -pi / 6 + 3 * pi},
        {"(-1)^n*pi/6 + pi*n", 0, -2, 1, pi / 6 - 2 * pi},
        {"+-pi/3 + 2*pi*n", 0, 1, -1, -pi / 3 + 2 * pi},
        {"-+pi/3", 0, 0, 1, -pi / 3},              // ∓ takes the sign opposite to ±
        {"arcctg(-1)", 0, 0, 1, 3 * pi / 4},       // arcctg runs over (0, pi)
        {"arcctg(0)", 0, 0, 1, pi / 2},
        {"arctg(-sqrt(3))", 0, 0, 1, -pi / 3},
        {"arccos(-1/2)", 0, 0, 1, 2 * pi / 3},
        {"arcsin(1)", 0, 0, 1, pi / 2},
        {"tg(x) + ctg(x)", pi / 4, 0, 1, 2},
        {"sin(x)^2 + cos(x)^2", 1.234, 0, 1, 1},
        {"abs(-2.5)", 0, 0, 1, 2.5},
        {"2^-1", 0, 0, 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(Value(c.text, c.x, c.n, c.sign), c.value, 1e-12);
    }
}

// The names of one evaluation are kept in place: the unknown and every
// parameter a series may use fit, a name bound again keeps its place, and a
// name beyond the room is refused rather than written past it.
TEST(Evaluate, BindingsHoldTheUnknownAndEveryParameter) {
    Bindings bindings;
    bindings.Set("x", 0.5).Set("n", 1).Set("k", 2).Set("m", 3).Set("l", 4);
    EXPECT_NEAR(Evaluate(ParseExpression("x + n + k + m + l"), bindings), 10.5, 1e-12);
    // Binds n more often than there is room for names; if every call took a new place, this loop
    // would run out.
    for (int round = 0; round < 2 * static_cast<int>(Bindings::Room); ++round) bindings.Set("n", round);
    EXPECT_EQ(*bindings.Find("n"), 2 * static_cast<int>(Bindings::Room) - 1);
    // Five names are already bound, so counting from 5 fills the room exactly and "z" is the first
    // name too many.
    for (size_t taken = 5; taken < Bindings::Room; ++taken) bindings.Set("y" + std::to_string(taken), 0);
    EXPECT_THROW(bindings.Set("z", 7), std::length_error);
    EXPECT_EQ(bindings.Find("z"), nullptr);
    EXPECT_EQ(*bindings.Find("x"), 0.5);
}

TEST(Evaluate, IsUndefinedAtPolesAndOutsideDomains) {
    const struct { const char* text; double x; } cases[] = {
        {"tg(x)", pi / 2},  {"tg(x)", -3 * pi / 2}, {"ctg(x)", 0},          {"ctg(x)", 2 * pi},
        {"tg(x/2)", pi},    {"1/(1 + cos(x))", 3 * pi}, {"sqrt(x)", -1},     {"arcsin(x)", 1.5},
        {"arccos(x)", -2},  {"x^(1/3)", -8},        {"x^-1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // In floating point cos(pi/2) is about 6e-17 and not 0, so a plain division would give a
        // huge finite number at the pole instead of NaN.
        EXPECT_TRUE(std::isnan(Value(c.text, c.x)));
    }
    EXPECT_THROW(Value("y + 1"), std::invalid_argument);
}

TEST(Evaluate, SatisfiesWantsBothSidesDefinedAndEqual) {
    const Equation half = ParseEquation("2*sin(x) = 1");
    EXPECT_TRUE(Satisfies(half, pi / 6 + 10 * pi));
    EXPECT_TRUE(Satisfies(half, 5 * pi / 6));
    EXPECT_FALSE(Satisfies(half, -pi / 6));

    const Equation substituted = ParseEquation("2*tg(x/2)/(1 + tg(x/2)^2) = 0");
    EXPECT_TRUE(Satisfies(substituted, 2 * pi));
    // 2t/(1 + t^2) tends to 0 as t grows, so the left side nears 0 around x = pi, yet it has no
    // value there.
    EXPECT_FALSE(Satisfies(substituted, pi)) << "tg(x/2) has a pole there";

    const Equation cancelled = ParseEquation("sin(2x)/sin(x) = 2");
    // At 1e-8 the quotient 2*cos(x) differs from 2 by about 1e-16, so comparing the two sides
    // alone would accept this point.
    EXPECT_FALSE(Satisfies(cancelled, 1e-8)) << "the hole of a cancelled factor is no root";
    EXPECT_TRUE(Satisfies(ParseEquation("sin(2x)/sin(x) = 1"), pi / 3));
}

}  // namespace
