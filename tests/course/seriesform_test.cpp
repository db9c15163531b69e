// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/seriesform.h"

#include "coursefixture.h"

#include <numbers>

namespace {

// Solution sets are judged here by how their series are written. The first two tests pin the
// separate judgements: which series of a set could be written as one, and whether a series starts
// outside (-π, π] although its form could start it inside. The last test expects the same
// judgements as messages about an item's four choices, sorted into failures and advice. Each test
// parses its table's text with the formula parser, so a case is added by writing one more row.
constexpr double pi = std::numbers::pi;

// Two series merge only where one form names exactly their values. For example (-1)^n*pi/6 + pi*n
// gives pi/6 at n = 0 and pi - pi/6 = 5*pi/6 at n = 1, then repeats both every 2*pi.
TEST(SeriesForm, SeriesThatOneSeriesOfTheCoursesFormsNames) {
    const struct {
        const char* set;
        // Places of the series in the set, counted from 0 in the order written; empty where
        // nothing merges. The messages of CheckItemForm count from 1 instead.
        std::vector<size_t> merging;
    } cases[] = {
        {"x = pi/3 + 2*pi*n; x = 4*pi/3 + 2*pi*n", {0, 1}},              // pi/3 + pi*n
        {"x = pi/4 + 2*pi*n; x = -pi/4 + 2*pi*n", {0, 1}},               // +-pi/4 + 2*pi*n
        {"x = 2*pi*n; x = pi + 2*pi*n", {0, 1}},                         // pi*n
        {"x = pi/6 + 2*pi*n; x = 5*pi/6 + 2*pi*n", {0, 1}},              // (-1)^n*pi/6 + pi*n
        {"x = pi*n; x = pi/2 + pi*n", {}},                               // two equations' series, as solved
        {"x = pi*n; x = 2*pi*n", {0, 1}},                                // one holds the other
        {"x = pi/12 + 2*pi*n; x = 3*pi/4 + 2*pi*n", {}},
        {"x = pi/2 + pi*n; x = (-1)^n*pi/6 + pi*n", {}},
        {"x = pi*n; x = +-pi/3 + 2*pi*n", {}},
        {"x = pi/2 + pi*n; x = pi/4 + pi*n/2", {}},                      // not one series: 3pi/4 + ... misses
        {"x = pi/2 + 2*pi*n; x = 3*pi/2 + 2*pi*n; x = pi/6 + 2*pi*n", {0, 1}},
        {"x = 2*pi*n/3; x = 2*pi/3 + 2*pi*n; x = 4*pi/3 + 2*pi*n", {0, 1, 2}},  // the first alone says it all
        {"x = pi/3 + 2*pi*n; x = pi + 2*pi*n; x = 5*pi/3 + 2*pi*n", {0, 2}},  // +-pi/3, not pi/3 + 2*pi*n/3
        {"x = pi/6 + pi*n; x = pi/3 + pi*n", {}},                        // not (-1)^n*pi/6 + pi*n/2
        {"x = pi/2 + 2*pi*n; x = (-1)^(n+1)*pi/6 + pi*n", {}},           // not pi/2 + 2*pi*n/3
        {"x = +-pi/3 + pi*n; x = pi/2 + pi*n", {}},
        {"x = pi/8 + pi*n/2; x = -pi/8 + pi*n/2", {0, 1}},               // +-pi/8 + pi*n/2
        {"x = arctg(2) + pi*n; x = -arctg(2) + pi*n", {0, 1}},           // +-arctg(2) + pi*n
        {"x = arctg(2) + pi*n; x = arctg(3) + pi*n", {}},
        {"x = pi/2", {}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The whole list is compared, so a series named too many fails just as a missing one does.
        EXPECT_EQ(MergingSeries(formula::ParseSolutionSet(c.set)), c.merging);
    }
}

// Being outside (-π, π] is not enough: a shift the form allows must also bring the start inside.
// 7*pi/3 less 2*pi is pi/3, so it is reported, while 3*pi less 8*pi is -5*pi, still outside, so it
// is not.
TEST(SeriesForm, FirstMemberOutsideTheCircleWhereTheFormCanShiftIt) {
    const struct {
        const char* series;
        bool outside;
    } cases[] = {
        {"x = pi/3 + 2*pi*n", false},
        {"x = pi + 2*pi*n", false},          // (-pi, pi] holds pi
        {"x = -pi + 2*pi*n", true},          // but not -pi
        {"x = 7*pi/3 + 2*pi*n", true},
        {"x = 3*pi/2 + pi*n", true},         // pi/2 + pi*n
        {"x = -5*pi/4 + pi*n", true},
        {"x = 8*pi + 8*pi*n", true},         // 8*pi*n: the shift is the period
        {"x = 3*pi + 8*pi*n", false},        // no shift by 8pi brings 3pi inside
        {"x = +-5*pi/3 + 2*pi*n", true},
        {"x = +-2*pi/3 + 2*pi*n", false},
        {"x = (-1)^n*pi/6 + pi*n", false},
        {"x = (-1)^n*13*pi/6 + pi*n", true},  // a shift by 2pi keeps the form
        {"x = (-1)^n*7*pi/6 + pi*n", true},   // (-1)^n*(-5*pi/6) + pi*n
        {"x = (-1)^n*5*pi/6 + pi*n", false},
        {"x = 2*pi*n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        // Each row holds one series, hence the first part; at() throws if a row parses to no
        // parts.
        const std::optional<SeriesShape> shape = ShapeOf(formula::ParseSolutionSet(c.series).Parts.at(0));
        // ShapeOf gives no value for a form it does not describe, so this must hold before shape
        // is dereferenced; a failure ends the test and skips the later rows.
        ASSERT_TRUE(shape);
        EXPECT_EQ(StartsOutside(*shape), c.outside);
    }
    EXPECT_FALSE(ShapeOf(formula::ParseSolutionSet("x = pi/2").Parts[0])) << "a single value";
    EXPECT_FALSE(ShapeOf(formula::ParseSolutionSet("x = pi*n + 2*pi*k").Parts[0])) << "two parameters";
    // Written with pi*n, yet the period is 2*pi: the sign flips with each n, so only n + 2 repeats
    // the same start.
    EXPECT_NEAR(ShapeOf(formula::ParseSolutionSet("x = (-1)^n*pi/6 + pi*n").Parts[0])->Period, 2 * pi, 1e-12);
}


// The equation is no matter: the form alone is judged.
TEST(SeriesForm, AnItemsRightChoiceFailsAndAChoiceThatStandsOutIsAdvised) {
    const struct {
        const char* name;
        CourseItem item;
        // Failures hold what is wrong with the right choice itself; advice holds wrong choices
        // that start outside and a choice, right or wrong, whose form differs from the other
        // three.
        std::vector<std::string> failures, advice;
    } cases[] = {
        {"in form", ItemOf("sin(x) = 0", {"x = pi*n", "x = pi/2 + pi*n", "x = 2*pi*n", "x = pi/4 + pi*n"}, 1), {}, {}},
        {"the right choice split in two, alone among the four",
         ItemOf("sin(x) = 0", {"x = 2*pi*n; x = pi + 2*pi*n", "x = pi/2 + pi*n", "x = 2*pi*n", "x = 7*pi/4 + pi*n"}, 1),
         {"the right choice 1: series 1 and 2 are one series"},
         {"choice 4: series 1 starts at 5.4978 (7π/4), outside (-π, π]"}},
        {"a wrong choice alone split in two",
         ItemOf("sin(x) = 0",
                {"x = pi*n", "x = pi/2 + pi*n", "x = -2*pi/3 + 2*pi*n; x = pi/3 + 2*pi*n", "x = pi/4 + pi*n"}, 1),
         {},
         {"choice 3 alone has series that make one series"}},
        {"the right choice alone merged",
         ItemOf("sin(x) = 0", {"x = pi*n/2", "x = pi/2 + 2*pi*n; x = -pi/2 + 2*pi*n", "x = pi*n; x = 2*pi*n",
                 "x = pi/4 + 2*pi*n; x = -3*pi/4 + 2*pi*n"},
                1),
         {},
         {"the right choice 1 alone has no series that make one series, unlike the other three"}},
        {"a right choice from outside",
         ItemOf("sin(x) = 0", {"x = pi/3 + pi*n", "x = 7*pi/3 + 2*pi*n", "x = pi*n", "none"}, 2),
         {"the right choice 2: series 1 starts at 7.3304 (7π/3), outside (-π, π]"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FormFindings findings = CheckItemForm(c.item);
        // Messages are compared word for word, and an empty list demands silence, so rewording a
        // finding means changing its row here.
        EXPECT_EQ(findings.Failures, c.failures);
        EXPECT_EQ(findings.Advice, c.advice);
    }
}

}  // namespace
