// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/shuffle.h"

#include "coursefixture.h"

#include <set>

namespace {

// Choices are put into the order they are shown in, and these tests check that nothing loses its
// place on the way. Reordered applies one given order to an item, SeededDraws yields orders fixed
// by a text seed, and ShownCourse does this for a whole course. The last test replays the draws
// beside ShownCourse to see that its spreading of right choices was really needed.
TEST(ShownCourse, ReorderedMovesTheChoicesTheirTextsTheRightNumberAndTheExplanations) {
    CourseItem item;
    for (const char* text : {"x = pi*n", "x = 2*pi*n", "x = pi/2 + pi*n", "none"}) {
        item.Question.Choices.push_back(formula::ParseSolutionSet(text));
        item.ChoiceTexts.push_back(text);
    }
    item.Question.Right = 1;
    item.Explanations = {{2, 1, "a series lost", {}}, {4, 0, "no roots claimed", {}}};
    // The order lists, for each shown place, the source index from 0. Source choice 0 stands at
    // index 2, so Right, counted from 1, goes from 1 to 3.
    const CourseItem shown = Reordered(item, {2, 3, 0, 1});
    EXPECT_EQ(shown.ChoiceTexts, (std::vector<std::string>{"x = pi/2 + pi*n", "none", "x = pi*n", "x = 2*pi*n"}));
    EXPECT_EQ(shown.Question.Right, 3);
    // Each explanation names the place its choice is shown at.
    ASSERT_EQ(shown.Explanations.size(), 2u);
    // Choice 2 is source index 1, which the order puts last: place 4.
    EXPECT_EQ(shown.Explanations[0].Choice, 4);
    EXPECT_EQ(shown.Explanations[0].Text, "a series lost");
    EXPECT_EQ(shown.Explanations[1].Choice, 2);
    EXPECT_EQ(formula::ToText(shown.Question.Choices[2].Parts[0].Value), "pi*n");
    EXPECT_TRUE(shown.Question.Choices[1].Parts.empty());
}

TEST(ShownCourse, DrawsAreTheSameOnEveryPlatform) {
    // Fixed values: the generator is the program's own, so a render on
    // Windows shows the choices where one on Linux does.
    SeededDraws draws("topic 1, question 1");
    EXPECT_EQ(draws.Order(0), (ChoiceOrder{0, 3, 1, 2}));
    EXPECT_EQ(draws.Order(2), (ChoiceOrder{1, 3, 0, 2}));
    EXPECT_EQ(SeededDraws("").Below(1000), 8u);
}

// The fixture's source puts every right choice first.
using ShownSource = CourseSourceFolder;

TEST_F(ShownSource, KeepsEachRightChoiceAndSpreadsThemWithoutOneAnswerPerQuestion) {
    const Course source = ReadCourse(Folder());
    const Course shown = ShownCourse(source);
    std::array<int, 4> places{};
    int wouldRepeat = 0;  // questions whose first draws put all four right choices in one place
    for (size_t t = 0; t < source.Trainer.size(); ++t)
        for (size_t q = 0; q < source.Trainer[t].size(); ++q) {
            // The distinct places of the right choice over the question's four variants; a single
            // one would let one answer fit them all.
            std::set<int> rights;
            for (size_t v = 0; v < 4; ++v) {
                const CourseItem& item = shown.Trainer[t][q][v];
                EXPECT_EQ(item.ChoiceTexts[item.Question.Right - 1], source.Trainer[t][q][v].ChoiceTexts[0]);
                rights.insert(item.Question.Right);
                ++places[item.Question.Right - 1];
            }
            EXPECT_GT(rights.size(), 1u) << source.Trainer[t][q][0].Where;
            const std::string& where = source.Trainer[t][q][0].Where;
            // The seed must be built just as ShownCourse builds it, or the replay says nothing
            // about it. Cutting at the last ", " drops the variant, so the four variants share one
            // run of draws.
            SeededDraws draws(std::to_string(ShownOrderSeed) + ": " + where.substr(0, where.rfind(", ")));
            std::set<size_t> firstDraws;
            for (int v = 0; v < 4; ++v) {
                const ChoiceOrder order = draws.Order(0);
                // Index 0 is the right choice in the source, so its position is the place it would
                // be shown at: 2 for the order {1, 3, 0, 2}.
                firstDraws.insert(std::find(order.begin(), order.end(), 0) - order.begin());
            }
            wouldRepeat += firstDraws.size() == 1 ? 1 : 0;
        }
    // Without such a question the check above could pass with no redraw at all. Another
    // ShownOrderSeed changes the draws and may leave none.
    EXPECT_GT(wouldRepeat, 0) << "the source has a question the redraw has to mend";
    // An even spread is 102 for each place; 77 to 127 is accepted.
    for (const int count : places) EXPECT_NEAR(count, 408 / 4, 25);
    for (const auto& variant : shown.Test)
        for (const CourseItem& task : variant) EXPECT_EQ(task.ChoiceTexts[task.Question.Right - 1], "x = pi*n");

    const Course again = ShownCourse(source);
    for (size_t t = 0; t < source.Trainer.size(); ++t)
        for (size_t q = 0; q < source.Trainer[t].size(); ++q)
            for (size_t v = 0; v < 4; ++v)
                EXPECT_EQ(again.Trainer[t][q][v].ChoiceTexts, shown.Trainer[t][q][v].ChoiceTexts);
}

}  // namespace
