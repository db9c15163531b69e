// The study guide: a numbered section per type of equation, each with a short
// explanation and a worked example. See referencesheet.h for how it is used.
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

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

// The study guide at the given size (the course's is 671 x 5949), 24-bit.
QImage DrawStudyGuide(QSize size = {671, 5949});
