// SPDX-License-Identifier: GPL-3.0-or-later
// How far a course can be passed without solving. A pupil who does not solve
// an equation can still pick a choice by its look: the one most like the other
// three (when every distractor is a small edit of the right choice, the right
// one sits in their middle), the one that shares most series or most root
// values with the others, the longest or the shortest. For every item the
// report takes the chance that each of these guesses finds the right choice,
// and averages it per topic, for the test and over all items; picking blindly
// finds it in 25 %. It also warns about two other ways through: variants of
// one trainer question that offer the same answer sets again (a wrong answer
// brings the next variant of the same question), and an equation that occurs
// twice in the course.
#pragma once

#include "course/coursesource.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The guesses, in the order of the report's columns.
enum Guess : size_t { GuessLike, GuessSeries, GuessRoots, GuessLongest, GuessShortest, GuessCount };

// One figure per guess, indexed by Guess.
using GuessFigures = std::array<double, GuessCount>;

// The chance (0 to 1) that each guess picks the item's right choice. A guess
// scores every choice and takes a best-scoring one, so when k choices tie for
// the best score the chance is 1/k if the right one is among them, else 0.
//   GuessLike: the smallest sum, over the other three choices, of 1 minus the
//     similarity of the two texts: twice the longest common subsequence of
//     their tokens over the number of tokens of both (a token is a run of
//     Latin letters, a run of digits, "+-" or any other character).
//   GuessSeries: the largest sum, over the other three, of the series both
//     name (a series is the text between ";", blanks aside).
//   GuessRoots: the largest sum, over the other three, of the root values both
//     name on [-2pi, 2pi], or on the interval a task asks about.
//   GuessLongest, GuessShortest: the length of the text without blanks.
GuessFigures GuessChances(const CourseItem& item);

struct GuessRow {
    std::string Name;  // "topic 3", "test", "all"
    int Items = 0;
    GuessFigures Sums{};  // the chances of the row's items added up

    double Learned = 0;  // the learned pupil's chances added up (see ReportGuesses)
    double Feature = 0;  // the same for the best feature alone
    int Questions = 0;   // trainer questions
    // Per number k (from 1): the questions in which k is right in some variant.
    std::array<int, 4> SameNumberHits{};

    // A rate in whole percent, as the report shows it.
    int Percent(Guess guess) const;
    int LearnedPercent() const;
    int FeaturePercent() const;
    // Answering the same number in every variant of a question, the best number:
    // the share of questions where the right choice comes within four tries.
    // None for a row without trainer questions (the test).
    std::optional<int> SameNumberPercent() const;
};

struct GuessReport {
    std::vector<GuessRow> Rows;  // topic 1 to 9, the test, then all items
    // One line each: two variants of one trainer question that share more than
    // one answer set (choices with the same root values), an equation (blanks
    // aside) that two items of the course hold.
    std::vector<std::string> Warnings;
    std::string BestFeature;  // the name of the feature that alone finds the right choice most often
};

// The report on the course as the pupil sees it (its choices in the order
// shown). Besides the rules, a pupil learns the look of the right choice from
// the course itself: logistic regression on features of each choice (its
// number of series, their periods, arc functions, the length of its text,
// whether its roots hold or lie within another choice's, whether a series
// starts outside (-pi, pi], how unlike the others it is, the series and roots
// it shares with them, its position), trained on eight topics and the test to
// answer the ninth topic, on the trainer to answer the test. Each feature
// alone is tried the same way and the best one reported.
GuessReport ReportGuesses(const Course& course);

// The report as the course tools print it: the table, a legend and one line
// per warning, each line ending in a line end.
std::string FormatGuessReport(const GuessReport& report);

// The targets of the demo course: no guess and not the learned pupil above
// 35 % over all items or above 45 % in any topic or in the test, the best
// feature alone at most 30 % over all items, the same-number pupil at most
// 85 % in every topic, and no warning. Each one missed is one line ("like
// finds the right choice in 84 % of the test (at most 45 %)"); empty when all
// are met.
constexpr int OverallTargetPercent = 35;
constexpr int PartTargetPercent = 45;
constexpr int FeatureTargetPercent = 30;
constexpr int SameNumberTargetPercent = 85;
std::vector<std::string> MissedTargets(const GuessReport& report);
