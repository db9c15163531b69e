// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of trainer questions and test tasks: a heading, the equation
// large in the middle, and the four answer choices numbered 1 to 4.
#pragma once

#include "formula/expression.h"
#include "pictures/mathtext/mathtext.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

struct ItemPicture {
    std::string Source;         // where the item stands, for messages: "topic 1, question 2, variant 2 (topic1.txt:44)"
    QSize Size;                 // 657 x 329 for a question, 633 x 345 for a task
    QString Heading;            // paragraph markup: "Решите уравнение:"
    QString Note;               // small, at the top right: "Вопрос 3 из 12"
    formula::Equation Equation;
    std::vector<formula::SolutionSet> Choices;
};

// Lays the picture out to fit its size: the equation and the choices are set
// as large as they fit, never smaller than stays readable. Throws
// std::runtime_error when even that does not fit, and, naming the item's
// Source, when the equation or a choice as set does not read as written
// (CheckDrawnAs, on the very formulas drawn).
QImage DrawItemPicture(const ItemPicture& picture);

// Throws std::runtime_error "<what> is drawn as "<reading>", not as "<shown>""
// unless the drawn formula reads as shown, a formula's text in the shown
// spelling (formula::Spelling::Shown): the same signs, names, numbers,
// fraction bars, powers and indices in the same order. Blanks, parentheses
// and multiplication dots are the layout's choice and are not compared.
void CheckDrawnAs(const mathtext::Formula& drawn, const std::string& shown, const std::string& what);
