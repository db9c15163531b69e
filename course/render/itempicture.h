// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of trainer questions and test tasks: a heading, the equation
// large in the middle, and the four answer choices numbered 1 to 4.
#pragma once

#include "formula/expression.h"
#include "pictures/mathtext/mathtext.h"

#include <QImage>
#include <QString>

#include <vector>

struct ItemPicture {
    QSize Size;                 // 657 x 329 for a question, 633 x 345 for a task
    QString Heading;            // paragraph markup: "Решите уравнение:"
    QString Note;               // small, at the top right: "Вопрос 3 из 12"
    formula::Equation Equation;
    std::vector<formula::SolutionSet> Choices;
};

// Lays the picture out to fit its size: the equation and the choices are set
// as large as they fit, never smaller than stays readable. Throws
// std::runtime_error when even that does not fit.
QImage DrawItemPicture(const ItemPicture& picture);
