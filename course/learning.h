// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil who learns the look of the right choice from a course: logistic
// regression on features of the choices, trained on some parts of the course
// and asked about another. Plain, deterministic and cheap: a few hundred steps
// of gradient descent from zero weights on a couple of thousand rows.
#pragma once

#include <cstddef>
#include <vector>

// The features of one item's choices (one row per choice, the same columns in
// every row), the number of its right choice and the part of the course it
// belongs to (a topic or the test).
struct LearningItem {
    std::vector<std::vector<double>> Choices;
    int Right = 0;
    size_t Part = 0;
};

// Weights for standardized columns: a choice's score is the weighted sum of
// its columns, each less its mean over the training rows and over their spread.
class LogisticModel {
public:
    // Trains on the choices of the items (a right choice is a 1, a wrong one a 0),
    // using the given columns only.
    LogisticModel(const std::vector<const LearningItem*>& items, const std::vector<size_t>& columns);

    double Score(const std::vector<double>& choice) const;

private:
    std::vector<size_t> columns_;
    std::vector<double> mean_, spread_, weights_;
    double bias_ = 0;
};

// The chance that the pupil picks the right choice of each item (a best
// score, ties split) when it learns from every other part: an item of
// heldOutOnlyFrom or later parts (the test) is asked of a pupil trained on
// the parts before heldOutOnlyFrom (the trainer); any other item of a pupil
// trained on every part but its own.
std::vector<double> HeldOutChances(const std::vector<LearningItem>& items, const std::vector<size_t>& columns,
                                   size_t heldOutOnlyFrom);

// The chance that taking a best-scoring choice, among those tied, takes the right (numbered from 1) one.
double ChanceOfBest(const std::vector<double>& scores, int right);
