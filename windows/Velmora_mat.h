// SPDX-License-Identifier: GPL-3.0-or-later
// The study guide window: the course text with worked examples, one tall
// picture drawn at its own size, to scroll through.
#pragma once

#include "framework/vcl.h"

class TMat : public TForm {
public:
    TMat();

    TImage* Image1;
    TImage* Image2;
    TSpeedButton* SpeedButton1;

    void FormCreate();
    void SpeedButton1Click();
};

extern TMat* Mat;
