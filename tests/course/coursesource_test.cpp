// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/coursesource.h"
#include "course/shuffle.h"
#include "exercise/explanations.h"

#include "coursefixture.h"

#include <algorithm>
#include <set>

namespace {

using CourseSource = CourseSourceFolder;

// Returns the text of the CourseError that reading the folder throws, so a test can compare the
// whole message, place included. When nothing is thrown it returns a fixed sentence rather than an
// empty string, so a failed comparison says what happened. Exceptions of other types pass through
// and fail the test on their own.
std::string ReadError(const std::filesystem::path& folder) {
    try {
        ReadCourse(folder);
    } catch (const CourseError& error) {
        return error.what();
    }
    return "read without error";
}

TEST_F(CourseSource, ReadsEveryTopicTheTestAndTheHint) {
    const Course course = ReadCourse(Folder());
    ASSERT_EQ(course.Trainer.size(), 9u);
    // The topic number counts from 1 and the vector from 0, hence the minus one. The ASSERT above
    // has to come first: with fewer than nine topics this index would run past the end.
    for (const TTrainerTopic& topic : TrainerTopics)
        EXPECT_EQ(course.Trainer[topic.Number - 1].size(), static_cast<size_t>(topic.Length));
    ASSERT_EQ(course.Test.size(), 5u);
    for (const auto& variant : course.Test) EXPECT_EQ(variant.size(), 5u);

    // Indexes count from 0 and the texts from 1, so [6][5][3] is topic 7, question 6, variant 4.
    // The location points at the item's equation line, not at its "variant 4" header.
    const CourseItem& item = course.Trainer[6][5][3];
    EXPECT_EQ(item.Where, "topic 7, question 6, variant 4");
    EXPECT_EQ(item.Location, "topic7.txt:" + std::to_string(LineOf("topic7.txt", {"question 6", "variant 4", "equation"})));
    EXPECT_EQ(item.Question.Right, 1);
    ASSERT_EQ(item.Question.Choices.size(), 4u);
    EXPECT_TRUE(item.Question.Choices[3].Parts.empty()) << "\"none\": no roots";
    EXPECT_EQ(course.Test[4][4].Where, "test variant 5, task 5");
    EXPECT_EQ(course.HintLines, (std::vector<std::string>{"Здравствуйте!", "«Тренажёр» — решайте уравнения."}));
    EXPECT_TRUE(CheckCourse(course).empty());
}

TEST_F(CourseSource, ReadsAnIntervalTask) {
    // The item's "right: 1" is left alone, so the new choice 1 has to be the right one: sin(x) = 0
    // from 0 to 2*pi has the roots 0, pi and 2*pi, with both ends of the interval counted. Choices
    // 2 to 4 each miss a root.
    Edit("test.txt", {"variant 2", "task 3"}, "equation: sin(x) = 0\n1) x = pi*n\n2) x = 2*pi*n   # a comment\n3) x = pi/2 + pi*n\n4) none",
         "equation: sin(x) = 0\ninterval: 0; 2*pi\n1) 0; pi; 2*pi\n2) 0; 2*pi\n3) pi\n4) 0; pi");
    const Course course = ReadCourse(Folder());
    const CourseItem& task = course.Test[1][2];
    ASSERT_TRUE(task.Question.AskedInterval.has_value());
    // The bound is kept in two forms: here as a number, and in IntervalText as it was written in
    // the source.
    EXPECT_DOUBLE_EQ(task.Question.AskedInterval->To, 2 * 3.14159265358979323846);
    EXPECT_EQ(task.IntervalText, "0; 2*pi");
    EXPECT_TRUE(CheckCourse(course).empty());
}

TEST_F(CourseSource, NamesTheFileLineAndColumnOfAFault) {
    struct Defect {
        const char* file;
        std::vector<std::string> at;  // the way to the text to change: anchors, then the text
        const char* to;
        const char* message;          // after "file:line:"
        bool atItemHeader;            // the fault is the item's, reported at its header line
    };
    // Each message opens with a column, counted from 1. "1) x = pi*" is 10 characters long, so the
    // missing operand is reported at column 11. In "mistake 3: drops series 0" the text up to and
    // including "drops " takes 17 characters, so "series" stands at 18. Several faults concern the
    // line as a whole and name column 1.
    const Defect defects[] = {
        {"topic1.txt", {"question 2", "variant 3", "1) x = pi*n"}, "1) x = pi*", "11: expected a number, a name or '(' but found end of formula", false},
        {"topic2.txt", {"question 4", "variant 1", "right: 1"}, "right: 7", "8: the right choice is a number from 1 to 4", false},
        {"topic3.txt", {"question 5", "variant 2", "4) none"}, "5) none", "1: choices are numbered 1 to 4", false},
        {"topic4.txt", {"question 1", "variant 1", "right: 1\n"}, "", "1: variant 1 has no \"right:\"", true},
        {"topic5.txt", {"question 3"}, "question 4", "1: question 4 where question 3 was expected", false},
        {"topic6.txt", {"question 2", "variant 2", "right: 1"}, "answer: 1", "1: unknown key \"answer\"", false},
        {"topic8.txt", {"topic 8"}, "topic 9", "1: topic 9 where topic 8 was expected", false},
        {"topic9.txt", {"question 1", "variant 1", "equation: sin(x) = 0"}, "equation: sin(x) = cos(y)", "11: the equation has more than one unknown: x, y", false},
        {"test.txt", {"variant 1", "task 2", "right: 1"}, "interval: 1; 0\nright: 1", "11: the interval's start must be below its end", false},
        {"topic1.txt", {"question 1", "variant 1", "3) x = pi/2 + pi*n"}, "3) x = pi/2 +- pi*a", "4: 'a' in a series is not an integer parameter (n, k, m, l)", false},
        {"topic2.txt", {"question 3", "variant 1", "right: 1"}, "explain 5: text\nright: 1", "1: the explained choice is a number from 1 to 4", false},
        {"topic2.txt", {"question 3", "variant 2", "right: 1"}, "explain 1: text\nright: 1", "1: choice 1 is the right one", false},
        {"topic2.txt", {"question 3", "variant 3", "right: 1"}, "explain 2, section 10: text\nright: 1", "1: the section is a number from 1 to 9", false},
        {"topic2.txt", {"question 3", "variant 4", "right: 1"}, "explain 2, part 3: text\nright: 1", "1: expected \"explain C, section S:\"", false},
        {"topic2.txt", {"question 4", "variant 1", "right: 1"}, "explain 2:  # a comment only\nright: 1", "1: the explanation has no text", false},
        {"test.txt", {"variant 1", "task 2", "right: 1"}, "explain 2: text\nright: 1", "1: the control test shows no explanations", true},
        {"topic2.txt", {"question 5", "variant 1", "right: 1"}, "mistake 5: drops series 1\nright: 1", "1: the choice of a mistake is a number from 1 to 4", false},
        {"topic2.txt", {"question 5", "variant 2", "right: 1"}, "mistake 3: drops series 1\nright: 1", "1: choice 3 has a mistake but no explanation", false},
        {"topic2.txt", {"question 5", "variant 3", "right: 1"}, "explain 3: text\nmistake 3: guesses\nright: 1", "12: a mistake \"solves\" equations, \"drops\" a series or a sign, \"adds\" series, changes the \"period\" or is \"undefined\"", false},
        {"topic2.txt", {"question 5", "variant 4", "right: 1"}, "explain 3: text\nmistake 3: solves cos(x) =\nright: 1", "27: expected a number, a name or '(' but found end of formula", false},
        {"topic2.txt", {"question 6", "variant 1", "right: 1"}, "explain 3: text\nmistake 3: drops series 0\nright: 1", "18: \"drops series K\" numbers the series of the right choice from 1", false},
    };
    for (const Defect& defect : defects) {
        SCOPED_TRACE(std::string(defect.file) + ": " + defect.to);
        // Reading stops at the first fault it throws, so a defect left over from an earlier row
        // could hide the one under test.
        Reset();
        std::vector<std::string> faultyLine = defect.at;
        // Without its last entry the path ends at the header: {"question 1", "variant 1", "right:
        // 1\n"} then leads to the "variant 1" line. A missing key has no line of its own to
        // report.
        if (defect.atItemHeader) faultyLine.pop_back();
        // A fault in a line put in before another is reported on that line.
        const std::string to = defect.to;
        // The last line of a multi-line replacement is the old line again, so the fault is on the
        // line before it. "interval: 1; 0\nright: 1" has one line break and gives 0, the first
        // line; "explain 3: text\nmistake 3: guesses\nright: 1" has two and gives 1, the second. A
        // text without a break gives -1, which max() below raises to 0.
        const int added = static_cast<int>(std::count(to.begin(), to.end(), '\n')) - 1;
        // Found before the Edit below, which can take away the very text being looked for. A
        // header stands above the inserted lines, so its number gets no shift.
        const int line = LineOf(defect.file, faultyLine) + std::max(added, 0) * (defect.atItemHeader ? 0 : 1);
        const std::vector<std::string> anchors(defect.at.begin(), defect.at.end() - 1);
        Edit(defect.file, anchors, defect.at.back(), defect.to);
        EXPECT_EQ(ReadError(Folder()), std::string(defect.file) + ":" + std::to_string(line) + ":" + defect.message);
    }
}

TEST_F(CourseSource, ReadsTheExplanationsOfWrongChoices) {
    // Exactly the greatest length that is still accepted; the faults further down go one character
    // over it.
    const std::string longest(MaxExplanationLength, 'z');
    // The second explanation has three spaces after its colon. The text read back equals the bare
    // string, so they are neither kept nor counted towards the limit. It also names no section,
    // which is read as 0.
    Edit("topic4.txt", {"question 2", "variant 3"}, "right: 1",
         "explain 2, section 4: Потеряны корни. x = π/2 + πn, n ∈ ℤ.\nexplain 3:   " + longest + "\nright: 1");
    const Course course = ReadCourse(Folder());
    const std::vector<CourseExplanation>& explanations = course.Trainer[3][1][2].Explanations;
    ASSERT_EQ(explanations.size(), 2u);
    EXPECT_EQ(explanations[0].Choice, 2);
    EXPECT_EQ(explanations[0].Section, 4);
    EXPECT_EQ(explanations[0].Text, "Потеряны корни. x = π/2 + πn, n ∈ ℤ.");
    EXPECT_EQ(explanations[1].Choice, 3);
    EXPECT_EQ(explanations[1].Section, 0);
    EXPECT_EQ(explanations[1].Text, longest);
    // The edit was made in variant 3, index 2. Its neighbour, variant 2, must not pick up the
    // explanations.
    EXPECT_TRUE(course.Trainer[3][1][1].Explanations.empty());

    // Characters are counted, not bytes; one too many, or a choice explained twice, fails.
    const struct { std::string explain; std::string message; } faults[] = {
        {"explain 2: " + [] {
             std::string text;
             // The "<=" makes one letter more than the limit, 301 of them. Each takes two bytes in
             // UTF-8, so a count of bytes would say 602 in the message.
             for (std::size_t i = 0; i <= MaxExplanationLength; ++i) text += "я";
             return text;
         }(),
         "1: the explanation has 301 characters; the dialog shows 300"},
        {"explain 2: a\nexplain 2: b", "1: choice 2 is explained twice"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.message);
        Reset();
        const int line = LineOf("topic4.txt", {"question 2", "variant 3", "right: 1"});
        Edit("topic4.txt", {"question 2", "variant 3"}, "right: 1", fault.explain + "\nright: 1");
        // Only the breaks inside the explanation count here, not the one added before "right: 1".
        // The overlong text has none and fails on its own line; the pair has one, and the second
        // "explain 2" is the line at fault.
        const int faultLine = line + static_cast<int>(std::count(fault.explain.begin(), fault.explain.end(), '\n'));
        EXPECT_EQ(ReadError(Folder()), "topic4.txt:" + std::to_string(faultLine) + ":" + fault.message);
    }
}

TEST_F(CourseSource, WantsEveryCount) {
    // A question too many is noticed as soon as its first variant begins, so the message can name
    // a line. The line is looked up after the file is written, as the seventh question has to be
    // there to be found.
    WriteTopic(7, 7);
    EXPECT_EQ(ReadError(Folder()), "topic7.txt:" + std::to_string(LineOf("topic7.txt", {"question 7", "variant 1"})) +
                                       ":1: topic 7 has 6 questions");
    Reset();
    // A question too few shows only when the file ends, so this message has the file's name but no
    // line or column.
    WriteTopic(3, 11);
    EXPECT_EQ(ReadError(Folder()), "topic3.txt: topic 3 needs 12 questions of 4 variants each");
    Reset();
    // The gap in question 5 comes to light when question 6 begins, and the error is placed there.
    // LineOf runs after the Edit because removing an item moves the following lines up.
    Edit("topic2.txt", {"question 5"}, Item("  variant 4"), "");
    EXPECT_EQ(ReadError(Folder()), "topic2.txt:" + std::to_string(LineOf("topic2.txt", {"question 6", "variant 1"})) +
                                       ":1: question 5 needs 4 variants");
    Reset();
    // The last task of the last variant has nothing after it that could reveal the gap, so again
    // no line is named.
    Edit("test.txt", {"variant 5"}, Item("task 5"), "");
    EXPECT_EQ(ReadError(Folder()), "test.txt: the test needs 5 variants of 5 tasks each");
    Reset();
    std::filesystem::remove(Folder() / "hint.txt");
    EXPECT_EQ(ReadError(Folder()), "hint.txt: cannot be opened");
}

TEST_F(CourseSource, CheckNamesTheItemAndItsLine) {
    // One wrong number gives two problems. Choice 1, pi*n, still names exactly the roots of sin(x)
    // = 0, and choice 2, 2*pi*n, now marked right, misses -pi and pi, of which the message names
    // the lower.
    Edit("topic2.txt", {"question 3", "variant 2"}, "right: 1", "right: 2");
    // Adding 2*pi only renumbers the series: pi*n + 2*pi runs through the same values as pi*n.
    // Choice 2 is thus right as well and also equal to choice 1, which makes two problems. They
    // follow those of the trainer, and the comparison below holds to that order.
    Edit("test.txt", {"variant 4", "task 1"}, "2) x = 2*pi*n", "2) x = pi*n + 2*pi");
    const std::vector<std::string> problems = CheckCourse(ReadCourse(Folder()));
    const std::string topicLine = std::to_string(LineOf("topic2.txt", {"question 3", "variant 2", "equation"}));
    const std::string testLine = std::to_string(LineOf("test.txt", {"variant 4", "task 1", "equation"}));
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "topic 2, question 3, variant 2 (topic2.txt:" + topicLine +
                                "): choice 1 is right as well: it names exactly the roots",
                            "topic 2, question 3, variant 2 (topic2.txt:" + topicLine +
                                "): choice 2 (the right one) misses the root -3.1416 (-π)",
                            "test variant 4, task 1 (test.txt:" + testLine +
                                "): choice 2 is right as well: it names exactly the roots",
                            "test variant 4, task 1 (test.txt:" + testLine +
                                "): choices 1 and 2 name the same values on [-6.2832 (-2π); 6.2832 (2π)]",
                        }));
}

// Each explanation's mistake is checked against its choice: the equations the
// pupil solved must have the choice's roots, the right choice changed as the
// mistake says must name the choice's values. On sin x = 0, with x = pi*n
// right, 2*pi*n, pi/2 + pi*n and none wrong.
TEST_F(CourseSource, EachMistakeIsCheckedAgainstTheChoiceItExplains) {
    // Some rows turn on one rule. Several equations after "solves" pool their roots: sin(x) = 0
    // with cos(x) = 1 gives pi*n, not choice 2, and a repeated equation changes nothing. Dropping
    // the one series there is leaves "none"; dropping a second that does not exist gives nothing.
    // A series after "of" respells the right choice: -pi*n has its values and passes, while pi*n/2
    // does not and fails, though period 2*pi would turn it into choice 2.
    const struct {
        int choice;
        const char* mistake;
        bool gives;
    } cases[] = {
        {2, "period 2*pi", true},
        {3, "period 2*pi", false},
        {2, "solves sin(x/2) = 0", true},
        {3, "solves cos(x) = 0", true},
        {3, "solves cos(x) = 1", false},
        {2, "solves sin(x) = 0; cos(x) = 1", false},
        {3, "solves cos(x) = 0; cos(x) = 0", true},
        {4, "drops series 1", true},
        {4, "drops series 2", false},
        {2, "drops series 1", false},
        {3, "adds x = pi/2 + pi*n", false},
        {4, "solves sin(x) = 2", true},
        {2, "period 2*pi of x = -pi*n", true},
        {2, "undefined", false},
        {2, "period 2*pi of x = pi*n/2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistake);
        Reset();
        const std::string choice = std::to_string(c.choice);
        Edit("topic3.txt", {"question 2", "variant 4"}, "right: 1",
             "explain " + choice + ": text\nmistake " + choice + ": " + c.mistake + "\nright: 1");
        const Course course = ReadCourse(Folder());
        // Three wrong choices in each of four variants, for eight topics of 12 questions and one
        // of 6: 3 * 102 * 4 = 1224. The tasks of the test are left out.
        EXPECT_EQ(TallyExplanations(course).WrongChoices, 3 * (8 * 12 + 6) * 4);
        EXPECT_EQ(TallyExplanations(course).Explained, 1);
        // An explanation counts as checked once it states a mistake, whether or not the mistake
        // gives the choice; the rows that fail expect 1 here too.
        EXPECT_EQ(TallyExplanations(course).Checked, 1);
        const std::string line = std::to_string(LineOf("topic3.txt", {"question 2", "variant 4", "equation"}));
        const std::vector<std::string> expected =
            c.gives ? std::vector<std::string>{}
                    : std::vector<std::string>{"topic 3, question 2, variant 4 (topic3.txt:" + line +
                                               "): the mistake of choice " + choice + " (" + c.mistake +
                                               ") does not give it: " +
                                               ToText(course.Trainer[2][1][3].Question.Choices[c.choice - 1])};
        EXPECT_EQ(CheckCourseItem(course.Trainer[2][1][3]), expected);
    }
}

// The right choice changed in its signs or its period, on sin x = sqrt(3)/2.
TEST_F(CourseSource, SignAndPeriodMistakesChangeTheRightChoice) {
    // Dropping (-1)^n from the right choice leaves pi/3 + pi*n, choice 2; it has no +- to drop.
    // The two rows with "of" name the same roots, but the period acts on the spelling: the pair
    // with pi/3 and 2*pi/3 already has period 2*pi and stays unchanged, so it does not become
    // choice 3.
    const struct {
        int choice;
        const char* mistake;
        bool gives;
    } cases[] = {
        {2, "drops (-1)^n", true},
        {2, "drops +-", false},
        {4, "drops (-1)^n", false},
        {3, "period 2*pi", true},
        {3, "period 2*pi of x = pi/3 + 2*pi*n; x = 2*pi/3 + 2*pi*n", false},
        {3, "period 2*pi of x = (-1)^n*pi/3 + pi*n", true},
        {4, "solves cos(x) = 1/2", true},
        {4, "undefined", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistake);
        Reset();
        const std::string choice = std::to_string(c.choice);
        // Cuts the item's text from its second character up to just before "right:". The length is
        // the position of "right:" less one because the cut starts at 1. The "right: 1" line thus
        // stays in place behind the new choices, which is why the replacement ends with a line
        // break.
        Edit("topic3.txt", {"question 2", "variant 4"}, Item("").substr(1, Item("").find("right:") - 1),
             "equation: sin(x) = sqrt(3)/2\n1) x = (-1)^n*pi/3 + pi*n\n2) x = pi/3 + pi*n\n"
             "3) x = (-1)^n*pi/3 + 2*pi*n\n4) x = +-pi/3 + 2*pi*n\nexplain " + choice + ": text\nmistake " + choice +
                 ": " + c.mistake + "\n");
        const std::vector<std::string> problems = CheckCourseItem(ReadCourse(Folder()).Trainer[2][1][3]);
        // The cases that must pass also need the rest of the item to be without problems, so the
        // four choices have to stay distinct and choice 1 right. The first problem is printed when
        // the two sides differ.
        EXPECT_EQ(problems.empty(), c.gives) << (problems.empty() ? "" : problems[0]);
    }
}

#ifdef VELMORA_COURSE_SOURCE
// The demo course itself: every item checks, and the right answers the pupil
// sees are spread over the four choices (no question keeps its answer in one place).
TEST(DemoCourse, PassesEveryCheckWithVariedAnswers) {
    const Course source = ReadCourse(VELMORA_COURSE_SOURCE);
    EXPECT_EQ(CheckCourse(source), std::vector<std::string>{});
    // The checks above run on the course as written, the spread of answers below on what
    // ShownCourse returns, since that is what the pupil gets.
    const Course course = ShownCourse(source);
    for (const auto& topic : course.Trainer)
        for (const auto& question : topic) {
            // A set keeps each number once, so a size of 1 would mean that the variants of this
            // question share one place for the right answer.
            std::set<int> rights;
            for (const CourseItem& variant : question) rights.insert(variant.Question.Right);
            EXPECT_GT(rights.size(), 1u) << question[0].Where;
        }
    std::set<int> testRights;
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) testRights.insert(task.Question.Right);
    // Taken over the whole test rather than per variant: each of the four numbers has to be right
    // in at least one task.
    EXPECT_EQ(testRights.size(), 4u);
    EXPECT_FALSE(course.HintLines.empty());
}
#endif

}  // namespace
