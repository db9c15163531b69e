// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/coursesource.h"

#include "exercise/explanations.h"
#include "exercise/trainer.h"
#include "formula/evaluate.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// One line of a source file with its comment removed, and where it stands.
struct SourceLine {
    // Keeps the line's leading blanks, so an index in it plus 1 is the column in the file. Number
    // counts from 1.
    std::string Text;
    int Number;
};

// Strips spaces and tabs at both ends, nothing else. Text that is all blank has no first character
// to start from and gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lines left blank once the comment is gone are dropped, yet the number still counts them, so
// messages name the line an editor shows. A file that cannot be opened throws CourseError.
std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw CourseError(path.filename().string() + ": cannot be opened");
    std::vector<SourceLine> lines;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        // The mark has to go before anything is matched or counted: with it in place, a header on
        // the first line would not be recognised.
        if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A '#' starts a comment wherever it stands; there is no way to quote it, so an
        // explanation's text cannot contain one.
        const auto comment = text.find('#');
        if (comment != std::string::npos) text.erase(comment);
        // Blanks stay so that columns count from the line's start; the
        // readers below skip them.
        if (!Trim(text).empty()) lines.push_back({text, number});
    }
    return lines;
}

// Reads the items of one source file. Headers ("topic 2", "question 1",
// "variant 1" in a topic file; "variant 1", "task 1" in the test file) open
// each level; an item runs from its last header to the next one.
class SourceReader {
public:
    // levels: the header words from the outermost in, e.g. {"topic", "question", "variant"};
    // the outermost header counts from firstOuter, every other from 1.
    SourceReader(std::string file, std::vector<std::string> levels, int firstOuter = 1)
        : file_(std::move(file)), levels_(std::move(levels)), numbers_(levels_.size(), 0) {
        // A header must be one above the last number seen, so starting one below makes firstOuter
        // the first that is accepted: for topic 3 this holds 2, and the file has to begin with
        // "topic 3".
        numbers_[0] = firstOuter - 1;
    }

    // Calls take(numbers, item) for each completed item, numbers as the headers gave them.
    template <typename Take>
    void Read(const std::vector<SourceLine>& lines, Take take) {
        for (const SourceLine& line : lines) {
            line_ = line;
            const std::string text = Trim(line.Text);
            if (ReadHeader(text, take)) continue;
            // An item is open only after an innermost header, so a line between "question 1" and
            // "variant 1" is refused here.
            if (!open_) Fail(Column(text), "expected \"" + levels_.back() + " N\" before the item's lines");
            ReadItemLine(text);
        }
        // Items are handed over when the next header arrives; the last one has no header after it
        // and is closed here.
        Finish(take);
    }

    // Reports the place as "topic2.txt:14:5: message". The line comes from line_, so code that
    // works on a stored field must first set line_ to that field's line, or the message points
    // elsewhere.
    [[noreturn]] void Fail(int column, const std::string& message) const {
        throw CourseError(file_ + ":" + std::to_string(line_.Number) + ":" + std::to_string(column) + ": " + message);
    }

private:
    // The first place where the part occurs in the current line, counted in bytes from 1. A part
    // that is not there gives column 1.
    int Column(const std::string& part) const {
        const auto at = line_.Text.find(part);
        return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
    }

    template <typename Take>
    bool ReadHeader(const std::string& text, Take& take) {
        for (size_t level = 0; level < levels_.size(); ++level) {
            const std::string& word = levels_[level];
            // The word must be followed by a space or stand alone. "topics 2" is no header, while
            // a bare "topic" is taken as one, so that the missing number is reported below.
            if (text.rfind(word + " ", 0) != 0 && text != word) continue;
            const std::string rest = Trim(text.substr(word.size()));
            int number = 0;
            // The number must use up the whole rest: "2a" parses as 2 but stops early, and so is
            // refused.
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
            if (rest.empty() || error != std::errc() || end != rest.data() + rest.size())
                Fail(Column(word), "expected a number after \"" + word + "\"");
            // Finish builds the previous item and moves line_ to that item's lines. The header is
            // saved and put back so that the errors below point to it. Finish must also run before
            // numbers_ changes, because the finished item still goes by the old numbers.
            const SourceLine header = line_;
            Finish(take);
            line_ = header;
            if (number != numbers_[level] + 1)
                Fail(Column(word), word + " " + std::to_string(number) + " where " + word + " " +
                                       std::to_string(numbers_[level] + 1) + " was expected");
            numbers_[level] = number;
            // Inner levels start over: after "question 2" the next variant must be 1 again.
            for (size_t inner = level + 1; inner < levels_.size(); ++inner) numbers_[inner] = 0;
            // Only the innermost header opens an item and clears what was collected for the
            // previous one.
            open_ = level + 1 == levels_.size();
            if (open_) {
                item_ = {};
                itemLine_ = line_;
            }
            return true;
        }
        return false;
    }

    // "equation: ...", "interval: A; B", "N) choice", "right: N".
    void ReadItemLine(const std::string& text) {
        // A line is a choice when digits alone stand before a ')' that comes ahead of any colon:
        // "2) pi*n" is choice 2, but "explain 1: see f(x)" has its colon first and is read as a
        // key. A line that begins with ')' has no number and is no choice.
        const auto colon = text.find(':');
        const auto bracket = text.find(')');
        if (bracket != std::string::npos && (colon == std::string::npos || bracket < colon) &&
            text.find_first_not_of("0123456789") == bracket && bracket > 0) {
            const int number = std::stoi(text.substr(0, bracket));
            if (number < 1 || number > 4) Fail(Column(text), "choices are numbered 1 to 4");
            if (item_.Choices.count(number)) Fail(Column(text), "choice " + std::to_string(number) + " given twice");
            // The text is stored unparsed, with its line. Choices can be parsed only once the
            // equation's unknown is known, and the equation may come later in the item.
            item_.Choices[number] = {text.substr(bracket + 1), line_};
            return;
        }
        if (colon == std::string::npos) Fail(Column(text), "expected \"equation:\", \"N)\" or \"right:\"");
        const std::string key = Trim(text.substr(0, colon));
        const std::string value = text.substr(colon + 1);
        // These two keys are matched by their beginning because the choice number is part of the
        // key, as in "explain 2, section 5". Colons after the first belong to the value.
        if (key.rfind("explain", 0) == 0) ReadExplanation(key, Trim(value));
        else if (key.rfind("mistake", 0) == 0) ReadMistake(key, value);
        else if (key == "equation") item_.Equation = {value, line_};
        else if (key == "interval") item_.Interval = {value, line_};
        else if (key == "right") item_.Right = {value, line_};
        else Fail(Column(text), "unknown key \"" + key + "\"");
    }

    // "explain C: text" or "explain C, section S: text".
    void ReadExplanation(const std::string& key, const std::string& text) {
        // Accepts exactly one digit from 1 to high, so "0", "10" and an empty field all fail. The
        // comparison works on the character itself, which limits high to 9.
        const auto number = [&](const std::string& field, int high, const char* what) {
            const std::string digits = Trim(field);
            if (digits.size() != 1 || digits[0] < '1' || digits[0] > '0' + high)
                Fail(Column(key), std::string(what) + " is a number from 1 to " + std::to_string(high));
            return digits[0] - '0';
        };
        const std::string rest = key.substr(std::string("explain").size());
        // For "explain 2, section 5" the part before the comma gives choice 2 and the part after
        // it section 5. Without a comma the whole rest is the choice, and Section keeps its
        // default.
        const auto comma = rest.find(',');
        CourseExplanation explanation;
        explanation.Choice = number(rest.substr(0, comma), 4, "the explained choice");
        if (comma != std::string::npos) {
            const std::string section = Trim(rest.substr(comma + 1));
            if (section.rfind("section", 0) != 0) Fail(Column(key), "expected \"explain C, section S:\"");
            explanation.Section = number(section.substr(std::string("section").size()), 9, "the section");
        }
        explanation.Text = text;
        if (text.empty()) Fail(Column(key), "the explanation has no text");
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): two
        // Cyrillic letters take four bytes but count as 2.
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        if (static_cast<std::size_t>(characters) > MaxExplanationLength)
            Fail(Column(key), "the explanation has " + std::to_string(characters) + " characters; the dialog shows " +
                                  std::to_string(MaxExplanationLength));
        for (const auto& [other, line] : item_.Explanations)
            if (other.Choice == explanation.Choice)
                Fail(Column(key), "choice " + std::to_string(explanation.Choice) + " is explained twice");
        item_.Explanations.push_back({explanation, line_});
    }

    // "mistake C: ...", parsed with the item.
    void ReadMistake(const std::string& key, const std::string& value) {
        // The model is kept as text and parsed in BuildItem, so a "mistake" line may stand before
        // or after the "explain" line of the same choice.
        const std::string digits = Trim(key.substr(std::string("mistake").size()));
        if (digits.size() != 1 || digits[0] < '1' || digits[0] > '4')
            Fail(Column(key), "the choice of a mistake is a number from 1 to 4");
        const int choice = digits[0] - '0';
        if (item_.Mistakes.count(choice)) Fail(Column(key), "choice " + digits + " has two mistakes");
        item_.Mistakes[choice] = {value, line_};
    }

    template <typename Take>
    void Finish(Take& take) {
        // Does nothing when no item is open, which lets ReadHeader call it at each header,
        // including the first one and an outer one that follows another.
        if (!open_) return;
        open_ = false;
        take(numbers_, BuildItem());
    }

    // A formula's text with the line it stands on, for messages.
    struct Field {
        std::string Text;
        SourceLine Line;
    };

    // Parses text that stands somewhere in a source line; a parse error points
    // to its column in that line.
    template <typename Parse>
    auto ParseField(const Field& field, Parse parse) {
        // Moves line_ to the field's own line, since by now the reader may be several lines
        // further on.
        line_ = field.Line;
        const std::string text = Trim(field.Text);
        // Searches from the right because a value runs to the end of its line, and its text may
        // also occur in the key. In "equation: n" the value starts at column 11, while a search
        // from the left would stop at the n of "equation", column 8.
        const int start = static_cast<int>(field.Line.Text.rfind(text)) + 1;
        try {
            return parse(text);
        } catch (const formula::ParseError& error) {
            // The parser counts columns from the start of its own text. With the text starting at
            // column 4, its column 3 becomes 4 + 3 - 1 = 6 in the file.
            Fail(start + error.Column - 1, error.Message);
        }
    }

    // "solves EQUATION; EQUATION...", "drops series K", "drops (-1)^n", "drops +-",
    // "adds SERIES; ...", "period P [of SERIES; ...]" or "undefined".
    MistakeModel ParseMistake(const Field& field) {
        // The first word selects the step and the rest is its operand. The whole text is kept in
        // the model because CheckCourseItem quotes it when the mistake does not give its choice.
        line_ = field.Line;
        MistakeModel model;
        model.Text = Trim(field.Text);
        const auto space = model.Text.find(' ');
        const std::string step = model.Text.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : model.Text.substr(space + 1);
        const Field operand{rest, field.Line};
        if (step == "solves") {
            model.What = MistakeModel::Step::Solves;
            // "solves sin(x) = 0; cos(x) = 0" gives two equations, each parsed on its own so that
            // an error points to its column. A closing ';' adds no empty equation.
            std::stringstream equations(rest);
            for (std::string equation; std::getline(equations, equation, ';');)
                model.Equations.push_back(ParseField({equation, field.Line}, formula::ParseEquation));
        } else if (step == "drops" && Trim(rest).rfind("series ", 0) == 0) {
            model.What = MistakeModel::Step::DropsSeries;
            const std::string number = Trim(Trim(rest).substr(std::string("series ").size()));
            if (number.size() != 1 || number[0] < '1' || number[0] > '9')
                Fail(Column(rest), "\"drops series K\" numbers the series of the right choice from 1");
            // Counts the series of the right choice from 1. Whether there are that many is not
            // known here; GivesChoice tests it.
            model.Series = number[0] - '0';
        } else if (step == "drops" && (Trim(rest) == "(-1)^n" || Trim(rest) == "+-")) {
            model.What = MistakeModel::Step::DropsSign;
            model.PlusMinus = Trim(rest) == "+-";
        } else if (model.Text == "undefined") {
            model.What = MistakeModel::Step::Undefined;
        } else if (step == "period") {
            model.What = MistakeModel::Step::ChangesPeriod;
            // "period 2*pi of pi/3 + pi*n" gives the period 2*pi and another way to write the
            // right choice, pi/3 + pi*n. Without " of " the whole operand is the period, and the
            // right choice is used as it stands.
            const auto of = rest.find(" of ");
            model.Period = ParseField({rest.substr(0, of), field.Line}, formula::ParseExpression);
            if (of != std::string::npos)
                model.RightWritten = ParseField({rest.substr(of + 4), field.Line},
                                                [](const std::string& text) { return formula::ParseSolutionSet(text); });
        } else if (step == "adds") {
            model.What = MistakeModel::Step::AddsSeries;
            model.Added = ParseField(operand, [](const std::string& text) { return formula::ParseSolutionSet(text); });
        } else {
            Fail(Column(model.Text), "a mistake \"solves\" equations, \"drops\" a series or a sign, \"adds\" series, "
                                     "changes the \"period\" or is \"undefined\"");
        }
        return model;
    }

    // Turns the collected fields into a checked item once all its lines are in. The tests for
    // missing parts come first, since the code after them uses the equation, the right answer and
    // all four choices without asking again.
    CourseItem BuildItem() {
        const std::string header = levels_.back() + " " + std::to_string(numbers_.back());
        line_ = itemLine_;
        if (!item_.Equation) Fail(1, header + " has no \"equation:\"");
        if (!item_.Right) Fail(1, header + " has no \"right:\"");
        for (int number = 1; number <= 4; ++number)
            if (!item_.Choices.count(number)) Fail(1, header + " has no choice " + std::to_string(number));

        CourseItem item;
        item.Location = file_ + ":" + std::to_string(item_.Equation->Line.Number);
        // Gives, for example, "topic 2, question 1, variant 3". It is never empty for an item
        // built here, and ReadTopic relies on that to tell a filled variant from a missing one.
        for (size_t level = 0; level < levels_.size(); ++level)
            item.Where += (level ? ", " : "") + levels_[level] + " " + std::to_string(numbers_[level]);
        formula::Question& question = item.Question;
        // Must come before the choices, which are parsed with the unknown found in this equation.
        question.Equation = ParseField(*item_.Equation, formula::ParseEquation);
        item.EquationText = Trim(item_.Equation->Text);
        // The map runs in order of its keys and holds exactly 1 to 4, so choice N ends up at index
        // N - 1. Other code indexes the choices that way.
        for (const auto& [number, choice] : item_.Choices) {
            question.Choices.push_back(ParseField(choice, [&](const std::string& text) {
                return formula::ParseSolutionSet(text, question.Equation.Unknown);
            }));
            item.ChoiceTexts.push_back(Trim(choice.Text));
        }
        const std::string right = Trim(item_.Right->Text);
        line_ = item_.Right->Line;
        if (right.size() != 1 || right[0] < '1' || right[0] > '4')
            Fail(Column(right), "the right choice is a number from 1 to 4");
        question.Right = right[0] - '0';
        if (item_.Interval) {
            question.AskedInterval = ParseInterval(*item_.Interval);
            item.IntervalText = Trim(item_.Interval->Text);
        }
        // Works on a copy, because the mistake is attached to the explanation here. That an
        // explained choice is the right one can be seen only now, as "right:" may follow the
        // explanations.
        for (auto [explanation, line] : item_.Explanations) {
            line_ = line;
            if (explanation.Choice == question.Right)
                Fail(Column("explain"), "choice " + std::to_string(explanation.Choice) + " is the right one");
            if (const auto mistake = item_.Mistakes.find(explanation.Choice); mistake != item_.Mistakes.end())
                explanation.Mistake = ParseMistake(mistake->second);
            item.Explanations.push_back(explanation);
        }
        // A mistake is parsed through the explanation of its choice. Without one it would be
        // dropped unread, so it is reported as an error.
        for (const auto& [choice, field] : item_.Mistakes) {
            line_ = field.Line;
            const int number = choice;  // a structured binding is not captured by every compiler
            const bool explained = std::any_of(item.Explanations.begin(), item.Explanations.end(),
                                               [&](const CourseExplanation& e) { return e.Choice == number; });
            if (!explained) Fail(Column("mistake"), "choice " + std::to_string(choice) + " has a mistake but no explanation");
        }
        line_ = itemLine_;  // what fails from here on is the item as a whole
        return item;
    }

    // Reads the ends with the solution-set parser: "0; 2*pi" comes back as two parts without
    // parameters. One value, three values, or an end with a parameter such as pi*n is refused.
    formula::Interval ParseInterval(const Field& field) {
        const formula::SolutionSet ends = ParseField(field, [](const std::string& text) {
            return formula::ParseSolutionSet(text);
        });
        line_ = field.Line;
        const int column = Column(Trim(field.Text));
        if (ends.Parts.size() != 2 || !ends.Parts[0].Parameters.empty() || !ends.Parts[1].Parameters.empty())
            Fail(column, "an interval is written \"A; B\"");
        const formula::Interval interval{formula::Evaluate(ends.Parts[0].Value, {}),
                                         formula::Evaluate(ends.Parts[1].Value, {})};
        // Written as a negation so that an end that evaluates to NaN fails too, as do equal ends.
        if (!(interval.From < interval.To)) Fail(column, "the interval's start must be below its end");
        return interval;
    }

    // The raw fields of the item being read. An empty optional or an absent key means that the
    // line has not been given, which is how BuildItem finds what is missing.
    struct PendingItem {
        std::optional<Field> Equation;
        std::optional<Field> Interval;
        std::optional<Field> Right;
        std::map<int, Field> Choices;
        std::vector<std::pair<CourseExplanation, SourceLine>> Explanations;
        std::map<int, Field> Mistakes;
    };

    std::string file_;
    std::vector<std::string> levels_;
    // Sized from levels_ in the constructor's initialiser list, so it must stay declared after
    // levels_.
    std::vector<int> numbers_;
    bool open_ = false;
    PendingItem item_;
    // The line that Fail reports. It follows the input in Read and is moved to stored lines while
    // an item is being built.
    SourceLine line_{};
    SourceLine itemLine_{};
};

// Reads one topic into groups of four variants. The callback runs while the reader is still
// reading; its failures are placed at the item's innermost header, where BuildItem leaves the
// position.
std::vector<std::array<CourseItem, 4>> ReadTopic(const std::filesystem::path& folder, const TTrainerTopic& topic) {
    const std::string name = "topic" + std::to_string(topic.Number) + ".txt";
    std::vector<std::array<CourseItem, 4>> questions;
    SourceReader reader(name, {"topic", "question", "variant"}, topic.Number);
    const auto lines = ReadSourceLines(folder / name);
    reader.Read(lines, [&](const std::vector<int>& numbers, CourseItem item) {
        if (numbers[0] != topic.Number) reader.Fail(1, "this file holds topic " + std::to_string(topic.Number) + " only");
        if (numbers[1] > topic.Length)
            reader.Fail(1, "topic " + std::to_string(topic.Number) + " has " + std::to_string(topic.Length) +
                               " questions");
        if (numbers[2] > 4) reader.Fail(1, "a question has variants 1 to 4");
        // A default item has an empty Where, and variants arrive in order, so a filled fourth
        // variant means that the first three are filled too. The test runs when the next question
        // begins.
        if (numbers[2] == 1 && !questions.empty() && questions.back()[3].Where.empty())
            reader.Fail(1, "question " + std::to_string(questions.size()) + " needs 4 variants");
        if (numbers[2] == 1) questions.emplace_back();
        // There is a question to fill at this point: numbering restarts at each question header,
        // so variant 1 comes first and has just added one.
        questions.back()[numbers[2] - 1] = std::move(item);
    });
    // The callback sees a gap only when another item follows it. A file that ends too early, or
    // has no items, is caught here.
    const bool complete = !questions.empty() && static_cast<int>(questions.size()) == topic.Length &&
                          !questions.back()[3].Where.empty();
    if (!complete)
        throw CourseError(name + ": topic " + std::to_string(topic.Number) + " needs " + std::to_string(topic.Length) +
                          " questions of 4 variants each");
    return questions;
}

// Follows the same plan as ReadTopic with one level less. The variants are growing lists, so their
// size tells whether all tasks have arrived.
std::vector<std::vector<CourseItem>> ReadTest(const std::filesystem::path& folder) {
    std::vector<std::vector<CourseItem>> variants;
    SourceReader reader("test.txt", {"variant", "task"});
    const auto lines = ReadSourceLines(folder / "test.txt");
    reader.Read(lines, [&](const std::vector<int>& numbers, CourseItem item) {
        if (numbers[0] > TestVariantCount) reader.Fail(1, "the test has variants 1 to 5");
        if (numbers[1] > TestTaskCount) reader.Fail(1, "a test variant has tasks 1 to 5");
        if (numbers[1] == 1 && !variants.empty() && variants.back().size() != TestTaskCount)
            reader.Fail(1, "test variant " + std::to_string(variants.size()) + " needs 5 tasks");
        if (numbers[1] == 1) variants.emplace_back();
        // BuildItem refuses a mistake without an explanation, so with this test an item of the
        // control test carries neither.
        if (!item.Explanations.empty()) reader.Fail(1, "the control test shows no explanations");
        item.Where = "test " + item.Where;
        variants.back().push_back(std::move(item));
    });
    const bool complete = variants.size() == TestVariantCount && variants.back().size() == TestTaskCount;
    if (!complete) throw CourseError("test.txt: the test needs 5 variants of 5 tasks each");
    return variants;
}

// Unlike ReadSourceLines, this keeps blank lines and anything after a '#'. It takes off a
// byte-order mark at the start and the '\r' of Windows line ends.
std::vector<std::string> ReadHint(const std::filesystem::path& folder) {
    std::ifstream file(folder / "hint.txt", std::ios::binary);
    if (!file) throw CourseError("hint.txt: cannot be opened");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Whether the parameter stands in the tree outside a power: in pi*n, not in (-1)^n.
bool HasLinearParameter(const formula::Node& node, const std::string& parameter) {
    if (node.Kind == formula::NodeKind::Symbol) return node.Text == parameter;
    // Stops the search at a power, so the n of (-1)^n is not mistaken for the one that steps the
    // series.
    if (node.Kind == formula::NodeKind::Power) return false;
    return std::any_of(node.Children.begin(), node.Children.end(),
                       [&](const formula::Node& child) { return HasLinearParameter(child, parameter); });
}

// Replaces the term of a series that its parameter steps (pi*n in
// (-1)^n*pi/6 + pi*n) by period*parameter; false when there is none.
bool ReplacePeriod(formula::Node& node, const std::string& parameter, const formula::Node& period) {
    // Goes down through sums and differences and replaces the first term that fits, whole: pi/3 +
    // 2*pi*n with the period pi becomes pi/3 + pi*n. The constant terms stay as they are.
    if (node.Kind == formula::NodeKind::Add || node.Kind == formula::NodeKind::Subtract) {
        for (formula::Node& child : node.Children)
            if (ReplacePeriod(child, parameter, period)) return true;
        return false;
    }
    if (!HasLinearParameter(node, parameter)) return false;
    formula::Node symbol;
    symbol.Kind = formula::NodeKind::Symbol;
    symbol.Text = parameter;
    formula::Node term;
    term.Kind = formula::NodeKind::Multiply;
    term.Children = {period, symbol};
    node = term;
    return true;
}

// The tree without its signs: each (-1)^... or each ± and ∓ taken as +.
void DropSigns(formula::Node& node, bool plusMinus) {
    using formula::NodeKind;
    // Minus one can stand in the tree in two ways: as the number -1, or as a negation of the
    // number 1.
    const auto isMinusOne = [](const formula::Node& base) {
        return (base.Kind == NodeKind::Negate && base.Left().Kind == NodeKind::Number && base.Left().Value == 1) ||
               (base.Kind == NodeKind::Number && base.Value == -1);
    };
    if (!plusMinus && node.Kind == NodeKind::Power && isMinusOne(node.Left())) {
        // (-1)^n becomes the number 1, so (-1)^n*pi/6 + pi*n turns into 1*pi/6 + pi*n. The new
        // node has no children left to visit.
        node = formula::Node{NodeKind::Number, "1", 1, {}, false};
        return;
    }
    if (plusMinus && (node.Kind == NodeKind::PlusMinus || node.Kind == NodeKind::MinusPlus)) {
        // The child is copied out first: it lives inside node, and assigning it directly would
        // overwrite the source during the copy.
        const formula::Node child = node.Left();
        node = child;
    }
    for (formula::Node& child : node.Children) DropSigns(child, plusMinus);
}

// Whether the choice is what the mistake gives: the roots of the equations
// solved, or the right choice with series dropped or added, with another
// period or without a sign.
bool GivesChoice(const formula::Question& question, const MistakeModel& mistake, const formula::SolutionSet& choice) {
    // With an asked interval the roots are compared inside it; without one,
    // formula::CheckedInterval is used for series that have no end.
    const bool finite = question.AskedInterval.has_value();
    const formula::Interval interval = finite ? *question.AskedInterval : formula::CheckedInterval;
    if (mistake.What == MistakeModel::Step::Solves)
        return formula::NamesRootsOf(mistake.Equations, choice, interval, finite);
    if (mistake.What == MistakeModel::Step::Undefined) return formula::ValuesOf(choice, interval, finite).HasUndefined;
    // A copy of the right choice, changed below the way the mistake says. Right counts from 1, the
    // list from 0.
    formula::SolutionSet changed = question.Choices[static_cast<size_t>(question.Right - 1)];
    if (mistake.What == MistakeModel::Step::DropsSeries) {
        // "drops series 3" against a right choice of two series cannot give the choice. Returning
        // here also keeps the erase within the list.
        if (mistake.Series > static_cast<int>(changed.Parts.size())) return false;
        changed.Parts.erase(changed.Parts.begin() + (mistake.Series - 1));
    } else if (mistake.What == MistakeModel::Step::DropsSign) {
        for (formula::Series& series : changed.Parts) DropSigns(series.Value, mistake.PlusMinus);
    } else if (mistake.What == MistakeModel::Step::ChangesPeriod) {
        if (mistake.RightWritten) {
            // The other way of writing the right choice must first give the same values as the
            // right choice. Otherwise a new period would be applied to a different answer.
            if (!formula::SameValues(formula::ValuesOf(*mistake.RightWritten, interval, finite),
                                     formula::ValuesOf(changed, interval, finite)))
                return false;
            changed = *mistake.RightWritten;
        }
        // Each series must have exactly one parameter and a term that it steps; a single series
        // without them makes the mistake fail.
        for (formula::Series& series : changed.Parts)
            if (series.Parameters.size() != 1 || !ReplacePeriod(series.Value, series.Parameters[0], mistake.Period))
                return false;
    } else {
        changed.Parts.insert(changed.Parts.end(), mistake.Added.Parts.begin(), mistake.Added.Parts.end());
    }
    // Compares values, not text, so a choice written in another form still matches when it names
    // the same roots.
    return formula::SameValues(formula::ValuesOf(changed, interval, finite), formula::ValuesOf(choice, interval, finite));
}

}  // namespace

// Collects problems and does not stop at the first. Each one starts with its place, such as "topic
// 2, question 1, variant 3 (topic2.txt:14): ".
std::vector<std::string> CheckCourseItem(const CourseItem& item) {
    std::vector<std::string> problems;
    const std::string where = item.Where + " (" + item.Location + "): ";
    for (const std::string& problem : formula::CheckQuestion(item.Question)) problems.push_back(where + problem);
    for (const CourseExplanation& explanation : item.Explanations) {
        if (!explanation.Mistake) continue;
        // Choices count from 1, and the reader has made sure that an explained choice lies between
        // 1 and 4.
        const formula::SolutionSet& choice = item.Question.Choices[static_cast<size_t>(explanation.Choice - 1)];
        if (!GivesChoice(item.Question, *explanation.Mistake, choice))
            problems.push_back(where + "the mistake of choice " + std::to_string(explanation.Choice) + " (" +
                               explanation.Mistake->Text + ") does not give it: " + ToText(choice));
    }
    return problems;
}

ExplanationTally TallyExplanations(const Course& course) {
    ExplanationTally tally;
    for (const auto& topic : course.Trainer)
        for (const auto& question : topic)
            for (const CourseItem& variant : question) {
                // One choice of each variant is right, so four choices add 3 wrong ones. The
                // reader refuses an explanation of the right choice or a second one for the same
                // choice, so Explained cannot exceed this total for a course it has read.
                tally.WrongChoices += static_cast<int>(variant.Question.Choices.size()) - 1;
                for (const CourseExplanation& explanation : variant.Explanations) {
                    ++tally.Explained;
                    if (explanation.Mistake) ++tally.Checked;
                }
            }
    return tally;
}

// Reads the topics, then the test, then the hint. The first CourseError ends the reading, so a
// caller gets either a whole course or one message.
Course ReadCourse(const std::filesystem::path& folder) {
    Course course;
    for (const TTrainerTopic& topic : TrainerTopics) course.Trainer.push_back(ReadTopic(folder, topic));
    course.Test = ReadTest(folder);
    course.HintLines = ReadHint(folder);
    return course;
}

std::vector<std::string> CheckCourse(const Course& course) {
    // Pointers into course, which stays alive because all workers are finished before this
    // function returns.
    std::vector<const CourseItem*> items;
    for (const auto& topic : course.Trainer)
        for (const auto& question : topic)
            for (const CourseItem& variant : question) items.push_back(&variant);
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) items.push_back(&task);

    // The items are independent; check them on every core, report in order.
    const size_t workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::future<std::vector<std::vector<std::string>>>> parts;
    for (size_t worker = 0; worker < workers; ++worker) {
        // worker is captured by value because the loop goes on changing it while the task runs.
        // The rest is shared by reference and only read.
        parts.push_back(std::async(std::launch::async, [&, worker] {
            std::vector<std::vector<std::string>> found;
            // Deals the items out in turn: with 3 workers, worker 1 takes items 1, 4, 7 and so on.
            // Each item adds one entry, even an empty one, which the lookup at the end depends on.
            for (size_t i = worker; i < items.size(); i += workers) found.push_back(CheckCourseItem(*items[i]));
            return found;
        }));
    }
    std::vector<std::vector<std::vector<std::string>>> results;
    // get() waits for the worker and throws again here whatever its task threw.
    for (auto& part : parts) results.push_back(part.get());
    std::vector<std::string> problems;
    // Undoes the dealing to restore the course's order: with 3 workers, item 7 was checked by
    // worker 7 % 3 = 1 as its entry 7 / 3 = 2.
    for (size_t i = 0; i < items.size(); ++i)
        for (const std::string& problem : results[i % workers][i / workers]) problems.push_back(problem);
    return problems;
}
