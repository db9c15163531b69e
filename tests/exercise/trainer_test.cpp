// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"
#include "exercise/trainer.h"
#include "support/tempdatafolder.h"

namespace {

// Walks the trainer's series of questions, each with four picture variants. StartSeries writes
// position, length and topic to three state files, OpenSeries loads topic and position into the
// shared TrainerSeries, and CheckAnswer compares an answer with the current key file and moves the
// position in memory. A right answer goes to variant 1 of the next question, a wrong one to the
// next variant of the same question. Some tests expect TrainerSeries to be empty when they begin,
// so no state may carry over from another test.
class Trainer : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories("data/tests");
    }

    // Gives every answer file of a topic the first line answer, so a series
    // can be walked with known right answers.
    static void PutAnswers(int topic, int questions, const std::string& answer) {
        // Topic 1 keeps its files directly in data/tests; the others have a folder named by their
        // number.
        const std::string folder = topic == 1 ? "data/tests/" : "data/tests/" + std::to_string(topic) + "/";
        // Goes one question further than asked, because the right answer to the last question
        // moves the position there.
        for (int q = 1; q <= questions + 1; ++q)
            for (int v = 1; v <= 4; ++v) Put(folder + std::to_string(q) + std::to_string(v) + ".txt", answer + "\r\n");
    }

    // Question and variant are held as text and joined as such into file names: "10" and "3" give
    // 103.
    static void ExpectPosition(const std::string& question, const std::string& variant) {
        EXPECT_EQ(TrainerSeries.QuestionNo, question);
        EXPECT_EQ(TrainerSeries.VariantNo, variant);
    }
};

TEST_F(Trainer, StartSeriesWritesTheThreeStateFilesByteForByte) {
    const struct { int topic; std::string length; } cases[] = {{7, "6"}, {1, "12"}, {4, "12"}, {9, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        StartSeries(c.topic);
        EXPECT_EQ(Get("data/tests/1.Ovipr"), "1 1");
        EXPECT_EQ(Get("data/tests/k.Ovipr"), c.length);
        EXPECT_EQ(Get("data/tests/n.Ovipr"), std::to_string(c.topic));
    }
    EXPECT_EQ(TrainerSeries.TopicNo, 0) << "starting touches no running state";
}

TEST_F(Trainer, TopicTableGivesLengthsFoldersAndExtensions) {
    for (const auto& topic : TrainerTopics) {
        EXPECT_EQ(topic.Length, topic.Number == 7 ? 6 : 12);
        EXPECT_EQ(TopicFolderPart(topic.Number), topic.Number == 1 ? "" : "\\" + std::to_string(topic.Number) + "\\");
        EXPECT_EQ(TopicPictureExt(topic.Number), topic.Number == 1 ? ".jpg" : ".bmp");
    }
    EXPECT_EQ(std::string(TrainerTopics[7].Title), "Уравнения вида aSinx+bCosx=c");
}

TEST_F(Trainer, StartSeriesStopsAtTheFirstFailingFile) {
    // StartSeries does not create the folder; it fails at its first file and leaves nothing
    // behind.
    std::filesystem::remove_all("data/tests");
    EXPECT_IO_ERROR(StartSeries(3), 3, "Invalid filename");
    EXPECT_FALSE(std::filesystem::exists("data/tests"));

    std::filesystem::create_directories("data/tests/k.Ovipr");  // a folder in the length file's place
    Put("data/tests/n.Ovipr", "5");
    EXPECT_THROW(StartSeries(3), IoError);
    // Shows the order of writing: position, length, topic. The position is already written and is
    // not undone, while the topic file keeps its old 5.
    EXPECT_EQ(Get("data/tests/1.Ovipr"), "1 1");
    EXPECT_EQ(Get("data/tests/n.Ovipr"), "5");
}

TEST_F(Trainer, OpenSeriesReadsTopicAndPosition) {
    // The folder part brings its own leading backslash, so the paths hold a doubled one, and these
    // texts must match it. The two position numbers may be parted by a line end as well as a
    // blank. An empty topic file reads as 0, and numbers outside the topic table, such as 0 and
    // 12, are treated like the topics that have a folder.
    const struct { std::string topic, position, path, folder, ext; } cases[] = {
        {"1", "1 1", "data\\tests\\11.jpg", "", ".jpg"},
        {"5", "1 1\r\n", "data\\tests\\\\5\\11.bmp", "\\5\\", ".bmp"},
        {"9\r\n", "  1\n1", "data\\tests\\\\9\\11.bmp", "\\9\\", ".bmp"},
        {"1", "10 3", "data\\tests\\103.jpg", "", ".jpg"},
        {"", "1 1", "data\\tests\\\\0\\11.bmp", "\\0\\", ".bmp"},
        {"12", "1 1", "data\\tests\\\\12\\11.bmp", "\\12\\", ".bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Put("data/tests/n.Ovipr", c.topic);
        Put("data/tests/1.Ovipr", c.position);
        EXPECT_EQ(OpenSeries(), c.path);
        EXPECT_EQ(TrainerSeries.TopicFolder, c.folder);
        EXPECT_EQ(TrainerSeries.PictureExt, c.ext);
    }
}

TEST_F(Trainer, OpenSeriesFailuresKeepWhatTheyDidNotReach) {
    Put("data/tests/n.Ovipr", "3");
    Put("data/tests/1.Ovipr", "2 4");
    OpenSeries();

    std::filesystem::remove("data/tests/n.Ovipr");
    // The topic file is read first, so nothing has changed yet when it is missing.
    EXPECT_IO_ERROR(OpenSeries(), 2, "File not found");
    EXPECT_EQ(TrainerSeries.TopicNo, 3);
    EXPECT_EQ(TrainerSeries.TopicFolder, "\\3\\");
    ExpectPosition("2", "4");

    Put("data/tests/n.Ovipr", "1");
    Put("data/tests/1.Ovipr", "1,1");
    // By now the topic and what depends on it have been replaced, but the position has not:
    // TrainerSeries is left with topic 1 and the question and variant of topic 3.
    EXPECT_IO_ERROR(OpenSeries(), 106, "Invalid numeric input");
    EXPECT_EQ(TrainerSeries.TopicNo, 1);
    EXPECT_EQ(TrainerSeries.TopicFolder, "");
    EXPECT_EQ(TrainerSeries.PictureExt, ".jpg");
    ExpectPosition("2", "4");
}

// The worked example: a series of topic 7 with supposed answer files.
TEST_F(Trainer, WorkedSeriesOfTopicSeven) {
    PutAnswers(7, 6, "1");
    // The variants of a question have different keys, so an answer checked against the wrong file
    // would show up in the steps below.
    Put("data/tests/7/11.txt", "2");
    Put("data/tests/7/12.txt", "1");
    Put("data/tests/7/21.txt", "3\r\n");
    Put("data/tests/7/22.txt", "2");
    Put("data/tests/7/23.txt", "3");
    Put("data/tests/7/24.txt", "4");
    Put("data/tests/7/61.txt", "2");

    StartSeries(7);
    EXPECT_EQ(OpenSeries(), "data\\tests\\\\7\\11.bmp");
    // Each row holds an answer and the position after it. The first "3" is checked against 11.txt,
    // which holds 2, and leads to variant 2; "1" matches 12.txt and leads to question 2, variant
    // 1. Four wrong answers there pass through variants 2, 3 and 4 and back to 1.
    const struct { std::string answer; bool correct; std::string question, variant, path; } steps[] = {
        {"3", false, "1", "2", "data\\tests\\\\7\\12.bmp"},
        {"1", true, "2", "1", "data\\tests\\\\7\\21.bmp"},
        {"4", false, "2", "2", "data\\tests\\\\7\\22.bmp"},
        {"4", false, "2", "3", "data\\tests\\\\7\\23.bmp"},
        {"1", false, "2", "4", "data\\tests\\\\7\\24.bmp"},
        {"2", false, "2", "1", "data\\tests\\\\7\\21.bmp"},
        {"3", true, "3", "1", "data\\tests\\\\7\\31.bmp"},
        {"1", true, "4", "1", "data\\tests\\\\7\\41.bmp"},
        {"1", true, "5", "1", "data\\tests\\\\7\\51.bmp"},
        {"1", true, "6", "1", "data\\tests\\\\7\\61.bmp"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        const CheckResult result = CheckAnswer(step.answer);
        EXPECT_EQ(result.Correct, step.correct);
        EXPECT_FALSE(result.Complete);
        EXPECT_EQ(result.PicturePath, step.path);
        ExpectPosition(step.question, step.variant);
    }
    // The key in 61.txt is 2. The position moves to question 7, one past the length of 6, and that
    // marks the series as complete.
    const CheckResult last = CheckAnswer("2");
    EXPECT_TRUE(last.Correct);
    EXPECT_TRUE(last.Complete);
    ExpectPosition("7", "1");
    EXPECT_EQ(Get("data/tests/1.Ovipr"), "1 1") << "the running position is never written back";
}

TEST_F(Trainer, SeriesEndWithTheirLastRightAnswer) {
    for (const int topic : {1, 7, 8}) {
        SCOPED_TRACE(topic);
        PutAnswers(topic, 12, "4");
        StartSeries(topic);
        OpenSeries();
        const int length = topic == 7 ? 6 : 12;
        // One right answer fewer than the length must not complete the series; the next one must.
        for (int q = 1; q < length; ++q) ASSERT_FALSE(CheckAnswer("4").Complete) << q;
        EXPECT_TRUE(CheckAnswer("4").Complete);
    }
}

TEST_F(Trainer, AnswersAreComparedByteForByte) {
    // Only the line end is taken off the key, so a trailing blank on either side makes a
    // difference. A lone CR is skipped, which makes "2\r3" equal to "23". An empty file matches an
    // empty answer, and a key that merely begins with the answer, as "234" does with "23", is
    // wrong.
    const struct { std::string file, answer; bool right; } cases[] = {
        {"2", "2", true},    {"2\r\n", "2", true}, {"2\n", "2", true}, {"2 ", "2", false},
        {"2", "2 ", false},  {"2", "", false},     {"", "", true},     {"", "2", false},
        {"3", "?", false},   {"\xc0", "\xc0", true}, {"23", "2", false}, {"234", "23", false},
        {"2\r3", "23", true},
    };
    PutAnswers(2, 1, "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file) + " vs " + testing::PrintToString(c.answer));
        Put("data/tests/2/11.txt", c.file);
        // The check moves the position whatever the answer, so each case has to start again at
        // question 1, variant 1, the file just written.
        StartSeries(2);
        OpenSeries();
        EXPECT_EQ(CheckAnswer(c.answer).Correct, c.right);
    }
}

// A 4 GB answer file (sparse, so it costs no disk) is read only up to the
// text file limit, not into memory whole: a quick wrong answer.
TEST_F(Trainer, AHugeAnswerFileIsReadOnlyAsFarAsTheAnswerNeeds) {
    PutAnswers(2, 1, "1");
    Put("data/tests/2/11.txt", "1");
    // The file grows by zero bytes, so its first line is no longer just "1" and the answer is
    // wrong. The cast comes before the shift because 4 GB does not fit in 32 bits.
    std::filesystem::resize_file("data/tests/2/11.txt", std::uintmax_t(4) << 30);
    StartSeries(2);
    OpenSeries();
    EXPECT_FALSE(CheckAnswer("1").Correct);
    ExpectPosition("1", "2");
}

TEST_F(Trainer, WrongAnswersRotateOnlyFromTheTextFour) {
    PutAnswers(3, 1, "1");
    StartSeries(3);
    OpenSeries();
    for (const char* variant : {"2", "3", "4", "1", "2"}) {
        EXPECT_FALSE(CheckAnswer("?").Correct);
        ExpectPosition("1", variant);
    }

    // A hand-written variant 5 never wraps.
    Put("data/tests/1.Ovipr", "1 5");
    // Only the text "4" leads back to variant 1, so from 5 the number goes on rising, and each
    // check needs a key file for the variant it has reached.
    for (int v = 5; v <= 8; ++v) Put("data/tests/3/1" + std::to_string(v) + ".txt", "1");
    OpenSeries();
    CheckAnswer("?");
    ExpectPosition("1", "6");
    CheckAnswer("?");
    ExpectPosition("1", "7");

    // A right answer on variant 3 goes to variant 1 of the next question.
    Put("data/tests/1.Ovipr", "1 3");
    OpenSeries();
    EXPECT_TRUE(CheckAnswer("1").Correct);
    ExpectPosition("2", "1");
}

// The pictures decoded ahead are those the next check goes to: a right answer
// first, then a wrong one, from any position.
TEST_F(Trainer, NextPicturePathsAreThoseTheNextCheckShows) {
    PutAnswers(3, 3, "1");
    StartSeries(3);
    for (const char* position : {"1 1", "2 4", "3 2"}) {
        SCOPED_TRACE(position);
        for (const char* answer : {"1", "?"}) {
            // Each answer needs the position set afresh, since the check before it moved on.
            Put("data/tests/1.Ovipr", position);
            OpenSeries();
            // Has to be asked before the check, which changes the position it is worked out from.
            // At "2 4" the paths are those of 31 for a right answer and 21 for a wrong one.
            const std::vector<std::string> next = NextPicturePaths();
            ASSERT_EQ(next.size(), 2u);
            EXPECT_EQ(CheckAnswer(answer).PicturePath, next[answer == std::string("1") ? 0 : 1]);
        }
    }

    TrainerSeries.QuestionNo.clear();  // no position: nothing to decode ahead
    TrainerSeries.VariantNo.clear();
    EXPECT_TRUE(NextPicturePaths().empty());
}

TEST_F(Trainer, TheLengthIsReadAtEveryCheck) {
    PutAnswers(4, 12, "1");
    StartSeries(4);
    Put("data/tests/1.Ovipr", "7 1");
    OpenSeries();
    Put("data/tests/k.Ovipr", "6");  // topic 7 started while question 7 of 12 is shown
    EXPECT_TRUE(CheckAnswer("2").Complete) << "a wrong answer leaves question 7 = 6 + 1";

    // Reads "7 1" from the file again, as the wrong answer above had moved to variant 2 in memory.
    OpenSeries();
    const CheckResult right = CheckAnswer("1");
    EXPECT_FALSE(right.Complete);
    ExpectPosition("8", "1");
    // The series completes only when the question equals the length plus one. With length 6 that
    // is 7, and the position is already at 8; these answers take it to 13.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(CheckAnswer("1").Complete) << "past the end never completes";
}

TEST_F(Trainer, FailedChecksChangeNothing) {
    PutAnswers(5, 2, "1");
    StartSeries(5);
    OpenSeries();
    // Moves to variant 2, so that a failed check which reset the position to 1 1 would be noticed
    // as well as one which moved it on.
    CheckAnswer("3");

    std::filesystem::remove("data/tests/k.Ovipr");
    EXPECT_IO_ERROR(CheckAnswer("1"), 2, "File not found");
    ExpectPosition("1", "2");

    Put("data/tests/k.Ovipr", "twelve");
    EXPECT_IO_ERROR(CheckAnswer("1"), 106, "Invalid numeric input");
    ExpectPosition("1", "2");

    // The length is made readable again first, so the next failure can come only from the answer
    // file.
    Put("data/tests/k.Ovipr", "12");
    std::filesystem::remove("data/tests/5/12.txt");
    EXPECT_IO_ERROR(CheckAnswer("1"), 2, "File not found");
    ExpectPosition("1", "2");
}

TEST_F(Trainer, CheckingBeforeAnyOpenFailsWithoutChange) {
    Put("data/tests/k.Ovipr", "12");
    EXPECT_IO_ERROR(CheckAnswer("1"), 2, "File not found");  // data\tests\.txt

    Put("data/tests/.txt", "1");
    // With the file in place the comparison succeeds, and moving on is what fails: the right
    // answer has to convert the empty question number, the wrong one the empty variant number.
    // Neither may leave a changed position behind.
    for (const char* answer : {"1", "2"}) {
        try {
            CheckAnswer(answer);
            ADD_FAILURE() << "no conversion failure";
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), "'' is not a valid integer value");
        }
        ExpectPosition("", "");
    }
}

} // namespace
