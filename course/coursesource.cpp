// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/coursesource.h"

#include "exercise/trainer.h"
#include "formula/evaluate.h"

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
    std::string Text;
    int Number;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw CourseError(path.filename().string() + ": cannot be opened");
    std::vector<SourceLine> lines;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark
        if (!text.empty() && text.back() == '\r') text.pop_back();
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
        numbers_[0] = firstOuter - 1;
    }

    // Calls take(numbers, item) for each completed item, numbers as the headers gave them.
    template <typename Take>
    void Read(const std::vector<SourceLine>& lines, Take take) {
        for (const SourceLine& line : lines) {
            line_ = line;
            const std::string text = Trim(line.Text);
            if (ReadHeader(text, take)) continue;
            if (!open_) Fail(Column(text), "expected \"" + levels_.back() + " N\" before the item's lines");
            ReadItemLine(text);
        }
        Finish(take);
    }

    [[noreturn]] void Fail(int column, const std::string& message) const {
        throw CourseError(file_ + ":" + std::to_string(line_.Number) + ":" + std::to_string(column) + ": " + message);
    }

private:
    int Column(const std::string& part) const {
        const auto at = line_.Text.find(part);
        return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
    }

    template <typename Take>
    bool ReadHeader(const std::string& text, Take& take) {
        for (size_t level = 0; level < levels_.size(); ++level) {
            const std::string& word = levels_[level];
            if (text.rfind(word + " ", 0) != 0 && text != word) continue;
            const std::string rest = Trim(text.substr(word.size()));
            int number = 0;
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
            if (rest.empty() || error != std::errc() || end != rest.data() + rest.size())
                Fail(Column(word), "expected a number after \"" + word + "\"");
            const SourceLine header = line_;
            Finish(take);
            line_ = header;
            if (number != numbers_[level] + 1)
                Fail(Column(word), word + " " + std::to_string(number) + " where " + word + " " +
                                       std::to_string(numbers_[level] + 1) + " was expected");
            numbers_[level] = number;
            for (size_t inner = level + 1; inner < levels_.size(); ++inner) numbers_[inner] = 0;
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
        const auto colon = text.find(':');
        const auto bracket = text.find(')');
        if (bracket != std::string::npos && (colon == std::string::npos || bracket < colon) &&
            text.find_first_not_of("0123456789") == bracket && bracket > 0) {
            const int number = std::stoi(text.substr(0, bracket));
            if (number < 1 || number > 4) Fail(Column(text), "choices are numbered 1 to 4");
            if (item_.Choices.count(number)) Fail(Column(text), "choice " + std::to_string(number) + " given twice");
            item_.Choices[number] = {text.substr(bracket + 1), line_};
            return;
        }
        if (colon == std::string::npos) Fail(Column(text), "expected \"equation:\", \"N)\" or \"right:\"");
        const std::string key = Trim(text.substr(0, colon));
        const std::string value = text.substr(colon + 1);
        if (key == "equation") item_.Equation = {value, line_};
        else if (key == "interval") item_.Interval = {value, line_};
        else if (key == "right") item_.Right = {value, line_};
        else Fail(Column(text), "unknown key \"" + key + "\"");
    }

    template <typename Take>
    void Finish(Take& take) {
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
        line_ = field.Line;
        const std::string text = Trim(field.Text);
        const int start = static_cast<int>(field.Line.Text.rfind(text)) + 1;
        try {
            return parse(text);
        } catch (const formula::ParseError& error) {
            Fail(start + error.Column - 1, error.Message);
        }
    }

    CourseItem BuildItem() {
        const std::string header = levels_.back() + " " + std::to_string(numbers_.back());
        line_ = itemLine_;
        if (!item_.Equation) Fail(1, header + " has no \"equation:\"");
        if (!item_.Right) Fail(1, header + " has no \"right:\"");
        for (int number = 1; number <= 4; ++number)
            if (!item_.Choices.count(number)) Fail(1, header + " has no choice " + std::to_string(number));

        CourseItem item;
        item.Location = file_ + ":" + std::to_string(item_.Equation->Line.Number);
        for (size_t level = 0; level < levels_.size(); ++level)
            item.Where += (level ? ", " : "") + levels_[level] + " " + std::to_string(numbers_[level]);
        formula::Question& question = item.Question;
        question.Equation = ParseField(*item_.Equation, formula::ParseEquation);
        item.EquationText = Trim(item_.Equation->Text);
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
        line_ = itemLine_;  // what fails from here on is the item as a whole
        return item;
    }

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
        if (!(interval.From < interval.To)) Fail(column, "the interval's start must be below its end");
        return interval;
    }

    struct PendingItem {
        std::optional<Field> Equation;
        std::optional<Field> Interval;
        std::optional<Field> Right;
        std::map<int, Field> Choices;
    };

    std::string file_;
    std::vector<std::string> levels_;
    std::vector<int> numbers_;
    bool open_ = false;
    PendingItem item_;
    SourceLine line_{};
    SourceLine itemLine_{};
};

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
        if (numbers[2] == 1 && !questions.empty() && questions.back()[3].Where.empty())
            reader.Fail(1, "question " + std::to_string(questions.size()) + " needs 4 variants");
        if (numbers[2] == 1) questions.emplace_back();
        questions.back()[numbers[2] - 1] = std::move(item);
    });
    const bool complete = !questions.empty() && static_cast<int>(questions.size()) == topic.Length &&
                          !questions.back()[3].Where.empty();
    if (!complete)
        throw CourseError(name + ": topic " + std::to_string(topic.Number) + " needs " + std::to_string(topic.Length) +
                          " questions of 4 variants each");
    return questions;
}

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
        item.Where = "test " + item.Where;
        variants.back().push_back(std::move(item));
    });
    const bool complete = variants.size() == TestVariantCount && variants.back().size() == TestTaskCount;
    if (!complete) throw CourseError("test.txt: the test needs 5 variants of 5 tasks each");
    return variants;
}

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

std::vector<std::string> CheckItem(const CourseItem& item) {
    std::vector<std::string> problems;
    for (const std::string& problem : formula::CheckQuestion(item.Question))
        problems.push_back(item.Where + " (" + item.Location + "): " + problem);
    return problems;
}

}  // namespace

Course ReadCourse(const std::filesystem::path& folder) {
    Course course;
    for (const TTrainerTopic& topic : TrainerTopics) course.Trainer.push_back(ReadTopic(folder, topic));
    course.Test = ReadTest(folder);
    course.HintLines = ReadHint(folder);
    return course;
}

std::vector<std::string> CheckCourse(const Course& course) {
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
        parts.push_back(std::async(std::launch::async, [&, worker] {
            std::vector<std::vector<std::string>> found;
            for (size_t i = worker; i < items.size(); i += workers) found.push_back(CheckItem(*items[i]));
            return found;
        }));
    }
    std::vector<std::vector<std::vector<std::string>>> results;
    for (auto& part : parts) results.push_back(part.get());
    std::vector<std::string> problems;
    for (size_t i = 0; i < items.size(); ++i)
        for (const std::string& problem : results[i % workers][i / workers]) problems.push_back(problem);
    return problems;
}
