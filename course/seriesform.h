// SPDX-License-Identifier: GPL-3.0-or-later
// The written form of the course's answers, checked mechanically. The course
// writes a general solution as the study guide does: one series where one
// suffices (pi*n, not 2*pi*n; pi + 2*pi*n), +-a + 2*pi*n and (-1)^n*a + pi*n
// for the two branches of cos and sin, and each series from its member in
// (-pi, pi] (pi/3 + 2*pi*n, not 7*pi/3 + 2*pi*n). A right choice written
// otherwise is a slip; a choice that alone is written otherwise among the four
// stands out to a pupil who compares their looks.
#pragma once

#include "course/coursesource.h"

#include <optional>
#include <string>
#include <vector>

// A series in one parameter whose members step evenly: a + p*n, +-a + p*n
// (each sign a + p*n) or (-1)^n*a + p*n (a + 2p*n and p - a + 2p*n).
struct SeriesShape {
    enum Kind { Plain, PlusMinus, Alternating } Form = Plain;
    double Step = 0;     // |p|, the period as written
    double First = 0;    // the member at n = 0 (with the sign + of +-)
    double Period = 0;   // the set's own period: |p|, or 2|p| for (-1)^n
    std::vector<double> Members;  // one period of members from First on: every sign, n = 0, 1, ...
};

// The shape of a series, or none for a single value, a series in two
// parameters or one whose members do not step evenly.
std::optional<SeriesShape> ShapeOf(const formula::Series& series);

// Whether the series' first member lies outside (-pi, pi] where a shift by
// whole periods of the form brings it inside.
bool StartsOutside(const SeriesShape& shape);

// The series (indices into the set's parts, ascending) that one series of
// the course's forms names exactly, the most series first; empty when no two
// or more series of the set merge so, or when a series has no shape. Series
// that merge only into a series finer than theirs and finer than pi (the
// answers of two equations) are left apart, as the solution gives them.
std::vector<size_t> MergingSeries(const formula::SolutionSet& set);

// The problems of one item's form, one line each: Failures for the right
// choice (its series merge into fewer, a series starts outside (-pi, pi]),
// Advice for a choice that alone among the four is written with series that
// merge, or alone without, and for a wrong choice that starts a series outside.
struct FormFindings {
    std::vector<std::string> Failures;
    std::vector<std::string> Advice;
};

FormFindings CheckItemForm(const CourseItem& item);

// The same for every item of the course, each line naming the item and its place.
FormFindings CheckCourseForm(const Course& course);
