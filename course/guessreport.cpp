// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/guessreport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr std::array<const char*, GuessCount> GuessNames = {"like", "series", "roots", "longest", "shortest"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLatin(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }  // of a UTF-8 sequence

using Tokens = std::vector<std::string>;

// A run of Latin letters, a run of digits, "+-", or any other character (a
// UTF-8 sequence as one); blanks separate and are no tokens.
Tokens TokensOf(const std::string& text) {
    Tokens tokens;
    for (size_t at = 0; at < text.size();) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        const auto extend = [&](bool (*same)(char)) {
            while (end < text.size() && same(text[end])) ++end;
        };
        if (IsLatin(text[at])) extend(IsLatin);
        else if (IsDigit(text[at])) extend(IsDigit);
        else if (text.compare(at, 2, "+-") == 0) end = at + 2;
        else extend(IsContinuation);
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

size_t LongestCommonSubsequence(const Tokens& a, const Tokens& b) {
    std::vector<size_t> previous(b.size() + 1, 0);
    std::vector<size_t> current(b.size() + 1, 0);
    for (const std::string& token : a) {
        for (size_t j = 0; j < b.size(); ++j)
            current[j + 1] = token == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

double Similarity(const Tokens& a, const Tokens& b) {
    if (a.empty() && b.empty()) return 1;
    return 2.0 * static_cast<double>(LongestCommonSubsequence(a, b)) / static_cast<double>(a.size() + b.size());
}

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (!IsBlank(c)) kept += c;
    return kept;
}

std::set<std::string> SeriesOf(const std::string& text) {
    std::set<std::string> series;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string one = WithoutBlanks(text.substr(start, end - start));
        if (!one.empty()) series.insert(one);
        start = end + 1;
    }
    return series;
}

double CommonSeries(const std::set<std::string>& a, const std::set<std::string>& b) {
    return static_cast<double>(std::count_if(a.begin(), a.end(), [&](const std::string& one) { return b.count(one) > 0; }));
}

// Characters, not bytes: a Cyrillic letter is as long as a Latin one.
double LengthOf(const std::string& text) {
    return static_cast<double>(std::count_if(text.begin(), text.end(),
                                             [](char c) { return !IsBlank(c) && !IsContinuation(c); }));
}

// The root values each choice names. A series that is no number (arcsin 2)
// names none, so to a pupil who compares values it is one with "none".
std::vector<formula::NamedValues> RootValuesOf(const CourseItem& item) {
    const formula::Interval interval = item.Question.AskedInterval.value_or(formula::CheckedInterval);
    std::vector<formula::NamedValues> values;
    for (const formula::SolutionSet& choice : item.Question.Choices) {
        values.push_back(formula::ValuesOf(choice, interval, false));
        values.back().HasUndefined = false;
    }
    return values;
}

// Scores each of count choices by adding up pair(i, j) over the other choices j.
template <typename Pair>
std::vector<double> SumOverOthers(size_t count, Pair pair) {
    std::vector<double> scores(count, 0);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j)
            if (j != i) scores[i] += pair(i, j);
    return scores;
}

enum class Best { Lowest, Highest };

// The chance that taking a best-scoring choice, among those tied, takes the right one.
double ChanceOfRight(const std::vector<double>& scores, int right, Best best) {
    const double top = best == Best::Highest ? *std::max_element(scores.begin(), scores.end())
                                             : *std::min_element(scores.begin(), scores.end());
    int tied = 0;
    bool rightTied = false;
    for (size_t i = 0; i < scores.size(); ++i)
        if (std::fabs(scores[i] - top) < 1e-9) {
            ++tied;
            rightTied = rightTied || static_cast<int>(i + 1) == right;
        }
    return rightTied ? 1.0 / tied : 0;
}

GuessFigures ChancesWith(const CourseItem& item, const std::vector<formula::NamedValues>& roots) {
    const std::vector<std::string>& texts = item.ChoiceTexts;
    const size_t count = texts.size();
    std::vector<Tokens> tokens;
    std::vector<std::set<std::string>> series;
    std::vector<double> lengths;
    for (const std::string& text : texts) {
        tokens.push_back(TokensOf(text));
        series.push_back(SeriesOf(text));
        lengths.push_back(LengthOf(text));
    }
    const int right = item.Question.Right;

    GuessFigures chances{};
    chances[GuessLike] = ChanceOfRight(
        SumOverOthers(count, [&](size_t i, size_t j) { return 1 - Similarity(tokens[i], tokens[j]); }), right,
        Best::Lowest);
    chances[GuessSeries] = ChanceOfRight(
        SumOverOthers(count, [&](size_t i, size_t j) { return CommonSeries(series[i], series[j]); }), right,
        Best::Highest);
    chances[GuessRoots] = ChanceOfRight(SumOverOthers(count, [&](size_t i, size_t j) {
                                            return static_cast<double>(formula::CommonValues(roots[i], roots[j]));
                                        }),
                                        right, Best::Highest);
    chances[GuessLongest] = ChanceOfRight(lengths, right, Best::Highest);
    chances[GuessShortest] = ChanceOfRight(lengths, right, Best::Lowest);
    return chances;
}

void Add(GuessRow& row, const GuessFigures& chances) {
    ++row.Items;
    for (size_t guess = 0; guess < GuessCount; ++guess) row.Sums[guess] += chances[guess];
}

// How many different answer sets of one variant another offers again.
size_t SharedAnswerSets(const std::vector<formula::NamedValues>& a, const std::vector<formula::NamedValues>& b) {
    const auto offers = [](const std::vector<formula::NamedValues>& sets, size_t end, const formula::NamedValues& set) {
        return std::any_of(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(end),
                           [&](const formula::NamedValues& other) { return formula::SameValues(set, other); });
    };
    size_t shared = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!offers(a, i, a[i]) && offers(b, b.size(), a[i])) ++shared;
    return shared;
}

std::string Place(const CourseItem& item) { return item.Where + " (" + item.Location + ")"; }

// One trainer question: its variants add to the topic's row, and each pair
// that shares more than one answer set gives a warning.
void ReportQuestion(const std::array<CourseItem, 4>& variants, GuessRow& row, GuessReport& report) {
    std::array<std::vector<formula::NamedValues>, 4> roots;
    for (size_t v = 0; v < variants.size(); ++v) {
        roots[v] = RootValuesOf(variants[v]);
        Add(row, ChancesWith(variants[v], roots[v]));
    }
    for (size_t a = 0; a < variants.size(); ++a)
        for (size_t b = a + 1; b < variants.size(); ++b) {
            const size_t shared = SharedAnswerSets(roots[a], roots[b]);
            if (shared > 1)
                report.Warnings.push_back(variants[a].Where + " and variant " + std::to_string(b + 1) + " (" +
                                          variants[a].Location + ", " + variants[b].Location + ") share " +
                                          std::to_string(shared) +
                                          " answer sets: after a wrong answer the same answers come again");
        }
}

void WarnAboutRepeatedEquations(const std::vector<const CourseItem*>& items, GuessReport& report) {
    std::map<std::string, std::vector<const CourseItem*>> byEquation;
    for (const CourseItem* item : items) byEquation[WithoutBlanks(item->EquationText)].push_back(item);
    for (const CourseItem* item : items) {  // in the order of the course
        const std::vector<const CourseItem*>& same = byEquation[WithoutBlanks(item->EquationText)];
        if (same.size() < 2 || same.front() != item) continue;
        std::string places;
        for (const CourseItem* other : same) places += (places.empty() ? "" : "; ") + Place(*other);
        report.Warnings.push_back("the equation " + item->EquationText + " occurs " + std::to_string(same.size()) +
                                  " times: " + places);
    }
}

}  // namespace

int GuessRow::Percent(Guess guess) const {
    // Halves to the even neighbour, as printf rounds.
    return Items == 0 ? 0 : static_cast<int>(std::nearbyint(100 * Sums[guess] / Items));
}

GuessFigures GuessChances(const CourseItem& item) { return ChancesWith(item, RootValuesOf(item)); }

GuessReport ReportGuesses(const Course& course) {
    GuessReport report;
    GuessRow all{"all"};
    std::vector<const CourseItem*> items;
    for (size_t topic = 0; topic < course.Trainer.size(); ++topic) {
        GuessRow row{"topic " + std::to_string(topic + 1)};
        for (const auto& question : course.Trainer[topic]) {
            ReportQuestion(question, row, report);
            for (const CourseItem& variant : question) items.push_back(&variant);
        }
        report.Rows.push_back(row);
    }
    GuessRow test{"test"};
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) {
            Add(test, GuessChances(task));
            items.push_back(&task);
        }
    report.Rows.push_back(test);
    for (const GuessRow& row : report.Rows) {
        all.Items += row.Items;
        for (size_t guess = 0; guess < GuessCount; ++guess) all.Sums[guess] += row.Sums[guess];
    }
    report.Rows.push_back(all);
    WarnAboutRepeatedEquations(items, report);
    return report;
}

std::string FormatGuessReport(const GuessReport& report) {
    std::string text = "How often a guess finds the right choice without solving (a blind pick: 25 %):\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-10s%6s", "", "items");
    text += line;
    for (const char* name : GuessNames) {
        std::snprintf(line, sizeof line, "%9s", name);
        text += line;
    }
    text += "\n";
    for (const GuessRow& row : report.Rows) {
        std::snprintf(line, sizeof line, "%-10s%6d", row.Name.c_str(), row.Items);
        text += line;
        for (size_t guess = 0; guess < GuessCount; ++guess) {
            std::snprintf(line, sizeof line, "%8d%%", row.Percent(static_cast<Guess>(guess)));
            text += line;
        }
        text += "\n";
    }
    text += "like: the choice most like the other three; series, roots: the one that shares most series, most\n"
            "root values with the other three; longest, shortest: by the length of the text.\n";
    for (const std::string& warning : report.Warnings) text += "warning: " + warning + "\n";
    return text;
}

std::vector<std::string> MissedTargets(const GuessReport& report) {
    std::vector<std::string> missed;
    for (const GuessRow& row : report.Rows) {
        const bool overall = &row == &report.Rows.back();
        const int target = overall ? OverallTargetPercent : PartTargetPercent;
        const std::string part = overall ? "all items" : row.Name == "test" ? "the test" : row.Name;
        for (size_t guess = 0; guess < GuessCount; ++guess) {
            const int percent = row.Percent(static_cast<Guess>(guess));
            if (percent > target)
                missed.push_back(std::string(GuessNames[guess]) + " finds the right choice in " + std::to_string(percent) +
                                 " % of " + part + " (at most " + std::to_string(target) +
                                 " %)");
        }
    }
    if (!report.Warnings.empty())
        missed.push_back(std::to_string(report.Warnings.size()) + " warning(s) (none allowed)");
    return missed;
}
