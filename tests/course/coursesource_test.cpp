// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/coursesource.h"

#include "coursefixture.h"

#include <algorithm>
#include <set>

namespace {

using CourseSource = CourseSourceFolder;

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
    for (const TTrainerTopic& topic : TrainerTopics)
        EXPECT_EQ(course.Trainer[topic.Number - 1].size(), static_cast<size_t>(topic.Length));
    ASSERT_EQ(course.Test.size(), 5u);
    for (const auto& variant : course.Test) EXPECT_EQ(variant.size(), 5u);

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
    Edit("test.txt", {"variant 2", "task 3"}, "equation: sin(x) = 0\n1) x = pi*n\n2) x = 2*pi*n   # a comment\n3) x = pi/2 + pi*n\n4) none",
         "equation: sin(x) = 0\ninterval: 0; 2*pi\n1) 0; pi; 2*pi\n2) 0; 2*pi\n3) pi\n4) 0; pi");
    const Course course = ReadCourse(Folder());
    const CourseItem& task = course.Test[1][2];
    ASSERT_TRUE(task.Question.AskedInterval.has_value());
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
    };
    for (const Defect& defect : defects) {
        SCOPED_TRACE(std::string(defect.file) + ": " + defect.to);
        Reset();
        std::vector<std::string> faultyLine = defect.at;
        if (defect.atItemHeader) faultyLine.pop_back();
        const int line = LineOf(defect.file, faultyLine);
        const std::vector<std::string> anchors(defect.at.begin(), defect.at.end() - 1);
        Edit(defect.file, anchors, defect.at.back(), defect.to);
        EXPECT_EQ(ReadError(Folder()), std::string(defect.file) + ":" + std::to_string(line) + ":" + defect.message);
    }
}

TEST_F(CourseSource, WantsEveryCount) {
    WriteTopic(7, 7);
    EXPECT_EQ(ReadError(Folder()), "topic7.txt:" + std::to_string(LineOf("topic7.txt", {"question 7", "variant 1"})) +
                                       ":1: topic 7 has 6 questions");
    Reset();
    WriteTopic(3, 11);
    EXPECT_EQ(ReadError(Folder()), "topic3.txt: topic 3 needs 12 questions of 4 variants each");
    Reset();
    Edit("topic2.txt", {"question 5"}, Item("  variant 4"), "");
    EXPECT_EQ(ReadError(Folder()), "topic2.txt:" + std::to_string(LineOf("topic2.txt", {"question 6", "variant 1"})) +
                                       ":1: question 5 needs 4 variants");
    Reset();
    Edit("test.txt", {"variant 5"}, Item("task 5"), "");
    EXPECT_EQ(ReadError(Folder()), "test.txt: the test needs 5 variants of 5 tasks each");
    Reset();
    std::filesystem::remove(Folder() / "hint.txt");
    EXPECT_EQ(ReadError(Folder()), "hint.txt: cannot be opened");
}

TEST_F(CourseSource, CheckNamesTheItemAndItsLine) {
    Edit("topic2.txt", {"question 3", "variant 2"}, "right: 1", "right: 2");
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

#ifdef VELMORA_COURSE_SOURCE
// The demo course itself: every item checks, and the right answers are spread
// over the four choices (no question keeps its answer in one place).
TEST(DemoCourse, PassesEveryCheckWithVariedAnswers) {
    const Course course = ReadCourse(VELMORA_COURSE_SOURCE);
    EXPECT_EQ(CheckCourse(course), std::vector<std::string>{});
    for (const auto& topic : course.Trainer)
        for (const auto& question : topic) {
            std::set<int> rights;
            for (const CourseItem& variant : question) rights.insert(variant.Question.Right);
            EXPECT_GT(rights.size(), 1u) << question[0].Where;
        }
    std::set<int> testRights;
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) testRights.insert(task.Question.Right);
    EXPECT_EQ(testRights.size(), 4u);
    EXPECT_FALSE(course.HintLines.empty());
}
#endif

}  // namespace
