// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/expression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace formula {

// Turns typed formulas into trees and writes trees back as text. Lexer cuts the text into tokens,
// Parser builds a tree from them by recursive descent, and ParseEquation and ParseSolutionSet add
// the rules on which names may stand where. Writer goes the other way, placing brackets by the
// binding strength of each node, because the tree keeps none. Input that breaks a rule ends in a
// ParseError whose column counts characters from 1, and pieces of a longer text have their columns
// shifted to fit the whole.
ParseError::ParseError(int column, std::string message)
    : Column(column), Message(std::move(message)), Full("column " + std::to_string(column) + ": " + Message) {}

bool IsParameterName(const std::string& name) {
    return name == "n" || name == "k" || name == "m" || name == "l";
}

namespace {

enum class TokenKind { Number, Name, Operator, End };

// As it is first made, a token is the End token, so the lexer needs to set only its column to
// close the list.
struct Token {
    TokenKind Kind = TokenKind::End;
    std::string Text;  // the number, the name, or the operator in ASCII ("+-", "<=", ...)
    int Column = 0;
};

// Characters typed as themselves, read as the ASCII operator they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> UnicodeOperators = {{
    {"\xCF\x80", "pi"},        // π
    {"\xC2\xB1", "+-"},        // ±
    {"\xE2\x88\x93", "-+"},    // ∓
    {"\xE2\x88\x92", "-"},     // − (minus sign)
    {"\xC2\xB7", "\xC2\xB7"},  // · stays itself: a shown multiplication
    {"\xE2\x8B\x85", "\xC2\xB7"},  // ⋅
    {"\xE2\x89\xA4", "<="},    // ≤
    {"\xE2\x89\xA5", ">="},    // ≥
    {"\xE2\x89\xA0", "!="},    // ≠
}};

// Maps each accepted spelling to the one name the tree stores, so later code has to know only "tg"
// and never "tan". The stored names map to themselves, as this table is also the test for being a
// function at all.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> FunctionNames = {{
    {"sin", "sin"},       {"cos", "cos"},       {"tg", "tg"},         {"ctg", "ctg"},
    {"arcsin", "arcsin"}, {"arccos", "arccos"}, {"arctg", "arctg"},   {"arcctg", "arcctg"},
    {"sqrt", "sqrt"},     {"abs", "abs"},       {"tan", "tg"},        {"cot", "ctg"},
    {"arctan", "arctg"},  {"arccot", "arcctg"}, {"asin", "arcsin"},   {"acos", "arccos"},
    {"atan", "arctg"},    {"acot", "arcctg"},   {"ctan", "ctg"},      {"cotg", "ctg"},
}};

// The pointer leads into the constant table and stays valid for the whole run. The match is exact,
// so "Sin" is no function.
const std::string_view* CanonicalFunction(const std::string& name) {
    for (const auto& [alias, canonical] : FunctionNames)
        if (alias == name) return &canonical;
    return nullptr;
}

// The Greek letters a quantity may be named by, with the letters shown.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> GreekLetters = {{
    {"alpha", "\u03B1"}, {"beta", "\u03B2"}, {"gamma", "\u03B3"}, {"delta", "\u03B4"},
    {"phi", "\u03C6"},   {"psi", "\u03C8"},  {"theta", "\u03B8"}, {"omega", "\u03C9"},
}};

const std::string_view* GreekLetter(std::string_view name) {
    for (const auto& [spelled, letter] : GreekLetters)
        if (spelled == name) return &letter;
    return nullptr;
}

// A name of a quantity: one Latin letter or a Greek letter's name, either
// with an optional subscript (t_1).
bool IsSymbolName(const std::string& name) {
    // Without an underscore, find gives npos and substr takes the whole name. "t_1" is judged by
    // "t" and "alpha_12" by "alpha"; "ab" is neither one letter nor Greek and fails.
    const std::string_view base = std::string_view(name).substr(0, name.find('_'));
    return base.size() == 1 || GreekLetter(base);
}

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Reads the text from left to right with two counters: pos_ counts bytes and column_ counts
// characters, which differ once a π or ± was read. It keeps only a reference to the text, so the
// text must outlive it; the tokens hold their own copies.
class Lexer {
public:
    explicit Lexer(const std::string& text) : text_(text) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        for (;;) {
            SkipBlanks();
            Token token;
            token.Column = column_;
            if (pos_ >= text_.size()) {
                // The End token is always the last one. The parser relies on it to stop without
                // testing for the end of the list.
                tokens.push_back(token);
                return tokens;
            }
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            // A point starts a number only with a digit after it, so ".5" is a number, while a
            // lone "." falls through to the operators and is refused there.
            if (std::isdigit(c) || (c == '.' && pos_ + 1 < text_.size() && std::isdigit(Next(1)))) {
                token.Kind = TokenKind::Number;
                token.Text = ReadNumber();
            } else if (std::isalpha(c)) {
                token.Kind = TokenKind::Name;
                token.Text = ReadName();
            } else if (c >= 0x80) {
                token = ReadUnicodeOperator();
            } else {
                token.Kind = TokenKind::Operator;
                token.Text = ReadAsciiOperator();
            }
            tokens.push_back(token);
        }
    }

private:
    unsigned char Next(size_t ahead) const { return static_cast<unsigned char>(text_[pos_ + ahead]); }

    void Advance(size_t bytes) {
        // Only the first byte of a character moves the column. For π, the bytes CF 80, the first
        // adds 1 and the continuation byte adds nothing.
        for (size_t i = 0; i < bytes; ++i, ++pos_)
            if (!IsUtf8Continuation(static_cast<unsigned char>(text_[pos_]))) ++column_;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) Advance(1);
    }

    // A second point ends the number: "1.2.3" becomes "1.2" and ".3", which the parser then
    // refuses, as a number never follows another directly.
    std::string ReadNumber() {
        const size_t start = pos_;
        bool point = false;
        while (pos_ < text_.size()) {
            const unsigned char c = Next(0);
            if (c == '.' && !point) point = true;
            else if (!std::isdigit(c)) break;
            Advance(1);
        }
        return text_.substr(start, pos_ - start);
    }

    // Takes all adjoining letters as one name, so "pin" is not pi times n and has to be typed
    // "pi*n" or "pi n". Digits belong to a name only after an underscore: "t_1" is one name, but
    // "x2" is a name and a number.
    std::string ReadName() {
        const size_t start = pos_;
        while (pos_ < text_.size() && std::isalpha(Next(0))) Advance(1);
        if (pos_ + 1 < text_.size() && text_[pos_] == '_' && std::isdigit(Next(1))) {
            Advance(1);
            while (pos_ < text_.size() && std::isdigit(Next(0))) Advance(1);
        }
        return text_.substr(start, pos_ - start);
    }

    Token ReadUnicodeOperator() {
        Token token;
        token.Column = column_;
        for (const auto& [typed, meaning] : UnicodeOperators) {
            if (std::string_view(text_).substr(pos_, typed.size()) == typed) {
                // π is passed on as the name "pi", so it can follow another factor without a sign,
                // as in 2π; the others become operators.
                token.Kind = meaning == "pi" ? TokenKind::Name : TokenKind::Operator;
                token.Text = meaning;
                Advance(typed.size());
                return token;
            }
        }
        throw ParseError(column_, "unexpected character");
    }

    std::string ReadAsciiOperator() {
        // Pairs are tried before single characters, otherwise "<=" would come out as "<" and "=".
        // This also makes blanks matter: "a +- b" holds one sign ±, while "a + -b" holds a plus
        // and a minus.
        static constexpr std::array<std::string_view, 5> pairs = {"+-", "-+", "<=", ">=", "!="};
        for (const auto pair : pairs) {
            if (std::string_view(text_).substr(pos_, 2) == pair) {
                Advance(2);
                return std::string(pair);
            }
        }
        const char c = text_[pos_];
        // ";" and "," become tokens although no grammar rule takes them, so the parser reports
        // them in place: "0,5" fails with an unexpected ',' at column 2.
        if (std::string_view("+-*/^()=<>;,").find(c) == std::string_view::npos)
            throw ParseError(column_, std::string("unexpected character '") + c + "'");
        Advance(1);
        return std::string(1, c);
    }

    const std::string& text_;
    size_t pos_ = 0;
    int column_ = 1;
};

Node MakeNode(NodeKind kind, std::string text = {}) {
    Node node;
    node.Kind = kind;
    node.Text = std::move(text);
    return node;
}

Node MakeUnary(NodeKind kind, Node child) {
    Node node = MakeNode(kind);
    node.Children.push_back(std::move(child));
    return node;
}

Node MakeBinary(NodeKind kind, Node left, Node right) {
    Node node = MakeNode(kind);
    node.Children.push_back(std::move(left));
    node.Children.push_back(std::move(right));
    return node;
}

// Recursive descent over the tokens:
//   statement := sum (relation sum)*
//   sum       := term (("+" | "-") term | ("+-" | "-+") product)*
//   term      := ("-" | "+" | "+-" | "-+") term | product
//   product   := power (("*" | "/" | "·") power | implicit factor)*
//   power     := primary ("^" exponent)?
//   exponent  := "-" exponent | power
//   primary   := number | name | function ["^" primary] "(" sum ")" | "(" sum ")"
// A sign covers the whole product after it, as in school: -pi/6 is -(pi/6),
// +-2*pi/3 is ±(2pi/3). Between two terms, a +- b is a + (±b).
// Trees are walked recursively (evaluation, typesetting), so their depth must
// stay far from any stack's limit; no formula of a course comes near this.
constexpr size_t MaxFormulaLength = 1000;

// Returns its argument so that it can stand in Parser's initializer and refuse a long text before
// any token is made. Each further level of nesting costs at least one byte of input, so the limit
// on length is a limit on depth as well.
const std::string& Bounded(const std::string& text) {
    if (text.size() > MaxFormulaLength)
        throw ParseError(static_cast<int>(MaxFormulaLength) + 1,
                         "a formula is at most " + std::to_string(MaxFormulaLength) + " characters long");
    return text;
}

// Walks the token list with one position that only moves forward. Each grammar rule is a method
// that consumes exactly its own tokens and leaves pos_ on the next one. The End token is never
// consumed, so Peek always has a token to look at.
class Parser {
public:
    explicit Parser(const std::string& text) : tokens_(Lexer(Bounded(text)).Tokens()) {}

    Node WholeExpression() {
        Node node = Sum();
        ExpectEnd();
        return node;
    }

    Statement WholeStatement() {
        Statement statement;
        statement.Sides.push_back(Sum());
        // Relations may be chained: "-1 <= x <= 1" gives three sides and two relations, so there
        // is always one side more than relations.
        while (const auto relation = TakeRelation()) {
            statement.Relations.push_back(*relation);
            statement.Sides.push_back(Sum());
        }
        ExpectEnd();
        return statement;
    }

private:
    const Token& Peek() const { return tokens_[pos_]; }
    bool AtOperator(std::string_view op) const { return Peek().Kind == TokenKind::Operator && Peek().Text == op; }

    bool Take(std::string_view op) {
        if (!AtOperator(op)) return false;
        ++pos_;
        return true;
    }

    void Expect(std::string_view op) {
        if (!Take(op)) throw ParseError(Peek().Column, "expected '" + std::string(op) + "' " + Found());
    }

    // Without this check, text left over after a complete formula, such as the ")" in "x)", would
    // be dropped silently.
    void ExpectEnd() {
        if (Peek().Kind != TokenKind::End) throw ParseError(Peek().Column, "unexpected " + Describe(Peek()));
    }

    static std::string Describe(const Token& token) {
        switch (token.Kind) {
        case TokenKind::End: return "end of formula";
        case TokenKind::Number: return "number " + token.Text;
        case TokenKind::Name: return "name '" + token.Text + "'";
        case TokenKind::Operator: return "'" + token.Text + "'";
        }
        return {};
    }

    std::string Found() const { return "but found " + Describe(Peek()); }

    std::optional<Relation> TakeRelation() {
        static constexpr std::array<std::pair<std::string_view, Relation>, 6> relations = {{
            {"=", Relation::Equal}, {"!=", Relation::NotEqual}, {"<", Relation::Less},
            {"<=", Relation::LessEqual}, {">", Relation::Greater}, {">=", Relation::GreaterEqual},
        }};
        // Whole tokens are compared, so "<" does not match a "<=" token and the order of this
        // table has no effect.
        for (const auto& [text, relation] : relations)
            if (Take(text)) return relation;
        return std::nullopt;
    }

    Node Sum() {
        Node node = Term();
        for (;;) {
            // The tree so far becomes the left child on every pass, which groups from the left: a
            // - b - c is (a - b) - c.
            if (Take("+")) node = MakeBinary(NodeKind::Add, std::move(node), Term());
            else if (Take("-")) node = MakeBinary(NodeKind::Subtract, std::move(node), Term());
            else if (Take("+-")) node = MakeBinary(NodeKind::Add, std::move(node), MakeUnary(NodeKind::PlusMinus, Product()));
            else if (Take("-+")) node = MakeBinary(NodeKind::Add, std::move(node), MakeUnary(NodeKind::MinusPlus, Product()));
            else return node;
        }
    }

    Node Term() {
        // Calls itself, so signs may be stacked: "- -x" is a double negation. As the sign is taken
        // before the product and its powers, -x^2 is -(x^2).
        if (Take("-")) return MakeUnary(NodeKind::Negate, Term());
        if (Take("+")) return Term();
        if (Take("+-")) return MakeUnary(NodeKind::PlusMinus, Term());
        if (Take("-+")) return MakeUnary(NodeKind::MinusPlus, Term());
        return Product();
    }

    // A factor may follow another with nothing between when it begins with a
    // name or a parenthesis: 2x, 2pi*n, 3sin(x), (x+1)(x-1). A number never
    // follows implicitly, so "2 3" stays an error.
    bool AtImplicitFactor() const {
        return Peek().Kind == TokenKind::Name || AtOperator("(");
    }

    Node Product() {
        // All products and quotients rank alike and group from the left, also where the sign is
        // left out: 1/2x is (1/2)*x, and 12/2/3 is 2.
        Node node = Power();
        for (;;) {
            if (Take("*")) {
                node = MakeBinary(NodeKind::Multiply, std::move(node), Power());
            } else if (Take("\xC2\xB7")) {
                node = MakeBinary(NodeKind::Multiply, std::move(node), Power());
                // Set only for a typed "·", so that the writer shows a dot for this product and
                // not for the others.
                node.ShowDot = true;
            } else if (Take("/")) {
                node = MakeBinary(NodeKind::Divide, std::move(node), Power());
            } else if (AtImplicitFactor()) {
                node = MakeBinary(NodeKind::Multiply, std::move(node), Power());
            } else {
                return node;
            }
        }
    }

    Node Power() {
        Node base = Primary();
        // The exponent may itself be a power, so powers group from the right: 2^3^2 is 2^9 = 512
        // and not 8^2 = 64.
        if (Take("^")) return MakeBinary(NodeKind::Power, std::move(base), Exponent());
        return base;
    }

    Node Exponent() {
        // Allows 2^-1 without parentheses. The sign covers the power after it, so x^-2^2 is
        // x^(-4).
        if (Take("-")) return MakeUnary(NodeKind::Negate, Exponent());
        return Power();
    }

    Node Primary() {
        const Token token = Peek();
        if (token.Kind == TokenKind::Number) {
            ++pos_;
            // Refused by hand, since from_chars would read "2." as 2 without complaint.
            if (token.Text.back() == '.') throw ParseError(token.Column, "a number cannot end with a point");
            Node number = MakeNode(NodeKind::Number, token.Text);
            // The node keeps both the typed digits for writing back and the number for evaluation.
            // from_chars always expects a point, whatever the locale.
            std::from_chars(token.Text.data(), token.Text.data() + token.Text.size(), number.Value);
            return number;
        }
        if (token.Kind == TokenKind::Name) {
            ++pos_;
            if (token.Text == "pi") return MakeNode(NodeKind::Pi);
            // Functions are looked up before symbols, so a function name without its parentheses
            // is reported by Call and can never pass as a quantity.
            if (const auto* function = CanonicalFunction(token.Text)) return Call(std::string(*function), token);
            if (!IsSymbolName(token.Text))
                throw ParseError(token.Column, "unknown name '" + token.Text +
                                                   "' (a function needs parentheses; write products with '*')");
            return MakeNode(NodeKind::Symbol, token.Text);
        }
        if (Take("(")) {
            // The parentheses leave no node behind: the shape of the tree already holds the
            // grouping, and the writer sets brackets anew from it.
            Node inner = Sum();
            Expect(")");
            return inner;
        }
        throw ParseError(token.Column, "expected a number, a name or '(' " + Found());
    }

    // After a function name: an optional power (sin^2(x)), then the argument in
    // parentheses.
    Node Call(std::string name, const Token& nameToken) {
        std::optional<Node> power;
        // Primary reads just the "2" of sin^2(x) and leaves "(x)" for the argument. A signed power
        // needs its own parentheses here, so sin^-1(x) is refused.
        if (Take("^")) power = Primary();
        if (!AtOperator("("))
            throw ParseError(Peek().Column, "expected '(' after " + nameToken.Text + " " + Found());
        ++pos_;
        Node call = MakeUnary(NodeKind::Call, Sum());
        call.Text = std::move(name);
        Expect(")");
        // Gives the same tree as sin(x)^2, so evaluation has a single form to handle.
        if (power) return MakeBinary(NodeKind::Power, std::move(call), std::move(*power));
        return call;
    }

    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

void CollectSymbols(const Node& node, std::vector<std::string>& names) {
    // Names come in the order of first appearance, each once. Function names do not count, as they
    // sit in Call nodes and not in Symbol nodes.
    if (node.Kind == NodeKind::Symbol && std::find(names.begin(), names.end(), node.Text) == names.end())
        names.push_back(node.Text);
    for (const Node& child : node.Children) CollectSymbols(child, names);
}

// Splits text at the separator where it stands outside parentheses; gives each
// piece with the column (from 1) where it starts.
std::vector<std::pair<std::string, int>> SplitTopLevel(const std::string& text, char separator) {
    std::vector<std::pair<std::string, int>> pieces;
    int depth = 0;
    int column = 1;
    int pieceColumn = 1;
    std::string piece;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == separator && depth == 0) {
            pieces.emplace_back(piece, pieceColumn);
            piece.clear();
            // The separator is one column wide. In "x = 1; x = 2" it stands at column 6, so the
            // second piece, with its leading blank, starts at column 7.
            pieceColumn = column + 1;
        } else {
            piece += c;
        }
        if (!IsUtf8Continuation(static_cast<unsigned char>(c))) ++column;
    }
    // The last piece is added even when empty, so "x = 1;" gives two pieces and the caller can
    // refuse the empty second one.
    pieces.emplace_back(piece, pieceColumn);
    return pieces;
}

// Rethrows a failure inside a piece of a longer text at its column in that text.
template <typename Parse>
auto ParsePiece(const std::string& piece, int pieceColumn, Parse parse) {
    try {
        return parse(piece);
    } catch (const ParseError& error) {
        // Both columns count from 1, hence the - 1: an error at column 4 of a piece that starts at
        // column 7 is at column 10 of the whole text.
        throw ParseError(error.Column + pieceColumn - 1, error.Message);
    }
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

Node ParseExpression(const std::string& text) { return Parser(text).WholeExpression(); }

Statement ParseStatement(const std::string& text) { return Parser(text).WholeStatement(); }

std::vector<std::string> SymbolsOf(const Node& node) {
    std::vector<std::string> names;
    CollectSymbols(node, names);
    return names;
}

Equation ParseEquation(const std::string& text) {
    Statement statement = ParseStatement(text);
    // Rejects a missing relation, a chain such as a = b = c, and any sign other than "=".
    if (statement.Relations.size() != 1 || statement.Relations[0] != Relation::Equal)
        throw ParseError(1, "an equation is two expressions joined by one '='");
    Equation equation{std::move(statement.Sides[0]), std::move(statement.Sides[1]), {}};
    std::vector<std::string> names = SymbolsOf(equation.Lhs);
    // Names of the left side stay in front, and a name on both sides is counted once; sin(x) =
    // cos(x) has one unknown.
    for (const std::string& name : SymbolsOf(equation.Rhs))
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Comes before the parameter test, so names[0] exists there. It also means that sin(x) = n is
    // reported as having two unknowns.
    if (names.size() != 1)
        throw ParseError(1, names.empty() ? "the equation has no unknown"
                                          : "the equation has more than one unknown: " + names[0] + ", " + names[1]);
    if (IsParameterName(names[0]))
        throw ParseError(1, "'" + names[0] + "' is an integer parameter name and cannot be the unknown");
    equation.Unknown = names[0];
    return equation;
}

SolutionSet ParseSolutionSet(const std::string& text, const std::string& defaultUnknown) {
    SolutionSet set;
    const std::string trimmed = Trimmed(text);
    // Has to come before parsing, which would take "none" for an unknown name. The result is a set
    // without parts, which stands for no roots.
    if (trimmed == "none" || trimmed == "нет корней" || trimmed == "нет решений") {
        set.Unknown = defaultUnknown;
        return set;
    }
    // Splits the text as typed and not the trimmed one, so that the columns in error messages
    // count any leading blanks.
    for (const auto& [piece, pieceColumn] : SplitTopLevel(text, ';')) {
        if (Trimmed(piece).empty()) throw ParseError(pieceColumn, "empty series");
        Statement statement = ParsePiece(piece, pieceColumn, ParseStatement);
        Series series;
        // A bare value such as pi*n is accepted and leaves Named false, so it is also written back
        // without "x =".
        if (statement.Relations.empty()) {
            series.Value = std::move(statement.Sides[0]);
        } else {
            const Node& named = statement.Sides[0];
            if (statement.Relations.size() != 1 || statement.Relations[0] != Relation::Equal ||
                named.Kind != NodeKind::Symbol || IsParameterName(named.Text))
                throw ParseError(pieceColumn, "a series is written 'x = value' or 'value'");
            // Named and bare series may be mixed, but all named ones must agree: "x = 1; 2" is
            // accepted, "x = 1; y = 2" is not.
            if (!set.Unknown.empty() && set.Unknown != named.Text)
                throw ParseError(pieceColumn, "the series name different unknowns: " + set.Unknown + ", " + named.Text);
            set.Unknown = named.Text;
            series.Value = std::move(statement.Sides[1]);
            series.Named = true;
        }
        // After this loop each symbol in a value is an integer parameter listed in Parameters,
        // which lets the value be evaluated once those are bound.
        for (const std::string& name : SymbolsOf(series.Value)) {
            if (!IsParameterName(name))
                throw ParseError(pieceColumn, "'" + name + "' in a series is not an integer parameter (n, k, m, l)");
            series.Parameters.push_back(name);
        }
        set.Parts.push_back(std::move(series));
    }
    // Only a set in which no series names its unknown takes the default.
    if (set.Unknown.empty()) set.Unknown = defaultUnknown;
    return set;
}

// Merges the parameters of all series in order of first appearance, so a set with n in two series
// lists n once.
std::vector<std::string> ParametersOf(const SolutionSet& set) {
    std::vector<std::string> parameters;
    for (const Series& series : set.Parts)
        for (const std::string& parameter : series.Parameters)
            if (std::find(parameters.begin(), parameters.end(), parameter) == parameters.end())
                parameters.push_back(parameter);
    return parameters;
}

// sqrt and abs are left out because their shown forms, √( ) and | |, have no name that a power
// could follow.
bool IsNamedFunction(const Node& node) {
    return node.Kind == NodeKind::Call && node.Text != "sqrt" && node.Text != "abs";
}

std::string ShownLetter(const std::string& name) {
    const std::string_view* letter = GreekLetter(name);
    return letter ? std::string(*letter) : name;
}

namespace {

// Binding strength of a node for writing it back: sums 1, signs 2, products 3,
// powers 4, atoms 5.
int Strength(const Node& node) {
    switch (node.Kind) {
    case NodeKind::Add:
    case NodeKind::Subtract: return 1;
    case NodeKind::Negate:
    case NodeKind::PlusMinus:
    case NodeKind::MinusPlus: return 2;
    case NodeKind::Multiply:
    case NodeKind::Divide: return 3;
    case NodeKind::Power: return 4;
    default: return 5;
    }
}

// ± or ∓ of a product, which "a +- b" writes between two terms.
bool IsSignOf(const Node& node, NodeKind kind) {
    // Only products and stronger nodes qualify, since that is what the parser reads after an infix
    // ±. With a sum under the sign the text is "a + +-(b + c)", where the brackets keep the whole
    // sum under it.
    return node.Kind == kind && Strength(node.Left()) >= 3;
}

// The signs, and π, as each spelling writes them.
struct Signs {
    const char* Pi;
    const char* Minus;
    const char* PlusMinus;
    const char* MinusPlus;
    const char* Times;  // a product written without "·"
};

constexpr Signs InputSigns{"pi", "-", "+-", "-+", "*"};
constexpr Signs ShownSigns{"\u03C0", "\u2212", "\u00B1", "\u2213", ""};

// Writes a tree by recursion, with one set of signs chosen at construction. Each case compares the
// strength of a child with what its place demands and brackets the child when it is weaker.
class Writer {
public:
    explicit Writer(Spelling spelling)
        : shown_(spelling == Spelling::Shown), signs_(shown_ ? ShownSigns : InputSigns) {}

    std::string Write(const Node& node) const {
        switch (node.Kind) {
        case NodeKind::Number: return shown_ ? DecimalComma(node.Text) : node.Text;
        case NodeKind::Symbol: return shown_ ? ShownName(node.Text) : node.Text;
        case NodeKind::Pi: return signs_.Pi;
        case NodeKind::Call: return Call(node, nullptr);
        // Only a sum is weaker than a sign, so -(a + b) gets brackets and -a*b does not, matching
        // how the parser extends a sign over the product.
        case NodeKind::Negate: return signs_.Minus + Bracketed(node.Left(), Strength(node.Left()) < 2);
        case NodeKind::PlusMinus: return signs_.PlusMinus + Bracketed(node.Left(), Strength(node.Left()) < 2);
        case NodeKind::MinusPlus: return signs_.MinusPlus + Bracketed(node.Left(), Strength(node.Left()) < 2);
        case NodeKind::Add:
            // Writes the operand of the sign directly, so the result is "a +- b" and not "a +
            // +-b".
            if (IsSignOf(node.Right(), NodeKind::PlusMinus))
                return Write(node.Left()) + " " + signs_.PlusMinus + " " + Write(node.Right().Left());
            if (IsSignOf(node.Right(), NodeKind::MinusPlus))
                return Write(node.Left()) + " " + signs_.MinusPlus + " " + Write(node.Right().Left());
            // The left side never needs brackets, as sums group from the left. A sum on the right
            // gets them, so that a + (b + c) keeps its shape, and in a subtraction its value.
            return Write(node.Left()) + " + " + Bracketed(node.Right(), Strength(node.Right()) < 2);
        case NodeKind::Subtract:
            return Write(node.Left()) + " " + signs_.Minus + " " + Bracketed(node.Right(), Strength(node.Right()) < 2);
        case NodeKind::Multiply:
        case NodeKind::Divide: {
            const char* op = node.Kind == NodeKind::Divide ? "/" : node.ShowDot ? "\xC2\xB7" : signs_.Times;
            // The right side needs a higher strength than the left: a/b*c is written plainly,
            // while a/(b*c) must keep its brackets or it would be read as (a/b)*c.
            return Bracketed(node.Left(), Strength(node.Left()) < 3) + op +
                   Bracketed(node.Right(), Strength(node.Right()) < 4);
        }
        case NodeKind::Power:
            // In the shown spelling the power of a named function moves behind its name, as in
            // sin^2(x). The input spelling keeps sin(x)^2.
            if (shown_ && IsNamedFunction(node.Left())) return Call(node.Left(), &node.Right());
            // The base must be an atom, so (x^2)^3 keeps its brackets, while the exponent may be a
            // power, as x^2^3 already groups from the right. A signed exponent is bracketed:
            // x^(-1).
            return Bracketed(node.Left(), Strength(node.Left()) < 5) + "^" +
                   Bracketed(node.Right(), Strength(node.Right()) < 4);
        }
        return {};
    }

    std::string Write(const SolutionSet& set) const {
        // The input word "none" is one that ParseSolutionSet turns into an empty set again.
        if (set.Parts.empty()) return shown_ ? "корней нет" : "none";
        std::string text;
        for (const Series& series : set.Parts) {
            if (!text.empty()) text += "; ";
            if (series.Named) text += (shown_ ? ShownName(set.Unknown) : set.Unknown) + " = ";
            text += Write(series.Value);
        }
        if (!shown_) return text;
        const std::vector<std::string> parameters = ParametersOf(set);
        // Only the shown spelling lists the parameters, once after all series: "x = 2πn, n ∈ ℤ".
        // In the input spelling the comma would not parse.
        for (size_t i = 0; i < parameters.size(); ++i) text += ", " + parameters[i];
        if (!parameters.empty()) text += " \u2208 \u2124";
        return text;
    }

private:
    static std::string DecimalComma(std::string digits) {
        std::replace(digits.begin(), digits.end(), '.', ',');
        return digits;
    }

    // "alpha_1" as "α_1".
    static std::string ShownName(const std::string& name) {
        // Only the part before the underscore is looked up as a Greek letter; the subscript is
        // carried over unchanged.
        const auto underscore = name.find('_');
        if (underscore == std::string::npos) return ShownLetter(name);
        return ShownLetter(name.substr(0, underscore)) + name.substr(underscore);
    }

    // A function of its argument, with a power shown after its name.
    std::string Call(const Node& node, const Node* power) const {
        const std::string argument = Write(node.Left());
        // These two forms ignore power, which is null here: the Power case passes one only for
        // functions that IsNamedFunction accepts.
        if (shown_ && node.Text == "sqrt") return "\u221A(" + argument + ")";
        if (shown_ && node.Text == "abs") return "|" + argument + "|";
        // Any power that is not an atom is bracketed, so the argument's parenthesis cannot be
        // taken for part of it.
        const std::string raised = power ? "^" + Bracketed(*power, Strength(*power) < 5) : "";
        return node.Text + raised + "(" + argument + ")";
    }

    std::string Bracketed(const Node& node, bool bracket) const {
        return bracket ? "(" + Write(node) + ")" : Write(node);
    }

    bool shown_;
    Signs signs_;
};

}  // namespace

std::string ToText(const Node& node, Spelling spelling) { return Writer(spelling).Write(node); }

std::string ToText(const SolutionSet& set, Spelling spelling) { return Writer(spelling).Write(set); }

std::string ToText(const Equation& equation, Spelling spelling) {
    return ToText(equation.Lhs, spelling) + " = " + ToText(equation.Rhs, spelling);
}

}  // namespace formula
