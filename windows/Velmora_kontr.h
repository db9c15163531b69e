// SPDX-License-Identifier: GPL-3.0-or-later
// The control test window: the five tasks of the chosen variant, one at a
// time, each answered once; the last answer shows the count and the mark.
#pragma once

#include "framework/vcl.h"

class TKontr : public TForm {
public:
    TKontr();

    TImage* Image1;
    TImage* Image2;
    TComboBox* ComboBox1;
    TLabel* Label1;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;

    void FormCreate();
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
};

extern TKontr* Kontr;
