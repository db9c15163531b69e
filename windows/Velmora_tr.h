// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's topic window: nine topic buttons, each starting a series of
// its topic and showing the question window, and a button back to the main
// window.
#pragma once

#include "framework/vcl.h"

class TTr : public TForm {
public:
    TTr();

    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton8;
    TImage* Image1;
    TSpeedButton* SpeedButton12;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton4;
    TPanel* Panel1;

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton5Click();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton12Click();
    void SpeedButton9Click();
    void SpeedButton8Click();
    void SpeedButton7Click();
    void SpeedButton4Click();

private:
    TSpeedButton* MakeTopicButton(const char* name, QRect bounds, int topic, int trailingBlanks);
    void StartTopic(int topic);
};

extern TTr* Tr;
