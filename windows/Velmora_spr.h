// SPDX-License-Identifier: GPL-3.0-or-later
// The reference window: the course banner and a sheet of trigonometric
// formulas fitted to the window's width, to scroll through.
#pragma once

#include "framework/vcl.h"

class TSpr : public TForm {
public:
    TSpr();

    TImage* Image1;
    TImage* Image2;
    TSpeedButton* SpeedButton1;

    void FormCreate();
    void SpeedButton1Click();
};

extern TSpr* Spr;
