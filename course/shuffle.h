// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the pupil sees an item's choices. The author writes the
// right choice wherever it reads best; the rendered course shows each item's
// choices in an order of their own, drawn from a generator seeded by the
// item's place, so every render of the same source is the same and nothing in
// the source (the right one written first, one position per variant) shows
// through to the pupil.
#pragma once

#include "course/coursesource.h"

#include <array>
#include <cstdint>
#include <string>

// The order of one item's four choices: order[i] is the source index of the
// choice shown at place i.
using ChoiceOrder = std::array<size_t, 4>;

// A small generator whose draws are the same on every platform and standard
// library (std::shuffle and the standard distributions are not).
class SeededDraws {
public:
    explicit SeededDraws(const std::string& seedText);
    // A number from 0 to bound - 1.
    size_t Below(size_t bound);
    // An order of four choices: the right one (a source index) at a place
    // drawn first, so that where the author wrote it changes nothing but the
    // order of the others, then the other three in a random order (Fisher-Yates).
    ChoiceOrder Order(size_t right);

private:
    std::uint64_t state_;
};

// The item with its choices, their texts, the number of the right one and the
// choices its explanations name, in the order given.
CourseItem Reordered(const CourseItem& item, const ChoiceOrder& order);

// The seed the places are drawn with. A fixed one keeps renders the same; this
// one leaves a pupil who gives the same number in every variant of a question
// within the target in every topic (guessreport.h), a figure that a few seeds
// in ten meet for a course of this many questions: a change in their number
// may call for another seed, and the build's --targets tells.
constexpr int ShownOrderSeed = 5;

// The course as the pupil sees it: every trainer question's four variants
// drawn from one generator seeded by "topic T, question Q" (after the seed),
// every test task from one seeded by its place. The last variant of a question is drawn again
// while it would put the right choice where the other three put it (four
// variants with one answer read as a slip of the author).
Course ShownCourse(const Course& course);
