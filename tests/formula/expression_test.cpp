// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/expression.h"

#include <gtest/gtest.h>

using namespace formula;

namespace {

// Parses formulas, equations, statements and solution sets from text and checks the resulting
// trees mostly by writing them back with ToText. The input spelling must parse again to the same
// text, while the shown spelling is only compared. Errors arrive as ParseError, whose message, and
// in most tests its column, is compared exactly.
TEST(Expression, ParsesTheCourseLanguage) {
    // The written form is normalised: implicit products get their '*', tan becomes tg, and a
    // negative exponent gets parentheses. Parentheses that carry meaning stay, as x - (x - 1) is 1
    // while x - x - 1 is -1. A typed middle dot stays a dot and does not become '*'.
    const struct { const char* text; const char* written; } cases[] = {
        {"2*sin(x)^2 - 3*cos(x) + 1", "2*sin(x)^2 - 3*cos(x) + 1"},
        {"(-1)^n*pi/6 + pi*n", "(-1)^n*pi/6 + pi*n"},
        {"+-2*pi/3 + 2*pi*n", "+-2*pi/3 + 2*pi*n"},
        {"pi/4 + pi*n/2", "pi/4 + pi*n/2"},
        {"arctg(2) + pi*n", "arctg(2) + pi*n"},
        {"2x", "2*x"},                       // implicit products
        {"2pi n", "2*pi*n"},
        {"3sin(2x)", "3*sin(2*x)"},
        {"(x + 1)(x - 1)", "(x + 1)*(x - 1)"},
        {"sin^2(x)", "sin(x)^2"},            // the school way to write a power of a function
        {"tan(x) + cot(x) + atan(1)", "tg(x) + ctg(x) + arctg(1)"},
        {"-x^2", "-x^2"},                    // the power binds tighter than the sign
        {"2^-1", "2^(-1)"},
        {"x^2^3", "x^2^3"},                  // powers group to the right
        {"x - (x - 1)", "x - (x - 1)"},
        {"x/(2*x)", "x/(2*x)"},
        {"2*(-x)", "2*(-x)"},
        {"\xCF\x80/6 \xE2\x88\x92 x", "pi/6 - x"},   // π and the minus sign typed as such
        {"\xC2\xB1" "alpha", "+-alpha"},              // ±
        {"tg(alpha)\xC2\xB7" "ctg(alpha)", "tg(alpha)\xC2\xB7" "ctg(alpha)"},
        {"t_1 + t_2", "t_1 + t_2"},
        {"0.5x", "0.5*x"},
        {"pi/4 +- pi/4 + 2*pi*n", "pi/4 +- pi/4 + 2*pi*n"},  // ± between terms
        {"alpha -+ beta", "alpha -+ beta"},
        {"x + (+-y)", "x +- y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Node node = ParseExpression(c.text);
        EXPECT_EQ(ToText(node), c.written);
        // Parsing the written text again proves that the writer produces only what the parser
        // accepts.
        EXPECT_EQ(ToText(ParseExpression(ToText(node))), c.written) << "writing back keeps the tree";
    }
}

TEST(Expression, ASignCoversTheWholeProductAfterIt) {
    // The sign must be the root of the tree with the whole product below it. If it held only the
    // first factor, "+-2*pi/3" would have a quotient or product at its root, not PlusMinus.
    const struct { const char* text; NodeKind kind; const char* operand; } cases[] = {
        {"-pi/6", NodeKind::Negate, "pi/6"},
        {"+-2*pi/3", NodeKind::PlusMinus, "2*pi/3"},
        {"-+sin(x)*cos(x)", NodeKind::MinusPlus, "sin(x)*cos(x)"},
        {"-x^2", NodeKind::Negate, "x^2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Node node = ParseExpression(c.text);
        EXPECT_EQ(node.Kind, c.kind);
        EXPECT_EQ(ToText(node.Left()), c.operand);
    }
    // The path goes from the product to the power on its left, and from there to the base, which
    // is the bracketed -1.
    EXPECT_EQ(ToText(ParseExpression("(-1)^n*pi").Left().Left()), "-1") << "parentheses keep a sign to its factor";
    EXPECT_THROW(ParseExpression("2*-3"), ParseError) << "a sign inside a product needs parentheses";
}

TEST(Expression, ReportsTheColumnOfAnError) {
    // Columns count from 1, and an error at the end points one past the last character: "2*" has
    // two characters and fails at column 3. A bad number is reported where it starts, so "1."
    // gives column 1. In the last case π takes two bytes, so counting bytes would give 6 instead
    // of 5.
    const struct { const char* text; int column; const char* message; } cases[] = {
        {"sin x", 5, "expected '(' after sin but found name 'x'"},
        {"2*", 3, "expected a number, a name or '(' but found end of formula"},
        {"(x + 1", 7, "expected ')' but found end of formula"},
        {"x $ 1", 3, "unexpected character '$'"},
        {"2*sinx", 3, "unknown name 'sinx' (a function needs parentheses; write products with '*')"},
        {"2 3", 3, "unexpected number 3"},
        {"1. + x", 1, "a number cannot end with a point"},
        {"\xCF\x80 + \xE2\x82\xAC", 5, "unexpected character"},   // columns count characters, not bytes
    };
    // 600 + 1 + 600 = 1201 characters, so the limit on length is what stops this nesting.
    const std::string deep = std::string(600, '(') + "x" + std::string(600, ')');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseExpression(c.text);
            // Without this line a parser that accepted the bad text would pass, since the checks
            // run only in the catch block.
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& error) {
            EXPECT_EQ(error.Column, c.column);
            EXPECT_EQ(error.Message, c.message);
        }
    }
    // A tree too deep to walk safely is refused before it is built.
    try {
        ParseExpression(deep);
        ADD_FAILURE() << "parsed";
    } catch (const ParseError& error) {
        EXPECT_EQ(error.Message, "a formula is at most 1000 characters long");
    }
}

TEST(Expression, EquationFindsItsOneUnknown) {
    // Function names and numbers do not count as unknowns; the one name left over does.
    EXPECT_EQ(ParseEquation("2*sin(x)^2 - 3*cos(x) + 1 = 0").Unknown, "x");
    EXPECT_EQ(ParseEquation("cos(alpha) = sqrt(2)/2").Unknown, "alpha");
    EXPECT_EQ(ToText(ParseEquation("sin(2x) = cos(x)").Rhs), "cos(x)");

    // A missing '=', a second '=' and another relation all give the same message. A parameter
    // letter such as n is refused as the unknown even when it is the only name.
    const struct { const char* text; const char* message; } failures[] = {
        {"sin(x) + 1", "an equation is two expressions joined by one '='"},
        {"sin(x) = 1 = y", "an equation is two expressions joined by one '='"},
        {"sin(x) <= 1", "an equation is two expressions joined by one '='"},
        {"sin(x) = cos(y)", "the equation has more than one unknown: x, y"},
        {"sin(n) = 0", "'n' is an integer parameter name and cannot be the unknown"},
        {"sin(1) = 0", "the equation has no unknown"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.text);
        try {
            ParseEquation(f.text);
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& error) {
            EXPECT_EQ(error.Message, f.message);
        }
    }
}

TEST(Expression, StatementChainsRelations) {
    const Statement chain = ParseStatement("-1 <= t \xE2\x89\xA4 1");
    // A chain has one side more than it has relations: three sides here, joined by two. "<=" and ≤
    // give the same relation.
    ASSERT_EQ(chain.Sides.size(), 3u);
    EXPECT_EQ(chain.Relations, (std::vector<Relation>{Relation::LessEqual, Relation::LessEqual}));
    EXPECT_EQ(ParseStatement("x != pi").Relations, std::vector<Relation>{Relation::NotEqual});
}

TEST(Expression, SolutionSetReadsSeriesAndTheirParameters) {
    const SolutionSet set = ParseSolutionSet("x = pi/2 + pi*n;  x = (-1)^k*pi/6 + pi*k");
    EXPECT_EQ(set.Unknown, "x");
    ASSERT_EQ(set.Parts.size(), 2u);
    // Parameters belong to their own series, so n and k are not merged into one list for the set.
    EXPECT_EQ(set.Parts[0].Parameters, std::vector<std::string>{"n"});
    EXPECT_EQ(set.Parts[1].Parameters, std::vector<std::string>{"k"});
    EXPECT_EQ(ToText(set.Parts[1].Value), "(-1)^k*pi/6 + pi*k");

    // The second argument supplies the unknown for values written without "x =".
    const SolutionSet values = ParseSolutionSet("pi/6; 5*pi/6", "t");
    EXPECT_EQ(values.Unknown, "t");
    ASSERT_EQ(values.Parts.size(), 2u);
    EXPECT_TRUE(values.Parts[1].Parameters.empty());

    EXPECT_TRUE(set.Parts[0].Named);
    // Named records how the series was typed: the set's unknown is t here, though no series
    // mentions it.
    EXPECT_FALSE(values.Parts[0].Named) << "a value alone names no unknown";

    // "none" is a valid set with no series, and not an error.
    EXPECT_TRUE(ParseSolutionSet("none").Parts.empty());
    EXPECT_TRUE(ParseSolutionSet(" \xD0\xBD\xD0\xB5\xD1\x82 \xD0\xBA\xD0\xBE\xD1\x80\xD0\xBD\xD0\xB5\xD0\xB9 ").Parts.empty());
}

TEST(Expression, SolutionSetErrorsPointIntoTheFailingSeries) {
    // Columns count through the whole text, not from the start of a series: the second series of
    // the first case begins after column 9 and its error is at 17. Faults of a series as a whole
    // point to its start, right after the semicolon before it, so for "x = 1; y = 2" that is 7,
    // the space before y.
    const struct { const char* text; int column; const char* message; } cases[] = {
        {"x = pi*n; x = (1", 17, "expected ')' but found end of formula"},
        {"x = pi*a", 1, "'a' in a series is not an integer parameter (n, k, m, l)"},
        {"x = 1; y = 2", 7, "the series name different unknowns: x, y"},
        {"x = 1;; x = 2", 7, "empty series"},
        {"x + 1 = pi", 1, "a series is written 'x = value' or 'value'"},
        {"n = pi", 1, "a series is written 'x = value' or 'value'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseSolutionSet(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& error) {
            EXPECT_EQ(error.Column, c.column);
            EXPECT_EQ(error.Message, c.message);
        }
    }
}

}  // namespace

namespace {

// The shown spelling is the text a picture of the formula must read as; the
// input spelling reads back as the same set.
TEST(Expression, SetsAreWrittenAsTypedAndAsShown) {
    // The shown spelling drops the '*', writes a decimal comma and lists the parameters of all
    // series once at the end, as in "n, k ∈ ℤ". A set without parameters gets no such ending. In
    // "x = 0; pi" the second value stays without a name in both spellings, so Named has to survive
    // parsing.
    const struct { const char* text; const char* input; const char* shown; } cases[] = {
        {"x = +-pi/4", "x = +-pi/4", "x = \u00B1\u03C0/4"},
        {"x = +-pi/4 + 2*pi*n", "x = +-pi/4 + 2*pi*n", "x = \u00B1\u03C0/4 + 2\u03C0n, n \u2208 \u2124"},
        {"x=(-1)^n*pi/6+pi*n; x=pi/2+2pi k", "x = (-1)^n*pi/6 + pi*n; x = pi/2 + 2*pi*k",
         "x = (\u22121)^n\u03C0/6 + \u03C0n; x = \u03C0/2 + 2\u03C0k, n, k \u2208 \u2124"},
        {"pi/6; 5*pi/6", "pi/6; 5*pi/6", "\u03C0/6; 5\u03C0/6"},
        {"x = 0; pi", "x = 0; pi", "x = 0; \u03C0"},  // each series as written
        {"alpha = -0.5 + pi*n", "alpha = -0.5 + pi*n", "\u03B1 = \u22120,5 + \u03C0n, n \u2208 \u2124"},
        {"x = arctg(2) -+ pi/4", "x = arctg(2) -+ pi/4", "x = arctg(2) \u2213 \u03C0/4"},
        {"none", "none", "\u043A\u043E\u0440\u043D\u0435\u0439 \u043D\u0435\u0442"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SolutionSet set = ParseSolutionSet(c.text);
        EXPECT_EQ(ToText(set), c.input);
        // Only the input spelling is parsed again; the shown one is meant for reading.
        EXPECT_EQ(ToText(ParseSolutionSet(ToText(set))), c.input) << "writing back keeps the set";
        EXPECT_EQ(ToText(set, Spelling::Shown), c.shown);
    }
}

TEST(Expression, ShownSpellingWritesWhatTheTypesetterShows) {
    // The power moves up to the name for sin but stays behind the argument for a square root, and
    // abs turns into bars. The exponent -1 keeps its parentheses, so the minus cannot be taken for
    // a subtraction.
    const struct { const char* text; const char* shown; } cases[] = {
        {"2*sin(x)^2 - 3*cos(x)", "2sin^2(x) \u2212 3cos(x)"},  // a function's power after its name
        {"sqrt(3)/2 + abs(t_1)", "\u221A(3)/2 + |t_1|"},
        {"tg(beta)\xC2\xB7" "ctg(beta)", "tg(\u03B2)\xC2\xB7" "ctg(\u03B2)"},  // a dot where one was written
        {"x^-1 - (x - 1)", "x^(\u22121) \u2212 (x \u2212 1)"},
        {"sqrt(x)^2", "\u221A(x)^2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToText(ParseExpression(c.text), Spelling::Shown), c.shown);
    }
}

}  // namespace
