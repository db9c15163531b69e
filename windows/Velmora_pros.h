// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's question window: the current question picture, the answer box
// and the check button; a wrong answer brings the wrong-answer dialog and then
// the next variant, the last right answer ends the series with a message.
#pragma once

#include "framework/vcl.h"

#include <string>

class TPros : public TForm {
public:
    TPros();

    TImage* Image1;
    TLabel* La;
    TImage* Image2;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TComboBox* ComboBox1;
    TSpeedButton* SpeedButton3;

    void FormCreate();
    void FormShow();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton3Click();

private:
    void ShowQuestion(const std::string& picturePath);
};

extern TPros* Pros;
