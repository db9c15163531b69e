// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a multiple-choice question on an equation: the right choice must
// name exactly the roots of the equation, every other choice must not.
#pragma once

#include "formula/expression.h"

#include <optional>
#include <string>
#include <vector>

namespace formula {

struct Interval {
    double From;
    double To;
};

// Where a solution set is checked against the roots found numerically.
extern const Interval CheckedInterval;  // [-2pi, 2pi]

// One value of a solution set, with the parameter values and ± sign that give it.
struct Member {
    double Value;
    std::string Origin;  // "n = -1", "n = 2, sign -", "" for a single value
};

// Whether a ± or ∓ occurs in the tree: its series has a member for each sign.
bool HasSign(const Node& node);

// The members of a set that lie on the interval, and those of every series
// for each parameter from -3 to 3 wherever they lie.
std::vector<Member> MembersToCheck(const SolutionSet& set, const Interval& interval);

// How a solution set fails an equation, if it does.
struct SetVerdict {
    std::optional<Member> NonRoot;      // a member the equation does not hold at
    std::optional<Member> Outside;      // a member beyond the asked interval (finite answers only)
    std::optional<double> MissedRoot;   // a root on the interval that no member gives

    bool Right() const { return !NonRoot && !Outside && !MissedRoot; }
};

// Judges a set against the equation and its roots on the interval. With
// finite true, the set answers "the roots on the interval": each member must
// lie on it. Otherwise the set is the general solution, checked over the
// interval and for the parameters -3..3.
SetVerdict JudgeSolutionSet(const Equation& equation, const SolutionSet& set, const std::vector<double>& roots,
                            const Interval& interval, bool finite);

// What a set names, for telling two sets apart: its values on the interval
// (with finite, every value of the list wherever it lies), ascending, values
// closer than RootTolerance counted once, and whether any member is undefined
// (arcsin 2 is no number, so it differs from "none").
struct NamedValues {
    std::vector<double> Defined;
    bool HasUndefined = false;
};

NamedValues ValuesOf(const SolutionSet& set, const Interval& interval, bool finite);

// Whether two sets name the same values (both or neither with an undefined member).
bool SameValues(const NamedValues& a, const NamedValues& b);

// Whether the set names exactly the roots of the equations taken together (a
// wrong step can leave a pupil with several equations, each solved apart), as
// a right choice names the roots of its equation: every member of the set is
// a root of one of them, and every root of each on the interval is a member.
// False where an equation holds on a whole stretch.
bool NamesRootsOf(const std::vector<Equation>& equations, const SolutionSet& set, const Interval& interval,
                  bool finite);

// How many defined values a and b both name.
size_t CommonValues(const NamedValues& a, const NamedValues& b);

// A multiple-choice question: the equation, its choices (numbered from 1) and
// the number of the right one. With AskedInterval set, the question asks for
// the roots on that interval and the choices are finite lists of values.
struct Question {
    formula::Equation Equation;
    std::vector<SolutionSet> Choices;
    int Right = 0;
    std::optional<Interval> AskedInterval;
};

// Every problem of the question, one English sentence each; empty when the
// right choice names exactly the roots and every other choice fails, each in
// its own way (no two choices name the same roots).
std::vector<std::string> CheckQuestion(const Question& question);

// A number for a message: "2.0944 (2π/3)", or just the decimals when it is
// no simple multiple of π.
std::string DescribeValue(double value);

}  // namespace formula
