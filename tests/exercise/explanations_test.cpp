// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"
#include "exercise/explanations.h"
#include "exercise/trainer.h"
#include "support/tempdatafolder.h"

namespace {

// Exercises how the explanations that answer files attach to wrong choices are parsed, looked up,
// written back and counted. The pure tests hand ParseExplanations a list of lines, the right
// choice first, and look at the entries, problems and question words that come back. The fixture
// tests put real files in a data folder and read them through ReadExplanations and
// ReadQuestionWords. The last ones play a series: StartSeries writes the files OpenSeries reads,
// and CheckAnswer then adds to the shared SeriesTally, which OpenSeries empties again.
std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

TEST(Explanations, UsableLinesGiveChoiceSectionTextAndLine) {
    // Only the first two bars split a line, so a bar inside the text stays in it, and blanks
    // around the fields are dropped. The right choice is 2, which leaves 1, 3 and 4 to be
    // explained.
    const TExplanations found = ParseExplanations(Lines({
        "2",
        "3|4|\xC2\xFB \xF0\xE0\xE7\xE4\xE5\xEB\xE8\xEB\xE8.",  // "Вы разделили." in Windows-1251
        "",
        " 1 |  | Text with | a bar  ",
        "4|9|&#960;",
    }));
    EXPECT_TRUE(found.Problems.empty());
    ASSERT_EQ(found.Entries.size(), 3u);
    const struct { int choice, section, line; std::string text; } expected[] = {
        {3, 4, 2, "\xC2\xFB \xF0\xE0\xE7\xE4\xE5\xEB\xE8\xEB\xE8."}, {1, 0, 4, "Text with | a bar"}, {4, 9, 5, "&#960;"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found.Entries[i].Choice, expected[i].choice);
        EXPECT_EQ(found.Entries[i].Section, expected[i].section);
        EXPECT_EQ(found.Entries[i].Line, expected[i].line);
        EXPECT_EQ(found.Entries[i].Text, expected[i].text);
        // Writing an entry gives the trimmed form, with section 0 as an empty field: " 1 |  | Text
        // with | a bar  " comes back as "1||Text with | a bar".
        EXPECT_EQ(ExplanationLine(found.Entries[i]),
                  std::to_string(expected[i].choice) + "|" +
                      (expected[i].section ? std::to_string(expected[i].section) : "") + "|" + expected[i].text);
    }
}

// A line the program cannot use is left out with its line number and what is
// wrong; the lines around it still count.
TEST(Explanations, DamagedLinesAreProblemsWithTheirLineNumbers) {
    // Each of these four bytes is also a character in Windows-1251, so a check for undefined bytes
    // alone would let them through; that is why this has a fault of its own.
    const std::string utf8 = "\xD0\x92\xD1\x8B";  // "Вы" in UTF-8
    // Detail holds the offending value: the field as written for a choice or section, two hex
    // digits for a byte, the counted length for a text that is too long. A section that is fine
    // for choice 3 is out of range for choice 0, which takes none.
    const struct { const char* name; std::string line; ExplanationFault fault; std::string detail; } cases[] = {
        {"no bars", "3 4 text", ExplanationFault::Malformed, ""},
        {"one bar", "3|text", ExplanationFault::Malformed, ""},
        {"no text", "3|4|  ", ExplanationFault::Malformed, ""},
        {"choice 5", "5|4|text", ExplanationFault::ChoiceOutOfRange, "5"},
        {"choice -1", "-1||text", ExplanationFault::ChoiceOutOfRange, "-1"},
        {"choice a word", "x|1|text", ExplanationFault::ChoiceOutOfRange, "x"},
        {"choice of two digits", "13|1|text", ExplanationFault::ChoiceOutOfRange, "13"},
        {"the right choice", "2|1|text", ExplanationFault::ChoiceIsTheKey, "2"},
        {"section 0", "3|0|text", ExplanationFault::SectionOutOfRange, "0"},
        {"section 10", "3|10|text", ExplanationFault::SectionOutOfRange, "10"},
        {"byte 0x98", "3|1|a\x98z", ExplanationFault::NotWindows1251, "98"},
        {"control character", "3|1|a\x01z", ExplanationFault::NotWindows1251, "01"},
        {"UTF-8", "3|1|" + utf8, ExplanationFault::LooksLikeUtf8, ""},
        {"too long", "3|1|" + std::string(MaxExplanationLength + 1, 'a'), ExplanationFault::TooLong,
         std::to_string(MaxExplanationLength + 1)},
        {"the question in words with a section", "0|1|words", ExplanationFault::SectionOutOfRange, "1"},
        {"the question in words too long", "0||" + std::string(MaxQuestionWordsLength + 1, 'a'),
         ExplanationFault::TooLong, std::to_string(MaxQuestionWordsLength + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good lines use choices 1 and 4, so a damaged line for 3 or 0 cannot be reported as a
        // duplicate instead of for its own fault.
        const TExplanations found = ParseExplanations({"2", "1|1|first", c.line, "4|1|last"});
        ASSERT_EQ(found.Problems.size(), 1u);
        EXPECT_EQ(found.Problems[0].Line, 3);
        EXPECT_EQ(found.Problems[0].Fault, c.fault);
        EXPECT_EQ(found.Problems[0].Detail, c.detail);
        ASSERT_EQ(found.Entries.size(), 2u);
        EXPECT_FALSE(ExplanationFor(found, "3")) << "that choice explains nothing";
        EXPECT_EQ(ExplanationFor(found, "4")->Text, "last");
        // This matters for the choice 0 cases: words that are too long are dropped whole, not cut
        // to the limit.
        EXPECT_EQ(found.QuestionWords, "");
    }

    // The longest text that fits, counting a numeric reference as one character.
    const std::string fits = std::string(MaxExplanationLength - 1, 'a') + "&#8730;";
    EXPECT_TRUE(ParseExplanations({"2", "3|1|" + fits}).Problems.empty());

    // A choice explained twice keeps its first line.
    const TExplanations twice = ParseExplanations({"2", "3|1|first", "3|2|second"});
    // The two lines name different sections, yet the second is still a duplicate: the choice alone
    // decides.
    ASSERT_EQ(twice.Problems.size(), 1u);
    EXPECT_EQ(twice.Problems[0].Fault, ExplanationFault::ChoiceTwice);
    EXPECT_EQ(ExplanationFor(twice, "3")->Text, "first");
}

// Choice 0 gives the question itself in words, for a screen reader: never an
// explanation, and its first line counts.
TEST(Explanations, ChoiceZeroGivesTheQuestionInWords) {
    const std::string words = "sin x = 1/2: 1) x = &#960;n; 2) x = 2&#960;n; 3) none; 4) x = &#960;/2";
    const TExplanations found = ParseExplanations({"2", "3|1|three", "0||" + words, "0||again"});
    EXPECT_EQ(found.QuestionWords, words);
    // Only the line for choice 3 becomes an entry; the words are kept apart, so a lookup of "0"
    // finds nothing.
    ASSERT_EQ(found.Entries.size(), 1u);
    EXPECT_FALSE(ExplanationFor(found, "0"));
    ASSERT_EQ(found.Problems.size(), 1u);
    EXPECT_EQ(found.Problems[0].Fault, ExplanationFault::ChoiceTwice);
    EXPECT_EQ(found.Problems[0].Line, 4);
    EXPECT_EQ(ExplanationLine({0, 0, words, 0}), "0||" + words);

    const std::string fits = std::string(MaxQuestionWordsLength - 1, 'a') + "&#8730;";
    EXPECT_EQ(ParseExplanations({"2", "0||" + fits}).QuestionWords, fits);
}

TEST(Explanations, OnlyAnExactChoiceTextHasAnExplanation) {
    const TExplanations found = ParseExplanations({"2", "3|1|three"});
    EXPECT_EQ(ExplanationFor(found, "3")->Text, "three");
    // The answer is matched as text, not as a number: "03" and " 3" would both convert to 3 but
    // find nothing. "2" is the key and "4" is a valid choice without a line.
    for (const char* answer : {"?", "", " 3", "3 ", "03", "2", "4"}) {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(ExplanationFor(found, answer));
    }
    // No lines at all, not even a key, is accepted as input and gives no entries.
    EXPECT_TRUE(ParseExplanations({}).Entries.empty());
    EXPECT_TRUE(ParseExplanations({"2"}).Entries.empty());
}

TEST(Explanations, TheKindIsTheFirstSentence) {
    // A point within a number does not end the sentence: "x = 0.5 is no root. Look again." is cut
    // at the second point. The closing mark is left out, and a text without one is its own kind.
    const struct { const char* text; const char* kind; } cases[] = {
        {"Lost roots. Divided by cos x.", "Lost roots"},
        {"Wrong period! Take 2pi.", "Wrong period"},
        {"Why? Because.", "Why"},
        {"x = 0.5 is no root. Look again.", "x = 0.5 is no root"},
        {"One sentence only.", "One sentence only"},
        {"No mark at all", "No mark at all"},
    };
    for (const auto& c : cases) EXPECT_EQ(MistakeKind(c.text), c.kind) << c.text;
}

TEST(Explanations, NumericReferencesBecomeTheirCharacters) {
    // Decimal and hexadecimal references both work, also beyond 16 bits. Those without digits or a
    // semicolon, zero, surrogates (55296 is 0xD800) and numbers above 0x10FFFF stay as they were
    // written.
    const struct { const char* text; const char* shown; } cases[] = {
        {"x = &#960;/2", "x = π/2"},
        {"&#x221A;3 &#X2208; &#8484;", "√3 ∈ ℤ"},
        {"a &#178; &#8722;", "a ² −"},
        {"&#128512;", "😀"},
        {"&#; &#x; &#12 &#abc; &#0; &#55296; &#99999999;", "&#; &#x; &#12 &#abc; &#0; &#55296; &#99999999;"},
        {"AT&T &", "AT&T &"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandCharacterReferences(c.text), c.shown) << c.text;
}

class ExplanationFiles : public TempDataFolder {};

// Read with the program's reader: CR LF and lone CRs, a Ctrl-Z ending the file.
TEST_F(ExplanationFiles, AreReadAsTheProgramReadsLines) {
    // The literal is split after \x1A because a hex escape would otherwise take the following 1 as
    // another digit.
    Put("a.txt", "2\r\n3|1|three\r\n4|\r|four\r\n\x1A" "1|1|hidden\r\n");
    const TExplanations found = ReadExplanations("a.txt");
    ASSERT_EQ(found.Entries.size(), 2u);
    EXPECT_EQ(found.Entries[1].Text, "four");
    EXPECT_FALSE(ExplanationFor(found, "1"));
    EXPECT_IO_ERROR(ReadExplanations("missing.txt"), 2, "File not found");
}

// The question's words come from its answer file; a file that cannot be read
// gives none, and its check reports that.
TEST_F(ExplanationFiles, TheQuestionInWordsIsReadQuietly) {
    Put("a.txt", "2\r\n0||sin x = 0\r\n");
    EXPECT_EQ(ReadQuestionWords("a.txt"), "sin x = 0");
    Put("b.txt", "2\r\n");
    EXPECT_EQ(ReadQuestionWords("b.txt"), "");
    // A missing file and a file without words give the same empty text, so a caller cannot tell
    // them apart here; ReadExplanations throws for the missing one.
    EXPECT_EQ(ReadQuestionWords("missing.txt"), "");
}

class SeriesWithExplanations : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories("data/tests/7");
        // The files are named by question and variant, 11 to 74, and all have the key 1, so the
        // answer alone decides each check. Topic 7 has six questions, but its last right answer
        // moves the position on to question 7.
        for (int q = 1; q <= 7; ++q)
            for (int v = 1; v <= 4; ++v)
                Put("data/tests/7/" + std::to_string(q) + std::to_string(v) + ".txt",
                    "1\r\n2|4|Lost roots. Divided by cos x.\r\n3|1|Wrong period. Take 2pi.\r\n4||Sign lost.\r\n");
        StartSeries(7);
        OpenSeries();
    }
};

TEST_F(SeriesWithExplanations, AWrongAnswerBringsItsExplanationAndTheSeriesCountsThem) {
    const struct { const char* answer; bool explained; int section; } checks[] = {
        {"2", true, 4}, {"?", false, 0}, {"3", true, 1}, {"1", false, 0},  // question 1: three tries
        {"1", false, 0},                                                   // question 2 at the first try
        {"2", true, 4}, {"4", true, 0}, {"1", false, 0},                   // question 3
        {"1", false, 0}, {"1", false, 0}, {"1", false, 0},                 // questions 4 to 6
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.answer);
        const CheckResult result = CheckAnswer(check.answer);
        EXPECT_EQ(result.Explanation.has_value(), check.explained);
        if (result.Explanation) {
            EXPECT_EQ(result.Explanation->Section, check.section);
        }
    }
    EXPECT_EQ(SeriesTally.Solved, 6);
    // Questions 1 and 3 met wrong answers first, which leaves 2, 4, 5 and 6. A "?" is a wrong try
    // too, but it brings no explanation and adds no mistake.
    EXPECT_EQ(SeriesTally.SolvedAtFirstTry, 4);
    // "Lost roots" was met in questions 1 and 3, "Wrong period" in question 1 and "Sign lost" in
    // question 3, so the counts are 2, 1 and 1. The limit of 2 cuts off the last; a limit of 5
    // gives just the three there are.
    const std::vector<TMistake> most = MostFrequentMistakes(SeriesTally, 2);
    ASSERT_EQ(most.size(), 2u);
    EXPECT_EQ(most[0].Kind, "Lost roots");
    EXPECT_EQ(most[0].Section, 4);
    EXPECT_EQ(most[0].Count, 2);
    EXPECT_EQ(most[1].Kind, "Wrong period") << "of equal counts, the one met first";
    EXPECT_EQ(MostFrequentMistakes(SeriesTally, 5).size(), 3u);

    OpenSeries();
    EXPECT_EQ(SeriesTally.Solved, 0) << "a new series starts a new tally";
    EXPECT_TRUE(SeriesTally.Mistakes.empty());
}

// A check that fails counts nothing.
TEST_F(SeriesWithExplanations, AFailedCheckCountsNothing) {
    CheckAnswer("2");
    // The wrong answer moved the position to variant 2 of question 1, so this is the file the next
    // check reads.
    std::filesystem::remove("data/tests/7/12.txt");
    EXPECT_THROW(CheckAnswer("1"), IoError);
    EXPECT_EQ(SeriesTally.Solved, 0);
    ASSERT_EQ(SeriesTally.Mistakes.size(), 1u);
    EXPECT_EQ(SeriesTally.Mistakes[0].Count, 1);
}

} // namespace
