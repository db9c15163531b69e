// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the study guide, which DrawStudyGuide (picturedrawing.h) sets:
// a numbered section per type of equation, each with a short explanation and
// a worked example.
#pragma once

#include <vector>

namespace pictures {

// Paragraphs are markup for mathtext::Paragraph: text with formulas between
// dollar signs. The example and its answer are in the formula language, so
// that the answer can be checked against the equation.
struct StudySection {
    const char* Title;
    std::vector<const char*> Theory;
    const char* Example;                 // the equation of the worked example
    std::vector<const char*> Solution;   // its solution, step by step
    const char* Answer;                  // the solution set
};

const std::vector<StudySection>& StudySections();

}  // namespace pictures
