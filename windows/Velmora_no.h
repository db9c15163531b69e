// SPDX-License-Identifier: GPL-3.0-or-later
// The wrong-answer dialog: a picture saying the answer is wrong and to try
// again, closed only by its "OK" button or its close box.
#pragma once

#include "framework/vcl.h"

class TOK : public TForm {
public:
    TOK();

    TImage* Image1;
    TSpeedButton* SpeedButton1;

    void FormCreate();
    void SpeedButton1Click();
};

extern TOK* OK;
