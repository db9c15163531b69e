// SPDX-License-Identifier: GPL-3.0-or-later
// The wrong-answer dialog: a picture saying the answer is wrong and to try
// again, closed only by its "OK" button or its close box. When the answer
// file explains the chosen answer, the explanation and the section of the
// study guide to reread stand below the picture, and the dialog grows to hold
// them.
#pragma once

#include "exercise/explanations.h"
#include "framework/vcl.h"

#include <optional>
#include <string>

class TOK : public TForm {
public:
    TOK();

    TImage* Image1;
    TSpeedButton* SpeedButton1;
    TLabel* Label1;  // the explanation, shown only with one

    void FormCreate();
    void SpeedButton1Click();

    // Shows the dialog modally for a wrong answer, with its explanation or,
    // without one, exactly as designed.
    void ShowWrongAnswer(const std::optional<TExplanation>& explanation);

private:
    void Explain(const QString& text);
};

extern TOK* OK;

// «Перечитайте раздел «<title>» учебного пособия.» for a section 1..9.
QString RereadAdvice(int section);
