// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/roots.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace formula;

namespace {

// Searches equations for their roots on an interval and compares them with lists worked out by
// hand. The cases cover crossings of zero, points where the two sides only touch, poles and holes
// that must not count, and identities, which are flagged by HoldsOnStretch instead of being
// listed.
constexpr double pi = std::numbers::pi;

// Roots are compared by position, so the expected list must be in ascending order. The size is
// asserted first because the loop indexes both lists.
void ExpectRoots(const char* equation, std::vector<double> expected) {
    SCOPED_TRACE(equation);
    const RootSearch search = FindRoots(ParseEquation(equation), -2 * pi, 2 * pi);
    EXPECT_FALSE(search.HoldsOnStretch);
    ASSERT_EQ(search.Roots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(search.Roots[i], expected[i], 1e-7);
}

TEST(Roots, FindsSimpleRootsBySignChange) {
    ExpectRoots("2*sin(x) = 1", {-11 * pi / 6, -7 * pi / 6, pi / 6, 5 * pi / 6});
    ExpectRoots("2*sin(x)^2 - 3*sin(x) + 1 = 0",
                {-11 * pi / 6, -3 * pi / 2, -7 * pi / 6, pi / 6, pi / 2, 5 * pi / 6});
    ExpectRoots("sin(x) = 0", {-2 * pi, -pi, 0, pi, 2 * pi});  // both ends of the interval count
}

TEST(Roots, FindsRootsWhereTheDifferenceOnlyTouchesZero) {
    ExpectRoots("(sin(x) - 1)^2 = 0", {-3 * pi / 2, pi / 2});
    // At 1e-4 from pi the left side is only about 2.5e-17, so a small value alone does not tell
    // where the root is.
    ExpectRoots("(cos(x) + 1)^2 = 0", {-pi, pi});  // fourth order: flat to rounding
    ExpectRoots("sin(x) + cos(x) = sqrt(2)", {-7 * pi / 4, pi / 4});
    ExpectRoots("tg(x) + ctg(x) = 2", {-7 * pi / 4, -3 * pi / 4, pi / 4, 5 * pi / 4});
}

TEST(Roots, NeverTakesAPoleOrAHoleForARoot) {
    ExpectRoots("tg(x) = 1", {-7 * pi / 4, -3 * pi / 4, pi / 4, 5 * pi / 4});  // tg jumps across zero at its poles
    ExpectRoots("1/cos(x) = 0", {});
    ExpectRoots("sin(2x)/sin(x) = 2", {});        // 2cos x = 2 only where sin x = 0
    ExpectRoots("cos(x)^2/cos(x) = 0", {});       // cos x = 0 only where cos x = 0
    ExpectRoots("sin(x) = 2", {});
}

TEST(Roots, UniversalSubstitutionLosesTheRootsWhereTgOfHalfIsUndefined) {
    ExpectRoots("sin(x) - cos(x) = 1", {-3 * pi / 2, -pi, pi / 2, pi});
    // The roots -pi and pi drop out because x/2 is then -pi/2 or pi/2, where tg has no value.
    ExpectRoots("2*tg(x/2)/(1 + tg(x/2)^2) - (1 - tg(x/2)^2)/(1 + tg(x/2)^2) = 1", {-3 * pi / 2, pi / 2});
}

TEST(Roots, RecognisesAnIdentity) {
    EXPECT_TRUE(FindRoots(ParseEquation("sin(x)^2 + cos(x)^2 = 1"), -2 * pi, 2 * pi).HoldsOnStretch);
    EXPECT_TRUE(FindRoots(ParseEquation("sin(2x) = 2*sin(x)*cos(x)"), -2 * pi, 2 * pi).HoldsOnStretch);
}

TEST(Roots, SearchesOnlyTheGivenInterval) {
    // The interval starts at 0, so the root -pi/3 must not appear.
    const RootSearch search = FindRoots(ParseEquation("2*cos(x) = 1"), 0, 2 * pi);
    ASSERT_EQ(search.Roots.size(), 2u);
    EXPECT_NEAR(search.Roots[0], pi / 3, 1e-9);
    EXPECT_NEAR(search.Roots[1], 5 * pi / 3, 1e-9);
}

}  // namespace
