// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the course banner, the main menu (study guide, reference
// sheet, trainer, control tests), the test-variant submenu, the exit button and
// the hint text. Creating it loads the hand cursor into cursor slot 1 for every
// window; showing it first shows the splash.
#pragma once

#include "framework/vcl.h"

class TForm1 : public TForm {
public:
    TForm1();

    // The course banner's place: across the top, the widest and tallest of
    // the windows' banners.
    static constexpr QRect BannerBounds{0, 0, 1140, 169};

    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton4;
    TImage* Image1;
    TPanel* Panel1;
    TLabel* Label1;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton10;
    TSpeedButton* SpeedButton11;
    TImage* Image2;
    TSpeedButton* SpeedButton5;

    void FormShow();
    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton10MouseMove();
    void FormMouseMove();
    void Panel1MouseMove();
    void Label1MouseMove();
    void SpeedButton3MouseMove();
    void SpeedButton4MouseMove();
    void SpeedButton1MouseMove();
    void SpeedButton2MouseMove();
    void SpeedButton9MouseMove();
    void SpeedButton8MouseMove();
    void SpeedButton6MouseMove();
    void SpeedButton7MouseMove();
    void SpeedButton11MouseMove();
    void Image1MouseMove();
    void SpeedButton11Click();
    void SpeedButton3Click();
    void SpeedButton7Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton2Click();
    void SpeedButton5Click();

private:
    // The hover highlight: the submenu buttons lose their flat look again.
    void ResetSubmenuHighlight();
    void StartControlTest(const TSpeedButton* button, int variant);
};

extern TForm1* Form1;

// The message when the hand cursor cannot be loaded.
extern const std::string CursorMessage;
