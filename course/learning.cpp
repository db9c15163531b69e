// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/learning.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The step count is fixed and nothing tests for convergence, so equal input always ends in the
// same weights.
constexpr int Steps = 300;
constexpr double Rate = 0.5;
constexpr double Decay = 1e-3;  // a little weight decay keeps columns that always agree finite

}  // namespace

LogisticModel::LogisticModel(const std::vector<const LearningItem*>& items, const std::vector<size_t>& columns)
    : columns_(columns), mean_(columns.size(), 0), spread_(columns.size(), 0), weights_(columns.size(), 0) {
    std::vector<std::vector<double>> rows;
    std::vector<double> labels;
    for (const LearningItem* item : items)
        for (size_t c = 0; c < item->Choices.size(); ++c) {
            std::vector<double> row;
            for (const size_t column : columns) row.push_back(item->Choices[c].at(column));
            rows.push_back(row);
            labels.push_back(static_cast<int>(c + 1) == item->Right ? 1 : 0);
        }
    if (rows.empty()) return;
    const double count = static_cast<double>(rows.size());
    for (const auto& row : rows)
        for (size_t j = 0; j < columns.size(); ++j) mean_[j] += row[j] / count;
    // The spread needs the finished means, hence a second pass; until the square root below it
    // holds the variance.
    for (const auto& row : rows)
        for (size_t j = 0; j < columns.size(); ++j) spread_[j] += (row[j] - mean_[j]) * (row[j] - mean_[j]) / count;
    // A column that is the same in every training row would mean a division by zero; with a spread
    // of 1 it stays about 0 and hardly gains any weight.
    for (double& spread : spread_) spread = spread > 1e-12 ? std::sqrt(spread) : 1;
    for (auto& row : rows)
        for (size_t j = 0; j < columns.size(); ++j) row[j] = (row[j] - mean_[j]) / spread_[j];

    std::vector<double> gradient(columns.size());
    for (int step = 0; step < Steps; ++step) {
        std::fill(gradient.begin(), gradient.end(), 0);
        double biasGradient = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            double z = bias_;
            for (size_t j = 0; j < columns.size(); ++j) z += weights_[j] * rows[r][j];
            // The predicted probability less the label. In the first step z is 0, so a right
            // choice gives -0.5 and a wrong one 0.5; with one right in four the mean is 0.25 and
            // the bias moves to -0.125.
            const double error = 1 / (1 + std::exp(-z)) - labels[r];
            biasGradient += error;
            for (size_t j = 0; j < columns.size(); ++j) gradient[j] += error * rows[r][j];
        }
        // Bias and weights change only after the sums over all rows are complete, so one step
        // judges every row by the same model. The bias is not decayed.
        bias_ -= Rate * biasGradient / count;
        for (size_t j = 0; j < columns.size(); ++j) weights_[j] -= Rate * (gradient[j] / count + Decay * weights_[j]);
    }
}

// Leaves out the sigmoid, which would not change the order of the choices.
double LogisticModel::Score(const std::vector<double>& choice) const {
    double z = bias_;
    for (size_t j = 0; j < columns_.size(); ++j) z += weights_[j] * (choice.at(columns_[j]) - mean_[j]) / spread_[j];
    return z;
}

std::vector<double> HeldOutChances(const std::vector<LearningItem>& items, const std::vector<size_t>& columns,
                                   size_t heldOutOnlyFrom) {
    std::set<size_t> parts;
    // Parts from heldOutOnlyFrom on merge into one: with 9, parts 9 and 10 share a single model.
    for (const LearningItem& item : items) parts.insert(std::min(item.Part, heldOutOnlyFrom));
    std::vector<double> chances(items.size(), 0);
    for (const size_t part : parts) {
        std::vector<const LearningItem*> training;
        for (const LearningItem& item : items)
            if (part == heldOutOnlyFrom ? item.Part < heldOutOnlyFrom : item.Part != part) training.push_back(&item);
        const LogisticModel model(training, columns);
        for (size_t i = 0; i < items.size(); ++i) {
            if (std::min(items[i].Part, heldOutOnlyFrom) != part) continue;
            std::vector<double> scores;
            for (const auto& choice : items[i].Choices) scores.push_back(model.Score(choice));
            chances[i] = ChanceOfBest(scores, items[i].Right);
        }
    }
    return chances;
}

// Needs at least one score. Differences under 1e-9 count as ties, so rounding does not separate
// equal choices: scores 2, 2, 1, 0 give 0.5 when right is 2, and 0 when it is 3.
double ChanceOfBest(const std::vector<double>& scores, int right) {
    const double top = *std::max_element(scores.begin(), scores.end());
    int tied = 0;
    bool rightTied = false;
    for (size_t i = 0; i < scores.size(); ++i)
        if (std::fabs(scores[i] - top) < 1e-9) {
            ++tied;
            rightTied = rightTied || static_cast<int>(i + 1) == right;
        }
    return rightTied ? 1.0 / tied : 0;
}
