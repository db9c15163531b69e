// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/guessreport.h"

#include "coursefixture.h"
#include "support/systemtext.h"

#include <QProcess>

#include <numbers>
#include <optional>
#include <tuple>

namespace {

constexpr double pi = std::numbers::pi;


// A guess that finds several choices equally good picks among them at random, so its chance is 1/k
// when the right choice is one of k tied and 0 when it is not. In the first case no two choices
// have a series in common, so the four tie at nothing shared and "series" gets 0.25. In the second
// the right choice shares three series with the others, two of them share two and one shares one,
// so it wins alone with 1.
TEST(GuessReport, ChanceOfEachGuessWithTiesSplit) {
    const struct {
        const char* name;
        CourseItem item;
        // How the interval decides "roots": for "0; pi" against "-pi; 0" and "-pi; pi", on [0, pi]
        // the value -pi does not count, the right choice shares two values, the others one, and
        // the chance is 1. On [-2pi, 2pi] each of the three shares two and it falls to 1/3.
        GuessFigures chances;  // like, series, roots, longest, shortest
    } cases[] = {
        {"distractors made as edits of the right choice surround it",
         ItemOf("2*sin(x) = 1",
              {"x = (-1)^n*pi/6 + pi*n", "x = (-1)^n*pi/3 + pi*n", "x = (-1)^n*pi/6 + 2*pi*n", "x = pi/6 + pi*n"}, 1),
         {1, 0.25, 0.5, 0, 0}},
        {"a series dropped, a period changed: the right one shares most series",
         ItemOf("sin(2x) - cos(x) = 0",
              {"x = pi/2 + pi*n; x = (-1)^n*pi/6 + pi*n", "x = pi/2 + pi*n",
               "x = pi/2 + pi*n/2; x = (-1)^n*pi/6 + pi*n", "x = (-1)^n*pi/6 + pi*n"},
              1),
         {1, 1, 0.5, 0, 0}},
        {"the right one ties for shortest with one other",
         ItemOf("cos(x) = 0", {"x = pi/2 + pi*n", "x = pi/2 + 2*pi*n", "x = pi/4 + pi*n", "x = pi/2 + pi*n/2"}, 1),
         {1, 0.25, 0.5, 0, 0.5}},
        {"+- is one token and one series, its roots taken with both signs",
         ItemOf("2*cos(x) = 1", {"x = +-pi/3 + 2*pi*n", "x = pi/3 + 2*pi*n", "x = +-pi/6 + 2*pi*n", "x = +-pi/3 + pi*n"},
              1),
         {1, 0.25, 0.5, 0.5, 0}},
        {"a task's roots count on its interval only",
         ItemOf("sin(x) = 0", {"0; pi", "-pi; 0", "-pi; pi", "pi/2"}, 1, formula::Interval{0, pi}),
         {0, 1.0 / 3, 1, 0, 0.5}},
        {"the same choices on [-2pi, 2pi]", ItemOf("sin(x) = 0", {"0; pi", "-pi; 0", "-pi; pi", "pi/2"}, 1),
         {0, 1.0 / 3, 1.0 / 3, 0, 0.5}},
        {"length counts characters, not the bytes of a Cyrillic letter",
         ItemOf("sin(x) = 2", {"нет корней", "x = pi/2 + pi*n", "x = 2*pi*n", "x = pi/2 + 2*pi*n"}, 1),
         {0, 0.25, 0, 0, 0}},
        {"a series that is no number names no root value, like none",
         ItemOf("sin(x) = 2", {"x = (-1)^n*arcsin(2) + pi*n", "none", "x = 2*pi*n", "x = pi/2 + 2*pi*n"}, 2),
         {0, 0.25, 0.25, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Cyrillic answer has 10 characters but 19 bytes. Counted in bytes it would be the
        // longest text of its item, yet "longest" expects 0. In the last case nothing is shared,
        // as arcsin(2) has no value and "none" has none either, so "roots" is a tie of four.
        const GuessFigures chances = GuessChances(c.item);
        // A tolerance is used because shares such as 1/3 have no exact double. The index printed
        // on failure tells which guess is off.
        for (size_t guess = 0; guess < GuessCount; ++guess) EXPECT_NEAR(chances[guess], c.chances[guess], 1e-12) << guess;
    }
}

// One trainer question whose variants 1 and 3 offer the same answers again,
// and a test task that repeats the equation of variant 3.
Course SmallCourse() {
    // Holds one topic, one question and one test task, far fewer than a course read from files
    // needs, so the report has to take its counts from the data.
    Course course;
    course.Trainer.resize(1);
    const std::string where = "topic 1, question 1, variant ";
    course.Trainer[0].push_back({
        ItemOf("sin(x) = 1/2",
             {"x = (-1)^n*pi/6 + pi*n", "x = pi/6 + 2*pi*n", "x = (-1)^n*arcsin(2) + pi*n", "none"}, 1, {},
             where + "1", "topic1.txt:3"),
        ItemOf("cos(x) = 0", {"x = pi/2 + pi*n", "x = pi/2 + 2*pi*n", "x = pi*n", "x = +-pi/3 + 2*pi*n"}, 1, {},
             where + "2", "topic1.txt:9"),
        ItemOf("2*sin(x) = 1",  // the right set of variant 1, and "none" again
             {"none", "x = pi/3 + 2*pi*n", "x = (-1)^n*pi/6 + pi*n", "x = +-pi/3 + 2*pi*n"}, 3, {}, where + "3",
             "topic1.txt:15"),
        ItemOf("cos(x) = 1",  // only x = pi*n again from variant 2
             {"x = 2*pi*n", "x = pi*n", "x = pi + 2*pi*n", "x = 4*pi*n"}, 1, {}, where + "4", "topic1.txt:21"),
    });
    // The spaces differ from those in variant 3, so the repeat is found only if spacing is
    // ignored. Variant 1, sin(x) = 1/2, has the same roots but is another equation and is not
    // counted with them.
    course.Test = {{ItemOf("2*sin (x)=1", {"x = (-1)^n*pi/6 + pi*n", "x = pi/6 + pi*n", "none", "x = pi/3 + pi*n"}, 1, {},
                         "test variant 1, task 1", "test.txt:2")}};
    return course;
}

TEST(GuessReport, RowsPerTopicTheTestAndAllWithWarnings) {
    const GuessReport report = ReportGuesses(SmallCourse());
    ASSERT_EQ(report.Rows.size(), 3u);
    EXPECT_EQ(report.Rows[0].Name, "topic 1");
    EXPECT_EQ(report.Rows[0].Items, 4);
    EXPECT_EQ(report.Rows[1].Name, "test");
    EXPECT_EQ(report.Rows[1].Items, 1);
    EXPECT_EQ(report.Rows[2].Name, "all");
    EXPECT_EQ(report.Rows[2].Items, 5);
    // The rows hold sums over items, not percentages, so the last row is the plain sum of the
    // others. Adding percentages would give one test task as much weight as the four items of the
    // topic.
    for (size_t guess = 0; guess < GuessCount; ++guess)
        EXPECT_DOUBLE_EQ(report.Rows[2].Sums[guess], report.Rows[0].Sums[guess] + report.Rows[1].Sums[guess]);
    EXPECT_DOUBLE_EQ(report.Rows[2].Learned, report.Rows[0].Learned + report.Rows[1].Learned);
    EXPECT_DOUBLE_EQ(report.Rows[2].Feature, report.Rows[0].Feature + report.Rows[1].Feature);
    EXPECT_FALSE(report.BestFeature.empty());

    // Right in variants 1, 2 and 4 at 1, in variant 3 at 3: answering 1 (or 3)
    // every time finds it; the test has no variants to step through.
    EXPECT_EQ(report.Rows[0].SameNumberHits, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(report.Rows[0].SameNumberPercent(), 100);
    // Without questions there is nothing to divide by, so the result is empty rather than 0, which
    // would read as a pupil who never succeeds.
    EXPECT_EQ(report.Rows[1].SameNumberPercent(), std::nullopt);
    EXPECT_EQ(report.Rows[2].SameNumberPercent(), 100);

    // Variant 1's two sets without a root value are one answer to a pupil:
    // variants 1 and 3 share two, variants 2 and 4 only one.
    EXPECT_EQ(report.Warnings,
              (std::vector<std::string>{
                  "topic 1, question 1, variant 1 and variant 3 (topic1.txt:3, topic1.txt:15) share 2 answer sets: "
                  "after a wrong answer the same answers come again",
                  "the equation 2*sin(x) = 1 occurs 2 times: topic 1, question 1, variant 3 (topic1.txt:15); "
                  "test variant 1, task 1 (test.txt:2)",
              }));
}

// Rows of 1000 items (and 10 questions but in the test) with the given percents
// for the rules, then the learned pupil, the best feature and the same-number pupil.
using Percents = std::array<double, GuessCount + 3>;

// Builds a report straight from percentages, so the printing and the targets can be tested without
// a course whose guesses come out at just those figures.
GuessReport ReportOf(std::vector<std::pair<std::string, Percents>> percents, std::vector<std::string> warnings = {}) {
    GuessReport report;
    for (const auto& [name, figures] : percents) {
        GuessRow row{name, 1000};
        // With 1000 items a percentage times ten is the sum that gives it back: 12.5 becomes 125
        // of 1000. The next two lines do the same for the figures that follow the guesses.
        for (size_t guess = 0; guess < GuessCount; ++guess) row.Sums[guess] = figures[guess] * 10;
        row.Learned = figures[GuessCount] * 10;
        row.Feature = figures[GuessCount + 1] * 10;
        // The row named "test" keeps no questions, so its same-number figure stays empty and
        // prints as "-".
        if (name != "test") {
            row.Questions = 10;
            // With ten questions, 70 percent is 7 hits. They are put on answer number 1, and as
            // the other numbers have none, that is the best number.
            row.SameNumberHits = {static_cast<int>(figures[GuessCount + 2] / 10), 0, 0, 0};
        }
        report.Rows.push_back(row);
    }
    report.Warnings = std::move(warnings);
    report.BestFeature = "position";
    return report;
}

TEST(GuessReport, PrintsTheTableALegendAndTheWarnings) {
    GuessReport report =
        ReportOf({{"topic 7", {100, 25, 50, 0, 12.5, 40.4, 30, 70}}, {"test", {33.3, 0, 0, 66.7, 0, 20, 10, 0}}},
                 {"the equation sin(x) = 0 occurs 2 times: here; there"});
    // Built by hand because its counts are not the round ones of ReportOf. 4.33 of 433 items is 1
    // %, and the best of the hits 1, 2, 3, 2 in 4 questions is 3, which prints as 75 %.
    report.Rows.push_back({"all", 433, {433, 0, 0, 0, 4.33}, 433, 0, 4, {1, 2, 3, 2}});
    // The comparison covers the text as a whole, so column widths, rounding (66.7 to 67, 40.4 to
    // 40) and the name of the best feature inside the legend are held too.
    EXPECT_EQ(FormatGuessReport(report),
              "How often a guess finds the right choice without solving (a blind pick: 25 %):\n"
              "           items     like   series    roots  longest shortest  learned  feature  same no\n"
              "topic 7     1000     100%      25%      50%       0%      12%      40%      30%      70%\n"  // a half rounds to even
              "test        1000      33%       0%       0%      67%       0%      20%      10%        -\n"
              "all          433     100%       0%       0%       0%       1%     100%       0%      75%\n"
              "like: the choice most like the other three; series, roots: the one that shares most series, most\n"
              "root values with the other three; longest, shortest: by the length of the text.\n"
              "learned: a pupil who learns the look of the right choice from the rest of the course (each topic\n"
              "from the other topics and the test, the test from the trainer); feature: the same pupil with one\n"
              "feature alone, the best one (position); same no: a pupil who gives the same number in each variant of a\n"
              "question, the share of questions where that finds the right choice within four tries (best number).\n"
              "warning: the equation sin(x) = 0 occurs 2 times: here; there\n");
}

TEST(GuessReport, TargetsAreAtMost35PercentOverallAnd45InEachPart) {
    // Limits apply to the rounded percentage: 45.4 counts as 45 and passes, 35.6 counts as 36 and
    // misses. Some figures have no limit in some rows: the best feature at 90 in a topic and the
    // same number at 90 in the row "all" bring no message. Misses come row by row, the guesses
    // first, then the learned pupil, then the same number, with the warnings last.
    const struct {
        GuessReport report;
        std::vector<std::string> missed;
    } cases[] = {
        {ReportOf({{"topic 1", {45, 45, 45, 45, 45, 45, 90, 85}},
                   {"test", {45.4, 0, 0, 0, 0, 45.4, 90, 0}},
                   {"all", {35, 35, 35, 35, 35, 35, 30, 90}}}),
         {}},
        {ReportOf({{"topic 1", {20, 46, 0, 0, 0, 46, 0, 90}},
                   {"test", {0, 0, 0, 0, 84, 50, 0, 0}},
                   {"all", {35.6, 20, 20, 20, 20, 36, 0, 90}}},
                  {"one", "two"}),
         {"series finds the right choice in 46 % of topic 1 (at most 45 %)",
          "the learned pupil finds the right choice in 46 % of topic 1 (at most 45 %)",
          "the same number in each variant finds the right choice within four tries in 90 % of the questions of "
          "topic 1 (at most 85 %)",
          "shortest finds the right choice in 84 % of the test (at most 45 %)",
          "the learned pupil finds the right choice in 50 % of the test (at most 45 %)",
          "like finds the right choice in 36 % of all items (at most 35 %)",
          "the learned pupil finds the right choice in 36 % of all items (at most 35 %)",
          "2 warning(s) (none allowed)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MissedTargets(c.report), c.missed);
}

TEST(GuessReport, TargetsHoldTheBestFeatureAloneTo30PercentOfAllItems) {
    // The topic's 90 shows that the feature is not limited per topic, and 30 in the row "all"
    // shows that the limit itself still passes.
    EXPECT_EQ(MissedTargets(ReportOf({{"topic 1", {0, 0, 0, 0, 0, 0, 90, 0}}, {"all", {0, 0, 0, 0, 0, 0, 30, 0}}})),
              std::vector<std::string>{});
    EXPECT_EQ(MissedTargets(ReportOf({{"topic 1", {0, 0, 0, 0, 0, 0, 0, 0}}, {"all", {0, 0, 0, 0, 0, 0, 31, 0}}})),
              std::vector<std::string>{"the feature \"position\" alone finds the right choice in 31 % of all items (at most 30 %)"});
}

#ifdef VELMORA_COURSE_RENDER
// The tool prints the report on any course (the build renders the demo course
// with its warnings); --targets makes a missed target fail it, and then
// nothing is written.
using RenderTool = CourseSourceFolder;

TEST_F(RenderTool, ReportsAndHoldsToTheTargetsWhenAsked) {
    // Lies inside the fixture's folder and is not created here, so if it exists at the end, the
    // tool has written it.
    const std::filesystem::path output = Folder() / "out";
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_COURSE_RENDER),
               {QStringLiteral("--targets"), QString::fromStdString(Folder().string()),
                QString::fromStdString(output.string())});
    // Without an argument QProcess stops waiting after 30 seconds; -1 waits without limit.
    ASSERT_TRUE(tool.waitForFinished(-1));  // the check takes minutes in a sanitized build
    const std::string report = OutputText(tool.readAllStandardOutput());
    const std::string errors = OutputText(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 1);
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the title.
    EXPECT_EQ(report.rfind("How often a guess finds the right choice", 0), 0u) << report;
    // The fixture's course has 102 questions of four variants and 25 test tasks: 408 + 25 = 433
    // items. They share one equation, so the warning below counts 433 as well.
    EXPECT_NE(report.find("\nall          433"), std::string::npos) << report;
    EXPECT_NE(report.find("\nwarning: the equation sin(x) = 0 occurs 433 times"), std::string::npos);
    EXPECT_NE(errors.find(" warning(s) (none allowed)\n"), std::string::npos) << errors;
    // 408 trainer items with three wrong choices each make 1224, none of them explained in the
    // fixture. The line break in front ties the count to the start of a line, so a longer number
    // ending in 1224 would not match.
    EXPECT_NE(errors.find("\n1224 wrong choice(s) of the trainer without an explanation\nvelmora-course-render: the course misses "),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(" of its targets; nothing written\n"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(output));

    // The same process object can start again because the first run has finished. Exit code 2 sets
    // a wrong call apart from the 1 of a missed target.
    tool.start(QStringLiteral(VELMORA_COURSE_RENDER), {QStringLiteral("--strict"), QStringLiteral("source")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 2) << "an unknown option is a usage error";
}

// A choice out of the course's form is a line of the report, and a missed
// target with --targets; so are a wrong choice of the trainer left unexplained
// and an explanation that does not say its mistake.
TEST_F(RenderTool, FormLinesAndUncheckedExplanationsFailTheTargets) {
    // 2*pi*n and pi + 2*pi*n together are pi*n, so the answer stays correct and the run without
    // --targets still ends with 0. Only its form is at fault: two series where one would do.
    Edit("topic1.txt", {"question 3", "variant 2", "1) "}, "x = pi*n", "x = 2*pi*n; x = pi + 2*pi*n");
    // Respells a wrong choice without changing its values, since 3*pi/2 is pi/2 + pi.
    Edit("topic1.txt", {"question 1", "variant 1", "3) "}, "x = pi/2 + pi*n", "x = 3*pi/2 + pi*n");
    // Two explanations, of which one states its mistake: cos(x) = 0 has the roots pi/2 + pi*n,
    // which is choice 3. Hence 2 explained, 1 checked, 1 without a mistake, and 1224 - 2 = 1222
    // wrong choices left unexplained.
    Edit("topic1.txt", {"question 2", "variant 1"}, "right: 1", "explain 2: text\nexplain 3: text\nmistake 3: solves cos(x) = 0\nright: 1");
    // Looked up after the edits, since the one in question 2 adds three lines above question 3.
    const std::string line = std::to_string(LineOf("topic1.txt", {"question 3", "variant 2", "equation:"}));
    // Runs the tool on the edited course and returns the exit code, the standard output and the
    // error output, in that order. Each run has its own process, so no output carries over.
    const auto run = [&](const QStringList& options) {
        QProcess tool;
        tool.start(QStringLiteral(VELMORA_COURSE_RENDER),
                   options + QStringList{QStringLiteral("--check"), QString::fromStdString(Folder().string())});
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which a
        // lambda returning a tuple does not allow.
        EXPECT_TRUE(tool.waitForFinished(-1));
        return std::tuple{tool.exitCode(), OutputText(tool.readAllStandardOutput()),
                          OutputText(tool.readAllStandardError())};
    };
    // Without --targets the form line is still reported, but the exit code stays 0.
    const auto [status, report, errors] = run({});
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(report.find("\nform: topic 1, question 3, variant 2 (topic1.txt:" + line +
                          "): the right choice 1: series 1 and 2 are one series\n"),
              std::string::npos)
        << report;
    // The same course now fails. The counts that miss a target are on the error output, element 2;
    // the tally of explanations belongs to the report, element 1.
    const auto held = run({QStringLiteral("--targets")});
    EXPECT_EQ(std::get<0>(held), 1);
    EXPECT_NE(std::get<2>(held).find("1 right choice(s) not in the course's form\n"), std::string::npos)
        << std::get<2>(held);
    EXPECT_NE(std::get<2>(held).find("1 wrong choice(s) set apart by their form\n"), std::string::npos)
        << std::get<2>(held);
    EXPECT_NE(std::get<1>(held).find("\nexplanations: 2 of 1224 wrong choices explained, 1 checked against the mistake they name\n"),
              std::string::npos)
        << std::get<1>(held);
    EXPECT_NE(std::get<2>(held).find("1 explanation(s) without the mistake they explain\n"), std::string::npos)
        << std::get<2>(held);
    EXPECT_NE(std::get<2>(held).find("1222 wrong choice(s) of the trainer without an explanation\n"), std::string::npos)
        << std::get<2>(held);
}

#endif

}  // namespace
