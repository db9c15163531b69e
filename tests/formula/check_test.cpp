// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/check.h"

#include "formula/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace formula;

namespace {

// Builds multiple-choice questions about trigonometric equations from text and checks what the
// question checker says about them. CheckQuestion returns a list of messages, so an empty list
// means a good question, and the tests compare wording and order exactly. The later tests call the
// steps beneath it: Judge finds the roots on [-2pi, 2pi] and holds a written solution set against
// them, while ValuesOf, CommonValues and SameValues compare two sets with each other.
constexpr double pi = std::numbers::pi;

// The equation has to be parsed first, because its unknown is handed to every choice: a choice
// written as a bare value, such as "pi/3", then belongs to the equation's x. The number of the
// right choice counts from 1, so 2 means Choices[1], and it is stored unchecked, which lets a test
// ask for choice 3 of two.
Question MakeQuestion(const char* equation, std::vector<const char*> choices, int right) {
    Question question;
    question.Equation = ParseEquation(equation);
    for (const char* choice : choices) question.Choices.push_back(ParseSolutionSet(choice, question.Equation.Unknown));
    question.Right = right;
    return question;
}

// Searches the roots and judges the set in one go. HoldsOnStretch of the search is not looked at,
// so the equation given here should have isolated roots.
SetVerdict Judge(const char* equation, const char* set) {
    const Equation parsed = ParseEquation(equation);
    const RootSearch search = FindRoots(parsed, -2 * pi, 2 * pi);
    return JudgeSolutionSet(parsed, ParseSolutionSet(set), search.Roots, CheckedInterval, false);
}

TEST(Check, AcceptsGoodQuestionsWithTheTypicalMistakesAsDistractors) {
    // Each distractor has to differ from the roots inside [-2pi, 2pi]. For cos(alpha) = 0, "+-pi/2
    // + 4*pi*n" names only -pi/2 and pi/2 there and misses -3pi/2 and 3pi/2. For sin(x) = 2 the
    // arcsin(2) series has no value at all, yet it must not count as a second "none".
    const Question questions[] = {
        MakeQuestion("2*sin(x) = 1",
                     {"x = pi/6 + 2*pi*n",            // lost (-1)^n
                      "x = (-1)^n*pi/6 + pi*n",       // right
                      "x = +-pi/6 + 2*pi*n",          // the cosine's formula
                      "x = (-1)^n*pi/3 + pi*n"},      // wrong table value
                     2),
        MakeQuestion("2*cos(x) = -1",
                     {"x = +-2*pi/3 + 2*pi*n", "x = +-pi/3 + 2*pi*n", "x = +-2*pi/3 + pi*n", "x = 2*pi/3 + 2*pi*n"}, 1),
        MakeQuestion("tg(2x) = 1", {"x = pi/4 + pi*n", "x = pi/8 + pi*n", "x = pi/8 + pi*n/2", "x = pi/8 + 2*pi*n"}, 3),
        MakeQuestion("(sin(x) - 1)^2 = 0", {"x = pi/2 + pi*n", "x = pi/2 + 2*pi*n", "x = pi*n", "none"}, 2),
        MakeQuestion("sin(x) - cos(x) = 1",            // universal substitution loses x = pi + 2 pi n
                     {"x = pi/2 + 2*pi*n", "x = pi/2 + 2*pi*n; x = pi + 2*pi*n", "x = pi/2 + pi*n",
                      "x = pi + 2*pi*n"}, 2),
        MakeQuestion("sin(x) = tg(x/2)",               // x = pi*n/2 holds the pole x = pi of tg(x/2)
                     {"x = pi*n/2", "x = 2*pi*n; x = pi/2 + pi*n", "x = 2*pi*n", "x = pi/2 + pi*n"}, 2),
        MakeQuestion("sin(x) = 2", {"x = (-1)^n*arcsin(2) + pi*n", "x = pi/2 + 2*pi*n", "none", "x = pi*n"}, 3),
        MakeQuestion("tg(x) = 2", {"x = arctg(2) + pi*n", "x = arctg(2) + 2*pi*n", "x = arcctg(2) + pi*n",
                                   "x = -arctg(2) + pi*n"}, 1),
        MakeQuestion("cos(alpha) = 0", {"alpha = pi/2 + pi*n", "alpha = pi/2 + 2*pi*n", "alpha = pi*n",
                                        "alpha = +-pi/2 + 4*pi*n"}, 1),
    };
    for (const Question& question : questions) {
        SCOPED_TRACE(ToText(question.Equation.Lhs));
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // messages.
        EXPECT_EQ(CheckQuestion(question), std::vector<std::string>{});
    }
}

TEST(Check, NamesWhatIsWrong) {
    // The first missed root is the lowest one: pi/6 + 2*pi*n gives -11pi/6 and pi/6, so of the
    // four roots -7pi/6 is reported. A distractor that is merely wrong gives no message, but two
    // equal distractors do, even when both are wrong. "t = pi*n" has the right values and fails by
    // its name alone. An identity gives a single message about the equation and none about its
    // choices.
    const struct { Question question; std::vector<std::string> problems; } cases[] = {
        {MakeQuestion("2*sin(x) = 1", {"x = pi/6 + 2*pi*n", "x = (-1)^n*pi/6 + pi*n", "x = +-pi/6 + 2*pi*n",
                                       "x = (-1)^n*pi/3 + pi*n"}, 1),
         {"choice 1 (the right one) misses the root -3.6652 (-7π/6)",
          "choice 2 is right as well: it names exactly the roots"}},
        {MakeQuestion("2*sin(x) = 1", {"x = (-1)^n*pi/6 + pi*n", "x = +-pi/6 + 2*pi*n", "x = pi/6 + 2*pi*n",
                                       "x = 5*pi/6 + 2*pi*n; x = pi/6 + 2*pi*n"}, 2),
         {"choice 1 is right as well: it names exactly the roots",
          "choice 2 (the right one) names x = -0.5236 (-π/6) (n = 0, sign -), which is not a root",
          "choice 4 is right as well: it names exactly the roots",
          "choices 1 and 4 name the same values on [-6.2832 (-2π); 6.2832 (2π)]"}},
        {MakeQuestion("tg(x) = 1", {"x = pi/4 + pi*n", "x = pi/4 + 2*pi*n", "x = pi/4 + 2*pi*n", "x = pi/2 + pi*n"}, 1),
         {"choices 2 and 3 name the same values on [-6.2832 (-2π); 6.2832 (2π)]"}},
        {MakeQuestion("sin(x) = 0", {"t = pi*n", "x = pi*n/2", "x = 2*pi*n", "x = pi + 2*pi*n"}, 1),
         {"choice 1 (the right one) names the unknown t, the equation's is x"}},
        {MakeQuestion("sin(x)^2 + cos(x)^2 = 1", {"x = pi*n", "x = 2*pi*n", "none", "x = pi/2 + pi*n"}, 3),
         {"the equation holds on a whole stretch of [-6.2832 (-2π); 6.2832 (2π)], so it has no isolated roots"}},
        {MakeQuestion("sin(x) = 0", {"x = pi*n", "x = 2*pi*n"}, 3),
         {"the right choice 3 is not one of the choices"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToText(c.question.Equation.Lhs));
        // The whole list is compared, so the order counts too: messages about single choices come
        // by number, and those about pairs of choices follow.
        EXPECT_EQ(CheckQuestion(c.question), c.problems);
    }
}

TEST(Check, VerdictTellsANonRootFromAMissedRoot) {
    const SetVerdict extraneous = Judge("sin(x) = tg(x/2)", "x = pi*n/2");
    ASSERT_TRUE(extraneous.NonRoot.has_value());
    // Both n = 2 and n = -2 land on a pole, at pi and -pi, so the test accepts either sign.
    EXPECT_NEAR(std::fabs(extraneous.NonRoot->Value), pi, 1e-12) << "the pole of tg(x/2)";
    // The roots 2*pi*n and pi/2 + pi*n are all multiples of pi/2, so this set is too wide but
    // misses nothing.
    EXPECT_FALSE(extraneous.MissedRoot.has_value());

    const SetVerdict lost = Judge("sin(x) - cos(x) = 1", "x = pi/2 + 2*pi*n");
    EXPECT_FALSE(lost.NonRoot.has_value());
    ASSERT_TRUE(lost.MissedRoot.has_value());
    // The set names -3pi/2 and pi/2, which leaves -pi as the lowest missed root. The tolerance is
    // wider than for NonRoot because a missed root comes from the numeric search, not from
    // evaluating a written formula.
    EXPECT_NEAR(lost.MissedRoot.value(), -pi, 1e-7);

    EXPECT_TRUE(Judge("sin(x) = 2", "none").Right());
    // Two series with different parameter letters together name what one ± series would.
    EXPECT_TRUE(Judge("cos(x) = 1/2", "x = pi/3 + 2*pi*n; x = -pi/3 + 2*pi*k").Right());
    EXPECT_FALSE(Judge("cos(x) = 1/2", "x = (-1)^n*arcsin(2) + pi*n").Right()) << "an undefined member";
}

TEST(Check, ChecksMembersBeyondTheIntervalForSmallParameters) {
    // cos(x/4) = 1 has only the root 0 on [-2pi, 2pi]; x = 4*pi*n fails first at n = 1, x = 4pi.
    const SetVerdict verdict = Judge("cos(x/4) = 1", "x = 4*pi*n");
    ASSERT_TRUE(verdict.NonRoot.has_value());
    // The origin names a sign only where the set has one, unlike "n = 0, sign -" for a ± series.
    EXPECT_EQ(verdict.NonRoot->Origin, "n = 1");
    EXPECT_NEAR(verdict.NonRoot->Value, 4 * pi, 1e-12);
    EXPECT_TRUE(Judge("cos(x/4) = 1", "x = 8*pi*n").Right());
}

TEST(Check, RootsOnAnIntervalAreAFiniteList) {
    // On [0, 2pi] the roots are pi/3 and 5pi/3. Choice 1 misses the second, choice 3 steps outside
    // the interval and choice 4 names 2pi/3, where the cosine is -1/2.
    Question question = MakeQuestion("2*cos(x) = 1", {"pi/3", "pi/3; 5*pi/3", "-pi/3; pi/3", "pi/3; 2*pi/3"}, 2);
    question.AskedInterval = Interval{0, 2 * pi};
    EXPECT_EQ(CheckQuestion(question), std::vector<std::string>{});

    // With choice 3 marked right, the complete choice 2 turns into a problem. The value -pi/3 does
    // satisfy the equation and is refused only because it lies outside the asked interval.
    question.Right = 3;
    EXPECT_EQ(CheckQuestion(question),
              (std::vector<std::string>{
                  "choice 2 is right as well: it names exactly the roots",
                  "choice 3 (the right one) names x = -1.0472 (-π/3), outside [0.0000 (0); 6.2832 (2π)]"}));

    // Right is still 3, so other messages may follow; only the first, about choice 1, is compared.
    question.Choices[0] = ParseSolutionSet("x = pi/3 + 2*pi*n");
    EXPECT_EQ(CheckQuestion(question).front(), "choice 1 has a parameter; roots on an interval are a list");
}

TEST(Check, CountsTheValuesTwoSetsShare) {
    const Interval whole = CheckedInterval;
    const Interval firstTurn{0, 2 * pi};
    // A shared count of 0 does not settle sameness: "none" equals "none", but pi/2 + pi*n against
    // "none" also shares nothing and differs. In the last case -pi/3 lies outside [0, 2pi], so
    // both lists come down to the same two values.
    const struct {
        const char* a;
        const char* b;
        Interval interval;
        size_t common;
        bool same;
    } cases[] = {
        {"x = pi*n", "x = 2*pi*n", whole, 3, false},                        // -2pi, 0, 2pi
        {"x = +-pi/3 + 2*pi*n", "x = pi/3 + pi*n", whole, 2, false},        // -5pi/3, pi/3
        {"x = -pi + 2*pi*n", "x = pi + 2*pi*n", whole, 2, true},            // written apart, the same values
        {"x = pi/2 + pi*n", "none", whole, 0, false},
        {"none", "none", whole, 0, true},
        {"x = (-1)^n*arcsin(2) + pi*n", "none", whole, 0, false},           // no number is not "no roots"
        {"-pi/3; pi/3; 5*pi/3", "pi/3; 5*pi/3", firstTurn, 2, true},        // only values on the interval count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const NamedValues a = ValuesOf(ParseSolutionSet(c.a), c.interval, false);
        const NamedValues b = ValuesOf(ParseSolutionSet(c.b), c.interval, false);
        // Counting in both directions shows that the result does not depend on which set comes
        // first.
        EXPECT_EQ(CommonValues(a, b), c.common);
        EXPECT_EQ(CommonValues(b, a), c.common);
        EXPECT_EQ(SameValues(a, b), c.same);
    }
}

TEST(Check, DescribesValuesAsMultiplesOfPi) {
    EXPECT_EQ(DescribeValue(2 * pi / 3), "2.0944 (2π/3)");
    EXPECT_EQ(DescribeValue(-pi), "-3.1416 (-π)");
    EXPECT_EQ(DescribeValue(0), "0.0000 (0)");
    // A value that is no simple multiple of pi gets the decimal number alone, with no brackets.
    EXPECT_EQ(DescribeValue(1.1071), "1.1071");
}

}  // namespace
