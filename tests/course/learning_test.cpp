// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/learning.h"

#include <gtest/gtest.h>

namespace {

// An item of four choices whose column 0 marks the choice at marked (from 1)
// and whose column 1 is the same in every choice.
LearningItem Marked(int marked, int right, size_t part) {
    LearningItem item{{}, right, part};
    for (int c = 1; c <= 4; ++c) item.Choices.push_back({c == marked ? 0.75 : -0.25, 0});
    return item;
}

TEST(LearnedPupil, LearnsFromTheOtherPartsAndTheTestFromTheTrainerOnly) {
    // Parts 0 to 2 are topics, part 3 the test. The mark shows the right
    // choice everywhere but in topic 0, where it shows a wrong one.
    std::vector<LearningItem> items;
    for (size_t part = 0; part < 4; ++part)
        for (int i = 0; i < 10; ++i) items.push_back(Marked(1 + i % 4, part == 0 ? 1 + (i + 1) % 4 : 1 + i % 4, part));

    const std::vector<double> chances = HeldOutChances(items, {0}, 3);
    ASSERT_EQ(chances.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_DOUBLE_EQ(chances[i], items[i].Part == 0 ? 0 : 1) << "item " << i << " of part " << items[i].Part;

    // A column that tells the choices apart nowhere leaves a blind pick.
    for (const double chance : HeldOutChances(items, {1}, 3)) EXPECT_DOUBLE_EQ(chance, 0.25);
}

TEST(LearnedPupil, TheTestIsNeverLearnedFrom) {
    // Only the test shows the mark with the right choice; the trainer gives no clue.
    std::vector<LearningItem> items;
    for (int i = 0; i < 40; ++i) items.push_back(Marked(1 + i % 4, 1 + i % 4, 3));
    for (size_t part = 0; part < 3; ++part)
        for (int i = 0; i < 10; ++i) items.push_back(Marked(1 + i % 4, 1 + (i + 2) % 4, part));
    const std::vector<double> chances = HeldOutChances(items, {0}, 3);
    for (size_t i = 0; i < 40; ++i) EXPECT_DOUBLE_EQ(chances[i], 0) << "a test item";
}

}  // namespace
