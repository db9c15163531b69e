// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "support/tempdatafolder.h"

namespace {

// Plays a control test of five tasks from choosing a variant to the mark. ChooseTestVariant writes
// the variant to a file, BeginTestRun reads it and resets the shared TestRun, and each AnswerTask
// compares one answer with the task's key file and moves TestRun on, so the calls must come in
// this order. The fixture lays out key files for five variants, with keys computed from the task
// number so that the tests can work out the right answers.
class ControlTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        for (int variant = 1; variant <= 5; ++variant)
            for (int task = 1; task <= 5; ++task)
                Put(Folder(variant) + std::to_string(task) + ".txt", std::to_string(task % 4 + 1) + "\r\n");
    }

    static std::string Folder(int variant) { return "data/kontr/" + std::to_string(variant) + "/"; }
    // Must stay the same formula as in SetUp. Tasks 1 to 5 have the keys 2, 3, 4, 1 and 2;
    // neighbours differ, so an answer checked against the next task's file would show up as wrong.
    static std::string RightAnswer(int task) { return std::to_string(task % 4 + 1); }
};

TEST_F(ControlTest, ChooseTestVariantWritesOneDigit) {
    ChooseTestVariant(2);
    EXPECT_EQ(Get("data/kontr/n.OviKontr"), "2");
    ChooseTestVariant(4);
    EXPECT_EQ(Get("data/kontr/n.OviKontr"), "4");

    // The folder is not created on demand: without it the write fails.
    std::filesystem::remove_all("data/kontr");
    EXPECT_IO_ERROR(ChooseTestVariant(1), 3, "Invalid filename");
}

TEST_F(ControlTest, WholeRunsEndWithCountAndMark) {
    const struct { int rightTasks; std::string message; } cases[] = {
        {0, "Количество решённых заданий- 0 из 5 возможных\rВаша оценка-1"},
        {1, "Количество решённых заданий- 1 из 5 возможных\rВаша оценка-1"},
        {3, "Количество решённых заданий- 3 из 5 возможных\rВаша оценка-3"},
        {5, "Количество решённых заданий- 5 из 5 возможных\rВаша оценка-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rightTasks);
        ChooseTestVariant(3);
        EXPECT_EQ(BeginTestRun(), "data\\kontr\\3\\1.bmp");
        for (int task = 1; task <= 5; ++task) {
            // The first rightTasks answers are right and the rest wrong. A wrong answer also moves
            // to the next task, so five answers end the run whatever they are.
            const AnswerResult result = AnswerTask(task <= c.rightTasks ? RightAnswer(task) : "?");
            EXPECT_EQ(result.Finished, task == 5);
            if (task < 5) {
                EXPECT_EQ(result.PicturePath, "data\\kontr\\3\\" + std::to_string(task + 1) + ".bmp");
            } else {
                EXPECT_EQ(result.Message, c.message);
            }
        }
        // The last answer leaves TaskNo at 5 instead of moving it to 6.
        EXPECT_EQ(TestRun.TaskNo, 5);
        EXPECT_EQ(TestRun.SolvedCount, c.rightTasks);
    }
}

TEST_F(ControlTest, MarkAndResultText) {
    // Indexed by the number of solved tasks: none and one both give mark 1, and from there the
    // mark equals the count.
    const int marks[] = {1, 1, 2, 3, 4, 5};
    for (int solved = 0; solved <= 5; ++solved) EXPECT_EQ(TestMark(solved), marks[solved]);
    // The text is spelled out as UTF-8 bytes, so this check does not depend on how the compiler
    // reads the source's encoding. The two sentences are parted by a lone CR.
    EXPECT_EQ(TestResultMessage(3),
              "\xD0\x9A\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x87\xD0\xB5\xD1\x81\xD1\x82\xD0\xB2\xD0\xBE "
              "\xD1\x80\xD0\xB5\xD1\x88\xD1\x91\xD0\xBD\xD0\xBD\xD1\x8B\xD1\x85 "
              "\xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB9- 3 "
              "\xD0\xB8\xD0\xB7 5 \xD0\xB2\xD0\xBE\xD0\xB7\xD0\xBC\xD0\xBE\xD0\xB6\xD0\xBD\xD1\x8B\xD1\x85"
              "\r"
              "\xD0\x92\xD0\xB0\xD1\x88\xD0\xB0 \xD0\xBE\xD1\x86\xD0\xB5\xD0\xBD\xD0\xBA\xD0\xB0-3");
}

TEST_F(ControlTest, AnswersAreTheDecimalTextOfTheFirstInteger) {
    // The key is read as an integer and turned back into decimal text, then compared with the
    // answer as it stands. A file with "03" thus matches "3" but not "03", "$A" is hexadecimal and
    // matches "10", and an empty file counts as 0.
    const struct { std::string file, answer; bool right; } cases[] = {
        {"3", "3", true},       {"03", "3", true},   {"+3\r\n", "3", true}, {"  4\r\n", "4", true},
        {"3", " 3", false},     {"3", "3 ", false},  {"3", "03", false},    {"3", "+3", false},
        {"5", "5", true},       {"", "0", true},     {"  ", "?", false},    {"$A", "10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file) + " vs " + testing::PrintToString(c.answer));
        Put(Folder(1) + "1.txt", c.file);
        ChooseTestVariant(1);
        // Sets SolvedCount back to 0, so the count below speaks for this case alone.
        BeginTestRun();
        AnswerTask(c.answer);
        EXPECT_EQ(TestRun.SolvedCount, c.right ? 1 : 0);
    }
}

TEST_F(ControlTest, EveryRunBeginsAtTaskOne) {
    ChooseTestVariant(2);
    BeginTestRun();
    AnswerTask(RightAnswer(1));
    AnswerTask(RightAnswer(2));
    ChooseTestVariant(4);
    EXPECT_EQ(TestRun.TestVariant, 2) << "the variant is read when the run begins";
    EXPECT_EQ(BeginTestRun(), "data\\kontr\\4\\1.bmp");
    EXPECT_EQ(TestRun.TaskNo, 1);
    EXPECT_EQ(TestRun.SolvedCount, 0);
    EXPECT_EQ(TestRun.TestVariant, 4);
}

TEST_F(ControlTest, FailuresStopAtTheFailingStep) {
    ChooseTestVariant(2);
    BeginTestRun();
    AnswerTask(RightAnswer(1));

    std::filesystem::remove("data/kontr/n.OviKontr");
    // Before this call TaskNo is 2 and SolvedCount is 1. Both are reset before the variant file is
    // read, so the failure leaves a run at task 1 that still has the old variant.
    EXPECT_IO_ERROR(BeginTestRun(), 2, "File not found");
    EXPECT_EQ(TestRun.TaskNo, 1);
    EXPECT_EQ(TestRun.SolvedCount, 0);
    EXPECT_EQ(TestRun.TestVariant, 2);

    AnswerTask(RightAnswer(1));
    std::filesystem::remove(Folder(2) + "2.txt");
    // A failed answer neither moves the task nor counts, so the same task can be answered again
    // once its file is readable, as the end of this test does.
    EXPECT_IO_ERROR(AnswerTask(RightAnswer(2)), 2, "File not found");
    Put(Folder(2) + "2.txt", "two");
    EXPECT_IO_ERROR(AnswerTask(RightAnswer(2)), 106, "Invalid numeric input");
    EXPECT_EQ(TestRun.TaskNo, 2);
    EXPECT_EQ(TestRun.SolvedCount, 1);

    Put(Folder(2) + "2.txt", RightAnswer(2));
    EXPECT_EQ(AnswerTask(RightAnswer(2)).PicturePath, "data\\kontr\\2\\3.bmp");
    EXPECT_EQ(TestRun.SolvedCount, 2);
}

TEST_F(ControlTest, AnyIntegerInTheVariantFileNamesAFolder) {
    // The number is not held to the variants that exist: the path is built although the fixture
    // made no folder 12 or 0. An empty file reads as 0.
    Put("data/kontr/n.OviKontr", "  12\r\n");
    EXPECT_EQ(BeginTestRun(), "data\\kontr\\12\\1.bmp");
    Put("data/kontr/n.OviKontr", "");
    EXPECT_EQ(BeginTestRun(), "data\\kontr\\0\\1.bmp");
}

} // namespace
