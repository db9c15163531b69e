// SPDX-License-Identifier: GPL-3.0-or-later
// The formula model of the course: trigonometric equations and their solution
// sets as a teacher types them in a plain text file, parsed into expression
// trees that can be evaluated, solved numerically and typeset.
//
// The language, by example:
//   2*sin(x)^2 - 3*cos(x) + 1 = 0      tg(x) = sqrt(3)      sin(2x) = cos(x)
//   x = (-1)^n*pi/6 + pi*n;  x = +-2*pi/3 + 2*pi*n          x = arctg(2) + pi*k
// Numbers (a decimal point, not a comma), pi, names, + - * / ^, parentheses,
// +- (±) and -+ (∓), implicit multiplication (2x, 2pi*n, 3sin(x)), the
// functions sin cos tg ctg arcsin arccos arctg arcctg sqrt abs (tan, cot,
// arctan, arccot, asin, acos, atan are read as their Russian names), and
// sin^2(x) for sin(x)^2. A name followed by _digits is a subscripted name (t_1).
// The integer parameters of a series are n, k, m and l; any other name in an
// equation is its unknown (x, t, alpha, beta, ...). The characters π ± ∓ − · ≤ ≥ ≠
// may be typed as they are; "·" is a multiplication the typesetter shows as a dot.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace formula {

enum class NodeKind {
    Number,     // Text: the digits as written ("3", "0.5")
    Pi,
    Symbol,     // Text: the name ("x", "n", "alpha", "t_1")
    Call,       // Text: the function's name; one child, the argument
    Negate,     // one child
    PlusMinus,  // ± of one child; every ± of a formula takes the same sign
    MinusPlus,  // ∓ of one child; the sign opposite to the formula's ±
    Add,        // two children
    Subtract,
    Multiply,   // ShowDot: written with "·", shown as a dot
    Divide,
    Power,
};

struct Node {
    NodeKind Kind = NodeKind::Number;
    std::string Text;
    double Value = 0;  // Number: its value
    std::vector<Node> Children;
    bool ShowDot = false;

    const Node& Left() const { return Children.at(0); }
    const Node& Right() const { return Children.at(1); }
};

enum class Relation { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A chain of expressions joined by relations: "a = b", "-1 <= t <= 1", "a = b = c".
struct Statement {
    std::vector<Node> Sides;           // one more than Relations
    std::vector<Relation> Relations;
};

// An equation in one unknown: Lhs = Rhs.
struct Equation {
    Node Lhs;
    Node Rhs;
    std::string Unknown;
};

// One series of roots, Unknown = Value, where Value may hold integer parameters.
// A series without a parameter is a single root.
struct Series {
    Node Value;
    std::vector<std::string> Parameters;  // in order of first appearance
    bool Named = false;                   // written "unknown = value", not the value alone
};

// The roots an answer names: the union of its series. No series means
// "no roots" (written "none" or "нет корней").
struct SolutionSet {
    std::string Unknown;
    std::vector<Series> Parts;  // the series whose union the set is
};

// A failure to read a formula. Column counts characters from 1 within the
// parsed text; Message says what was expected, in English.
struct ParseError : std::exception {
    int Column;
    std::string Message;
    std::string Full;  // "column C: Message"

    ParseError(int column, std::string message);
    const char* what() const noexcept override { return Full.c_str(); }
};

bool IsParameterName(const std::string& name);

// One expression, no relation.
Node ParseExpression(const std::string& text);

// Expressions joined by relations; a lone expression is a statement too.
Statement ParseStatement(const std::string& text);

// "lhs = rhs" with exactly one unknown, which is not a parameter name.
Equation ParseEquation(const std::string& text);

// Series separated by ";", each "unknown = value" or just "value" (as Named
// records), or "none".
// Every series must name the same unknown when it names one; a set that names
// none takes defaultUnknown. Names in values other than the unknown must be
// parameter names.
SolutionSet ParseSolutionSet(const std::string& text, const std::string& defaultUnknown = "x");

// The names of a tree, in order of first appearance.
std::vector<std::string> SymbolsOf(const Node& node);

// The parameters of all the set's series, in order of first appearance.
std::vector<std::string> ParametersOf(const SolutionSet& set);

// How a formula is written out. Input: the language above, fully bracketed
// where needed, so that parsing the text gives the same tree. Shown: as the
// typesetter shows it, on one line ("x = ±π/4 + 2πn, n ∈ ℤ"): π ± ∓ −, Greek
// letters, a decimal comma, √ and |…|, products without a sign (with "·"
// where the formula has one), the power of a function after its name
// (sin^2(x)), a set's parameters after it, "корней нет" for no roots.
enum class Spelling { Input, Shown };

std::string ToText(const Node& node, Spelling spelling = Spelling::Input);

// The set's series joined by "; ", each with "unknown = " where it was
// written so; "none" (Shown: "корней нет") for no roots.
std::string ToText(const SolutionSet& set, Spelling spelling = Spelling::Input);

// "lhs = rhs".
std::string ToText(const Equation& equation, Spelling spelling = Spelling::Input);

// A call of a function shown by its name (sin, arctg), not by a sign (√, |…|);
// its power is shown after the name: sin²x.
bool IsNamedFunction(const Node& node);

// The letter a name of a quantity is shown with: "α" for alpha, the name
// itself for a Latin letter.
std::string ShownLetter(const std::string& name);

}  // namespace formula
