// SPDX-License-Identifier: GPL-3.0-or-later
// The splash: a borderless picture centred on the desktop, shown once at
// start-up. It closes on a click, on a key that types a character, or on the
// first tick of its timer, which runs from the window's creation.
#pragma once

#include "framework/vcl.h"

class TLogo : public TForm {
public:
    TLogo();

    // The splash picture's place: the whole window.
    static constexpr QRect SplashBounds{0, 0, 621, 607};

    TImage* Image1;
    TTimer* Timer1;

    void FormClick();
    void FormKeyPress();
    void Timer1Timer();
    void Image1Click();
    void FormCreate();
};

extern TLogo* Logo;
