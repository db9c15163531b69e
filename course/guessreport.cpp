// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/guessreport.h"

#include "course/learning.h"
#include "course/seriesform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>

namespace {

// Indexed by Guess value in FormatGuessReport and MissedTargets, so the order here must follow the
// enumerators. A name longer than nine characters would push the table head out of line with the
// figures.
constexpr std::array<const char*, GuessCount> GuessNames = {"like", "series", "roots", "longest", "shortest"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLatin(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of the form 10xxxxxx follow the lead byte of a multi-byte character. π is CF 80: only the
// second byte matches, so counting the bytes that do not match counts characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }  // of a UTF-8 sequence

using Tokens = std::vector<std::string>;

// A run of Latin letters, a run of digits, "+-", or any other character (a
// UTF-8 sequence as one); blanks separate and are no tokens.
Tokens TokensOf(const std::string& text) {
    Tokens tokens;
    // "2*pi*n" gives 2, *, pi, *, n: five tokens, so a changed number or function name costs one
    // token however many letters it has.
    for (size_t at = 0; at < text.size();) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        // The end starts one past the first byte, so every pass takes at least one byte and the
        // loop ends even on a character that none of the branches extends.
        size_t end = at + 1;
        const auto extend = [&](bool (*same)(char)) {
            while (end < text.size() && same(text[end])) ++end;
        };
        // The order of the branches matters: "+-" must be tested before the last one, which would
        // take "+" alone. At the end of the text compare looks at what is left, so a final "+"
        // does not match and reads nothing past the end.
        if (IsLatin(text[at])) extend(IsLatin);
        else if (IsDigit(text[at])) extend(IsDigit);
        else if (text.compare(at, 2, "+-") == 0) end = at + 2;
        else extend(IsContinuation);
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The usual table of the longest common subsequence, cut down to two rows because each row needs
// only the one before it. Tokens must keep their order but need not be adjacent.
size_t LongestCommonSubsequence(const Tokens& a, const Tokens& b) {
    std::vector<size_t> previous(b.size() + 1, 0);
    std::vector<size_t> current(b.size() + 1, 0);
    for (const std::string& token : a) {
        for (size_t j = 0; j < b.size(); ++j)
            current[j + 1] = token == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        // The finished row becomes the previous one. The old row is overwritten from index 1 on in
        // the next pass, and index 0 stays 0 in both, standing for an empty prefix of b. That is
        // also why the result is read from previous.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Twice the common tokens over the tokens of both, from 0 for nothing in common to 1 for equal
// lists. "2*pi*n" (5 tokens) and "pi*n" (3) share pi, *, n: 2 * 3 / 8 = 0.75.
double Similarity(const Tokens& a, const Tokens& b) {
    // Two empty texts count as equal; without this line they would divide 0 by 0.
    if (a.empty() && b.empty()) return 1;
    return 2.0 * static_cast<double>(LongestCommonSubsequence(a, b)) / static_cast<double>(a.size() + b.size());
}

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (!IsBlank(c)) kept += c;
    return kept;
}

// The series of a choice as written between semicolons, without blanks. As a set it holds a series
// written twice only once. The comparison is of text: "pi/2 + 2*pi*n" and "2*pi*n + pi/2" are two
// different series here, while the root values are compared separately.
std::set<std::string> SeriesOf(const std::string& text) {
    std::set<std::string> series;
    for (size_t start = 0; start <= text.size();) {
        // After the last semicolon find gives npos, which min turns into the end of the text;
        // start then moves past the end and stops the loop.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string one = WithoutBlanks(text.substr(start, end - start));
        // A semicolon at the end or two in a row leave an empty piece. Kept, it would count as a
        // series that two choices share.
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
    // A test task with its own interval is compared on that interval; other items use the common
    // checked one, since a series has no finite list of values without bounds.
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
    // Both pair(i, j) and pair(j, i) are called, so the pair function need not be symmetric. A
    // choice with no others scores 0.
    std::vector<double> scores(count, 0);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j)
            if (j != i) scores[i] += pair(i, j);
    return scores;
}

// Turns a rule that picks the smallest score into one that picks the largest, which is what
// ChanceOfBest is given.
std::vector<double> Negated(std::vector<double> scores) {
    for (double& score : scores) score = -score;
    return scores;
}

// What the rules look at, one score per choice: how unlike the other three
// its text is, how many series and root values it shares with them, how long it is.
struct LookScores {
    // Each vector is indexed by choice, in the order of the item's choice texts.
    std::vector<double> Unlike, SharedSeries, SharedRoots, Lengths;
};

// The texts come from ChoiceTexts and the roots from Question.Choices, so both must list the same
// choices in the same order: roots is indexed by the position of the text.
LookScores LookOf(const CourseItem& item, const std::vector<formula::NamedValues>& roots) {
    const std::vector<std::string>& texts = item.ChoiceTexts;
    const size_t count = texts.size();
    std::vector<Tokens> tokens;
    std::vector<std::set<std::string>> series;
    LookScores look;
    for (const std::string& text : texts) {
        tokens.push_back(TokensOf(text));
        series.push_back(SeriesOf(text));
        look.Lengths.push_back(LengthOf(text));
    }
    // Each pair adds 0 to 1, so among four choices the score runs from 0 (all texts alike) to 3
    // (nothing in common).
    look.Unlike = SumOverOthers(count, [&](size_t i, size_t j) { return 1 - Similarity(tokens[i], tokens[j]); });
    look.SharedSeries = SumOverOthers(count, [&](size_t i, size_t j) { return CommonSeries(series[i], series[j]); });
    look.SharedRoots = SumOverOthers(
        count, [&](size_t i, size_t j) { return static_cast<double>(formula::CommonValues(roots[i], roots[j])); });
    return look;
}

GuessFigures ChancesOf(const LookScores& look, int right) {
    GuessFigures chances{};
    // The "like" rule picks the choice least unlike the others, hence the negated score;
    // "shortest" negates the lengths for the same reason.
    chances[GuessLike] = ChanceOfBest(Negated(look.Unlike), right);
    chances[GuessSeries] = ChanceOfBest(look.SharedSeries, right);
    chances[GuessRoots] = ChanceOfBest(look.SharedRoots, right);
    chances[GuessLongest] = ChanceOfBest(look.Lengths, right);
    chances[GuessShortest] = ChanceOfBest(Negated(look.Lengths), right);
    return chances;
}

// The columns of a choice's features, each less its mean over the item's
// choices: the learned pupil compares the four choices of one item.
enum Column : size_t {
    // These values index the rows built in LearningItemOf. A new column belongs before
    // ColumnPlace, whose three followers have no names of their own. The pupil who uses all
    // features picks it up through ColumnCount, but it needs an entry in Features to be tried
    // alone.
    ColumnSeries,
    ColumnSmallestStep,
    ColumnLargestStep,
    ColumnArcs,
    ColumnLength,
    ColumnContains,
    ColumnContained,
    ColumnOutside,
    ColumnUnlike,
    ColumnSharedSeries,
    ColumnSharedRoots,
    ColumnPlace,  // four columns: a 1 in the column of the choice's place
    ColumnCount = ColumnPlace + 4
};

// Columns that only make sense together are learned as one feature, such as the smallest and
// largest step or the four places.
struct Feature {
    const char* Name;
    std::vector<size_t> Columns;
};

// Built once, on the first call. The order decides ties in AddLearnedChances, where the earlier
// feature stays the best one.
const std::vector<Feature>& Features() {
    static const std::vector<Feature> features = {
        {"number of series", {ColumnSeries}},
        {"periods", {ColumnSmallestStep, ColumnLargestStep}},
        {"arc functions", {ColumnArcs}},
        {"text length", {ColumnLength}},
        {"contains another's roots", {ColumnContains}},
        {"roots within another's", {ColumnContained}},
        {"starts outside (-pi, pi]", {ColumnOutside}},
        {"unlike the others", {ColumnUnlike}},
        {"shared series", {ColumnSharedSeries}},
        {"shared roots", {ColumnSharedRoots}},
        {"position", {ColumnPlace, ColumnPlace + 1, ColumnPlace + 2, ColumnPlace + 3}},
    };
    return features;
}

// Counts at any depth, so arcsin(1/3)/2 gives 1 and a call nested in another arc function gives 2.
size_t ArcsIn(const formula::Node& node) {
    size_t arcs = node.Kind == formula::NodeKind::Call && node.Text.starts_with("arc") ? 1 : 0;
    for (const formula::Node& child : node.Children) arcs += ArcsIn(child);
    return arcs;
}

// Whether all defined values of a are also values of b. An empty a is refused, or a choice without
// values would lie within every other. Two choices with equal values lie within each other.
bool Within(const formula::NamedValues& a, const formula::NamedValues& b) {
    return !a.Defined.empty() && formula::CommonValues(a, b) == a.Defined.size();
}

LearningItem LearningItemOf(const CourseItem& item, const std::vector<formula::NamedValues>& roots,
                            const LookScores& look, size_t part) {
    LearningItem learning{{}, item.Question.Right, part};
    const std::vector<formula::SolutionSet>& choices = item.Question.Choices;
    for (size_t c = 0; c < choices.size(); ++c) {
        std::vector<double> row(ColumnCount, 0);
        row[ColumnSeries] = static_cast<double>(choices[c].Parts.size());
        std::vector<double> steps;
        for (const formula::Series& series : choices[c].Parts) {
            row[ColumnArcs] += static_cast<double>(ArcsIn(series.Value));
            // A series whose shape is not recognised adds no step and cannot start outside, but
            // its arc functions are still counted above.
            if (const std::optional<SeriesShape> shape = ShapeOf(series)) {
                // Steps are kept in units of pi, so a step of 2*pi is stored as 2.
                steps.push_back(shape->Step / std::numbers::pi);
                // A flag and not a count: one such series is enough, and further ones change
                // nothing.
                if (StartsOutside(*shape)) row[ColumnOutside] = 1;
            }
        }
        // Without a recognised series both step columns stay 0; taking the minimum of an empty
        // list would read past its end.
        if (!steps.empty()) {
            row[ColumnSmallestStep] = *std::min_element(steps.begin(), steps.end());
            row[ColumnLargestStep] = *std::max_element(steps.begin(), steps.end());
        }
        row[ColumnLength] = look.Lengths[c];
        for (size_t other = 0; other < choices.size(); ++other) {
            if (other == c) continue;
            // If choice 1 has the roots of choice 2 and one series more, choice 1 gets 1 in
            // ColumnContains and choice 2 gets 1 in ColumnContained.
            row[ColumnContains] += Within(roots[other], roots[c]) ? 1 : 0;
            row[ColumnContained] += Within(roots[c], roots[other]) ? 1 : 0;
        }
        row[ColumnUnlike] = look.Unlike[c];
        row[ColumnSharedSeries] = look.SharedSeries[c];
        row[ColumnSharedRoots] = look.SharedRoots[c];
        // The row has room for four places only; a fifth choice would write beyond it.
        if (c < 4) row[ColumnPlace + c] = 1;
        learning.Choices.push_back(row);
    }
    // The mean must be complete before anything is subtracted, hence two passes over the rows. A
    // choice in first place turns 1, 0, 0, 0 into 0.75, -0.25, -0.25, -0.25. A column with the
    // same value in all choices becomes 0 up to rounding, so it cannot tell them apart.
    for (size_t column = 0; column < ColumnCount; ++column) {
        double mean = 0;
        for (const auto& row : learning.Choices) mean += row[column] / static_cast<double>(learning.Choices.size());
        for (auto& row : learning.Choices) row[column] -= mean;
    }
    return learning;
}

// Adds an item's chances by the rules to its row and its features to what the pupil learns from.
void AddItem(const CourseItem& item, const std::vector<formula::NamedValues>& roots, GuessRow& row, size_t part,
             std::vector<LearningItem>& learning) {
    // The scores are worked out once and serve both the fixed rules and the learned features.
    const LookScores look = LookOf(item, roots);
    const GuessFigures chances = ChancesOf(look, item.Question.Right);
    ++row.Items;
    // The row holds sums of chances, not percentages, so rows can later be added up; Percent
    // divides by Items. The part passed on below must be the index this row will have in the
    // report's Rows.
    for (size_t guess = 0; guess < GuessCount; ++guess) row.Sums[guess] += chances[guess];
    learning.push_back(LearningItemOf(item, roots, look, part));
}

// The held-out chances of the learned pupil and of each feature alone, added to the rows of their parts.
void AddLearnedChances(const std::vector<LearningItem>& learning, size_t testPart, GuessReport& report) {
    // Needs the row of every part in report.Rows already, because the part of an item is used as
    // an index. The chances are matched to the items by position in learning.
    std::vector<size_t> every(ColumnCount);
    for (size_t column = 0; column < ColumnCount; ++column) every[column] = column;
    const std::vector<double> learned = HeldOutChances(learning, every, testPart);
    std::vector<double> bestFeature;
    // Starting below 0 makes the first feature win even if its chances add up to 0, so bestFeature
    // is filled before it is indexed below.
    double bestSum = -1;
    for (const Feature& feature : Features()) {
        std::vector<double> chances = HeldOutChances(learning, feature.Columns, testPart);
        const double sum = std::accumulate(chances.begin(), chances.end(), 0.0);
        // The small margin keeps rounding noise from deciding between features that do equally
        // well.
        if (sum > bestSum + 1e-9) {
            bestSum = sum;
            bestFeature = std::move(chances);
            report.BestFeature = feature.Name;
        }
    }
    // The best feature is chosen once for the whole course, so a topic's figure is for that same
    // feature even where another would do better in that topic.
    for (size_t i = 0; i < learning.size(); ++i) {
        report.Rows[learning[i].Part].Learned += learned[i];
        report.Rows[learning[i].Part].Feature += bestFeature[i];
    }
}

// How many different answer sets of one variant another offers again.
size_t SharedAnswerSets(const std::vector<formula::NamedValues>& a, const std::vector<formula::NamedValues>& b) {
    // Looks only at the first end sets, so the same helper can ask about the sets before index i
    // in a and about all sets of b.
    const auto offers = [](const std::vector<formula::NamedValues>& sets, size_t end, const formula::NamedValues& set) {
        return std::any_of(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(end),
                           [&](const formula::NamedValues& other) { return formula::SameValues(set, other); });
    };
    // The first test skips a set that already stood earlier in a. With a = P, P, Q, R and b = P,
    // Q, S, S the result is 2: P once and Q once.
    size_t shared = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!offers(a, i, a[i]) && offers(b, b.size(), a[i])) ++shared;
    return shared;
}

std::string Place(const CourseItem& item) { return item.Where + " (" + item.Location + ")"; }

// One trainer question: its variants add to the topic's row, and each pair
// that shares more than one answer set gives a warning.
void ReportQuestion(const std::array<CourseItem, 4>& variants, GuessRow& row, size_t part,
                    std::vector<LearningItem>& learning, GuessReport& report) {
    // The roots of all variants are kept, because the pairs are compared only after the loop that
    // adds the items.
    std::array<std::vector<formula::NamedValues>, 4> roots;
    for (size_t v = 0; v < variants.size(); ++v) {
        roots[v] = RootValuesOf(variants[v]);
        AddItem(variants[v], roots[v], row, part, learning);
    }
    ++row.Questions;
    // Each number counts at most once per question, if it is right in at least one variant. Right
    // numbers 1, 3, 1, 2 give a hit to 1, 2 and 3 and none to 4.
    for (size_t number = 1; number <= row.SameNumberHits.size(); ++number)
        if (std::any_of(variants.begin(), variants.end(),
                        [&](const CourseItem& variant) { return variant.Question.Right == static_cast<int>(number); }))
            ++row.SameNumberHits[number - 1];
    for (size_t a = 0; a < variants.size(); ++a)
        for (size_t b = a + 1; b < variants.size(); ++b) {
            const size_t shared = SharedAnswerSets(roots[a], roots[b]);
            // One shared answer set is accepted; the warning starts at two. Where already names
            // the first variant, so the message adds just the number of the second.
            if (shared > 1)
                report.Warnings.push_back(variants[a].Where + " and variant " + std::to_string(b + 1) + " (" +
                                          variants[a].Location + ", " + variants[b].Location + ") share " +
                                          std::to_string(shared) +
                                          " answer sets: after a wrong answer the same answers come again");
        }
}

void WarnAboutRepeatedEquations(const std::vector<const CourseItem*>& items, GuessReport& report) {
    std::map<std::string, std::vector<const CourseItem*>> byEquation;
    // Blanks are dropped for the key, so equations that differ only in spacing fall together. Any
    // other difference in writing keeps them apart.
    for (const CourseItem* item : items) byEquation[WithoutBlanks(item->EquationText)].push_back(item);
    for (const CourseItem* item : items) {  // in the order of the course
        const std::vector<const CourseItem*>& same = byEquation[WithoutBlanks(item->EquationText)];
        // Only the first place of an equation reports it, so a repeated equation gives one warning
        // that lists all its places.
        if (same.size() < 2 || same.front() != item) continue;
        std::string places;
        for (const CourseItem* other : same) places += (places.empty() ? "" : "; ") + Place(*other);
        report.Warnings.push_back("the equation " + item->EquationText + " occurs " + std::to_string(same.size()) +
                                  " times: " + places);
    }
}

// Halves to the even neighbour, as printf rounds.
int PercentOf(double sum, int count) { return count == 0 ? 0 : static_cast<int>(std::nearbyint(100 * sum / count)); }

}  // namespace

int GuessRow::Percent(Guess guess) const { return PercentOf(Sums[guess], Items); }
int GuessRow::LearnedPercent() const { return PercentOf(Learned, Items); }
int GuessRow::FeaturePercent() const { return PercentOf(Feature, Items); }

// A row without questions, such as the test's, has no figure. Otherwise the best single number
// counts: hits of 9, 6, 7 and 5 in 12 questions give 75. In the row of all items the hits are
// added before the best is taken, so one number has to serve every topic.
std::optional<int> GuessRow::SameNumberPercent() const {
    if (Questions == 0) return std::nullopt;
    return PercentOf(*std::max_element(SameNumberHits.begin(), SameNumberHits.end()), Questions);
}

GuessFigures GuessChances(const CourseItem& item) {
    return ChancesOf(LookOf(item, RootValuesOf(item)), item.Question.Right);
}

GuessReport ReportGuesses(const Course& course) {
    GuessReport report;
    std::vector<const CourseItem*> items;
    std::vector<LearningItem> learning;
    // Topic rows are pushed first and in order, so a topic's index is also its row's index and the
    // test row lands at this one.
    const size_t testPart = course.Trainer.size();
    for (size_t topic = 0; topic < course.Trainer.size(); ++topic) {
        GuessRow row{"topic " + std::to_string(topic + 1)};
        for (const auto& question : course.Trainer[topic]) {
            ReportQuestion(question, row, topic, learning, report);
            // The pointers refer into the course passed in, which stays alive for the whole call.
            for (const CourseItem& variant : question) items.push_back(&variant);
        }
        report.Rows.push_back(row);
    }
    GuessRow test{"test"};
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) {
            // Test tasks add to the items only. Their row keeps 0 questions, and their answer sets
            // are not compared between test variants.
            AddItem(task, RootValuesOf(task), test, testPart, learning);
            items.push_back(&task);
        }
    report.Rows.push_back(test);
    // Must come after the test row is pushed, as it writes to that row, and before the totals,
    // which add up what it wrote.
    AddLearnedChances(learning, testPart, report);
    GuessRow all{"all"};
    // The total is pushed only after this loop, so it does not count itself. Adding sums and not
    // percentages gives each item the same weight, whatever the size of its topic.
    for (const GuessRow& row : report.Rows) {
        all.Items += row.Items;
        for (size_t guess = 0; guess < GuessCount; ++guess) all.Sums[guess] += row.Sums[guess];
        all.Learned += row.Learned;
        all.Feature += row.Feature;
        all.Questions += row.Questions;
        for (size_t k = 0; k < all.SameNumberHits.size(); ++k) all.SameNumberHits[k] += row.SameNumberHits[k];
    }
    report.Rows.push_back(all);
    WarnAboutRepeatedEquations(items, report);
    return report;
}

std::string FormatGuessReport(const GuessReport& report) {
    std::string text = "How often a guess finds the right choice without solving (a blind pick: 25 %):\n";
    char line[200];
    std::snprintf(line, sizeof line, "%-10s%6s", "", "items");
    text += line;
    for (const char* name : GuessNames) {
        // Nine characters, the same as the eight digits and percent sign of the figures below; the
        // three fixed heads are nine wide too.
        std::snprintf(line, sizeof line, "%9s", name);
        text += line;
    }
    text += "  learned  feature  same no\n";
    for (const GuessRow& row : report.Rows) {
        std::snprintf(line, sizeof line, "%-10s%6d", row.Name.c_str(), row.Items);
        text += line;
        for (size_t guess = 0; guess < GuessCount; ++guess) {
            std::snprintf(line, sizeof line, "%8d%%", row.Percent(static_cast<Guess>(guess)));
            text += line;
        }
        std::snprintf(line, sizeof line, "%8d%%%8d%%", row.LearnedPercent(), row.FeaturePercent());
        text += line;
        const std::optional<int> sameNumber = row.SameNumberPercent();
        // Both branches fill the same nine columns and end the line, so a row without questions
        // shows "-" in place.
        if (sameNumber) std::snprintf(line, sizeof line, "%8d%%\n", *sameNumber);
        else std::snprintf(line, sizeof line, "%9s\n", "-");
        text += line;
    }
    text += "like: the choice most like the other three; series, roots: the one that shares most series, most\n"
            "root values with the other three; longest, shortest: by the length of the text.\n"
            "learned: a pupil who learns the look of the right choice from the rest of the course (each topic\n"
            "from the other topics and the test, the test from the trainer); feature: the same pupil with one\n"
            "feature alone, the best one (" +
            report.BestFeature +
            "); same no: a pupil who gives the same number in each variant of a\n"
            "question, the share of questions where that finds the right choice within four tries (best number).\n";
    for (const std::string& warning : report.Warnings) text += "warning: " + warning + "\n";
    return text;
}

namespace {

// One line for a figure above its target.
std::string MissedLine(const std::string& who, int percent, const std::string& part, int target) {
    return who + " finds the right choice in " + std::to_string(percent) + " % of " + part + " (at most " +
           std::to_string(target) + " %)";
}

// The last row is recognised by its address, so row must be a reference into report.Rows; a copy
// would never be taken for the total.
std::string PartName(const GuessReport& report, const GuessRow& row) {
    return &row == &report.Rows.back() ? "all items" : row.Name == "test" ? "the test" : row.Name;
}

}  // namespace

std::vector<std::string> MissedTargets(const GuessReport& report) {
    std::vector<std::string> missed;
    for (const GuessRow& row : report.Rows) {
        // Relies on ReportGuesses pushing the total last. The report must have at least one row,
        // or back() is undefined.
        const bool overall = &row == &report.Rows.back();
        const int target = overall ? OverallTargetPercent : PartTargetPercent;
        for (size_t guess = 0; guess < GuessCount; ++guess) {
            const int percent = row.Percent(static_cast<Guess>(guess));
            // The rounded percentage is compared, and a figure equal to its target passes: with a
            // target of 30, 30.4 would round to 30 and not be listed.
            if (percent > target)
                missed.push_back(MissedLine(GuessNames[guess], percent, PartName(report, row), target));
        }
        if (row.LearnedPercent() > target)
            missed.push_back(MissedLine("the learned pupil", row.LearnedPercent(), PartName(report, row), target));
        const std::optional<int> sameNumber = row.SameNumberPercent();
        // The same-number target holds for each topic by itself. The total is left out, and the
        // test row has no figure to judge.
        if (!overall && sameNumber && *sameNumber > SameNumberTargetPercent)
            missed.push_back("the same number in each variant finds the right choice within four tries in " +
                             std::to_string(*sameNumber) + " % of the questions of " + row.Name + " (at most " +
                             std::to_string(SameNumberTargetPercent) + " %)");
    }
    const GuessRow& all = report.Rows.back();
    // The single feature is judged only over all items, matching how AddLearnedChances chose it.
    if (all.FeaturePercent() > FeatureTargetPercent)
        missed.push_back(MissedLine("the feature \"" + report.BestFeature + "\" alone", all.FeaturePercent(),
                                    "all items", FeatureTargetPercent));
    // Warnings add one line together, however many there are, so the result is empty only when
    // every figure is within its target and there are no warnings.
    if (!report.Warnings.empty())
        missed.push_back(std::to_string(report.Warnings.size()) + " warning(s) (none allowed)");
    return missed;
}
