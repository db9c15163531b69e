// SPDX-License-Identifier: GPL-3.0-or-later
// The demo course as its source text gives it: nine trainer topics of
// questions in four variants and five control test variants of five tasks,
// each an equation with four numbered answer choices of which one is right,
// and the hint text of the main window.
//
// The source is a folder of UTF-8 text files with fixed names: topic1.txt to
// topic9.txt, test.txt and hint.txt. A topic file reads
//
//     # a comment: from "#" to the end of the line
//     topic 2
//     question 1
//     variant 1
//     equation: 2*sin(x)^2 - 3*sin(x) + 1 = 0
//     1) x = pi/2 + 2*pi*n; x = (-1)^n*pi/6 + pi*n
//     2) x = pi/2 + 2*pi*n
//     3) ...
//     4) ...
//     right: 1
//     variant 2
//     ...
//
// A wrong choice may carry an explanation, which the wrong-answer dialog
// shows the pupil who picks it, and the section of the study guide (a trainer
// topic 1 to 9) to reread:
//
//     explain 2, section 2: Потеряна серия x = π/2 + 2πn. ...
//     explain 4: ...
//
// Its first sentence names the kind of mistake; it holds at most
// MaxExplanationLength characters and no "#". The mistake it explains is
// stated so that it can be checked against the choice:
//
//     mistake 2: solves sin(x) = -1; sin(x) = 1/2   the equations the pupil ended up solving
//     mistake 3: drops series 2                     the right choice without its series 2
//     mistake 4: adds x = pi/2 + pi*n               the right choice with these series added
//     mistake 1: period 2*pi                        the right choice with this period in each series
//     mistake 1: period 2*pi of x = (-1)^n*pi/2 + pi*n   the same of the right choice written so
//     mistake 2: drops (-1)^n                       the right choice without its (-1)^n (or "drops +-": its ±)
//     mistake 3: undefined                          the choice writes a value that does not exist (arcsin 2)
//
// (each of them by the values named, as the choices are told apart).
//
// and test.txt the same with "variant W" and "task T" in place of "question"
// and "variant", and an optional "interval: A; B" in a task that asks for the
// roots on [A; B] (its choices are then lists of values). Blank lines and
// indentation do not matter. Formulas are in the language of formula/expression.h.
#pragma once

#include "formula/check.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the pupil who picked a wrong choice did, as its "mistake" line says.
struct MistakeModel {
    enum class Step { Solves, DropsSeries, AddsSeries, ChangesPeriod, DropsSign, Undefined };
    Step What = Step::Solves;
    std::vector<formula::Equation> Equations;  // Solves
    int Series = 0;                            // DropsSeries: numbered from 1 as the right choice writes them
    formula::SolutionSet Added;                // AddsSeries
    formula::Node Period;                      // ChangesPeriod
    std::optional<formula::SolutionSet> RightWritten;  // ChangesPeriod: the right choice written otherwise
    bool PlusMinus = false;                    // DropsSign: ± rather than (-1)^n
    std::string Text;                          // as written after "mistake C:"
};

// The explanation of a wrong choice.
struct CourseExplanation {
    int Choice = 0;
    int Section = 0;   // 1..9, 0 for none
    std::string Text;  // UTF-8
    std::optional<MistakeModel> Mistake;
};

// One multiple-choice item: a trainer question in one variant, or a test task.
struct CourseItem {
    formula::Question Question;
    std::string EquationText;              // as written, without the comment and the blanks around it
    std::vector<std::string> ChoiceTexts;  // the same for each choice, in the order of Question.Choices
    std::string IntervalText;  // a task's "interval:" as written ("0; 2*pi"), empty without one
    std::vector<CourseExplanation> Explanations;  // in the order written
    std::string Where;     // "topic 2, question 5, variant 3" or "test variant 1, task 4"
    std::string Location;  // "topic2.txt:123", where its equation stands
};

struct Course {
    // Trainer[t][q][v] is topic t + 1, question q + 1, variant v + 1.
    std::vector<std::vector<std::array<CourseItem, 4>>> Trainer;
    // Test[w][t] is test variant w + 1, task t + 1.
    std::vector<std::vector<CourseItem>> Test;
    std::vector<std::string> HintLines;  // UTF-8, as the main window shows them
};

// A source file that cannot be read or does not follow the format; the
// message starts with "file:line:column:" (or "file:" for a whole file).
struct CourseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int TestVariantCount = 5;
constexpr int TestTaskCount = 5;

// Reads the whole source folder: every topic with the number of questions the
// trainer gives it (12, 6 for topic 7), five test variants of five tasks.
// Throws CourseError on the first fault.
Course ReadCourse(const std::filesystem::path& folder);

// Runs the mathematical checks of formula::CheckQuestion on every item, and
// checks each explanation's mistake against its choice; each problem is one
// line that names the item and its place in the source.
std::vector<std::string> CheckCourse(const Course& course);

// The same for one item.
std::vector<std::string> CheckCourseItem(const CourseItem& item);

// How many wrong choices the trainer has, how many of them the course
// explains, and how many of those explanations state their mistake (which
// CheckCourse checks).
struct ExplanationTally {
    int WrongChoices = 0;
    int Explained = 0;
    int Checked = 0;
};
ExplanationTally TallyExplanations(const Course& course);
