// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/shuffle.h"

#include <algorithm>

namespace {

// FNV-1a: a fixed hash of the seed text, the same everywhere.
std::uint64_t HashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        hash *= 1099511628211ull;
    }
    return hash;
}

// "topic 2, question 5" of "topic 2, question 5, variant 3".
std::string QuestionPlace(const CourseItem& variant) { return variant.Where.substr(0, variant.Where.rfind(", ")); }

}  // namespace

SeededDraws::SeededDraws(const std::string& seedText) : state_(HashOf(seedText)) {}

// Gives a number from 0 to bound - 1 and advances the state, so the order of calls decides every
// later result. The bound must not be 0.
size_t SeededDraws::Below(size_t bound) {
    // splitmix64; the slight bias of the remainder is of no concern for four places.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>((z ^ (z >> 31)) % bound);
}

// Gives, for each place shown, the source index of its choice. The parameter right counts from 0
// and must be below 4, or the three others would overrun their array. With right 2, place 0 and
// the others left unswapped, the order is {2, 0, 1, 3}.
ChoiceOrder SeededDraws::Order(size_t right) {
    const size_t place = Below(4);
    std::array<size_t, 3> others{};
    for (size_t i = 0, next = 0; i < 4; ++i)
        if (i != right) others[next++] = i;
    // A Fisher-Yates shuffle of the three wrong choices; it takes two draws.
    for (size_t i = others.size() - 1; i > 0; --i) std::swap(others[i], others[Below(i + 1)]);
    ChoiceOrder order{};
    for (size_t i = 0, next = 0; i < 4; ++i) order[i] = i == place ? right : others[next++];
    return order;
}

CourseItem Reordered(const CourseItem& item, const ChoiceOrder& order) {
    // Reads come from item and writes go to this copy, so a number already changed is never
    // matched again. Right counts from 1 and order from 0: with Right 3 and order {2, 0, 1, 3},
    // Right becomes 1.
    CourseItem shown = item;
    for (size_t place = 0; place < order.size(); ++place) {
        shown.Question.Choices[place] = item.Question.Choices.at(order[place]);
        shown.ChoiceTexts[place] = item.ChoiceTexts.at(order[place]);
        if (static_cast<int>(order[place]) + 1 == item.Question.Right)
            shown.Question.Right = static_cast<int>(place) + 1;
        // An explanation follows its choice to the place it is shown at.
        for (size_t e = 0; e < item.Explanations.size(); ++e)
            if (static_cast<int>(order[place]) + 1 == item.Explanations[e].Choice)
                shown.Explanations[e].Choice = static_cast<int>(place) + 1;
    }
    return shown;
}

Course ShownCourse(const Course& course) {
    const std::string seed = std::to_string(ShownOrderSeed) + ": ";
    const auto shown = [](const CourseItem& item, SeededDraws& draws) {
        return Reordered(item, draws.Order(static_cast<size_t>(item.Question.Right - 1)));
    };
    Course result = course;
    for (size_t t = 0; t < course.Trainer.size(); ++t)
        for (size_t q = 0; q < course.Trainer[t].size(); ++q) {
            const auto& source = course.Trainer[t][q];
            auto& question = result.Trainer[t][q];
            // One stream serves all variants of a question. Seeding it from the question's own
            // place keeps its order unchanged when other questions are edited.
            SeededDraws draws(seed + QuestionPlace(source[0]));
            for (size_t v = 0; v < source.size(); ++v) question[v] = shown(source[v], draws);
            // While every variant has its right choice at the same place, only the last is drawn
            // again, from the same stream; the others keep their order.
            const auto oneAnswer = [&] {
                return std::all_of(question.begin(), question.end(), [&](const CourseItem& variant) {
                    return variant.Question.Right == question[0].Question.Right;
                });
            };
            while (oneAnswer()) question.back() = shown(source.back(), draws);
        }
    for (auto& variant : result.Test)
        for (CourseItem& task : variant) {
            // Where still names the variant here, so each task gets a stream of its own.
            SeededDraws draws(seed + task.Where);
            task = shown(task, draws);
        }
    return result;
}
