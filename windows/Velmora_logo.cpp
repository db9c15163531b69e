// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_logo.h"

#include "pictures/pictures.h"
#include "windows/datafolder.h"
#include "windows/design.h"

// Shows a start-up picture until a click, a key press or the timer ends it. The handlers do
// nothing but close the window, so whatever should follow the splash belongs after the caller's
// ShowModal.
TLogo* Logo = nullptr;

TLogo::TLogo() {
    SetBorderStyle(TBorderStyle::bsNone);
    SetCaption(QStringLiteral("Logo"));
    SetBounds(232, 159, SplashBounds.width(), SplashBounds.height());
    SetPosition(TPosition::poDesktopCenter);
    // Lets the form see keys before the focused control does, so OnKeyPress does not depend on
    // focus.
    SetKeyPreview(true);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", SplashBounds, TAlign::alClient, true, pictures::Splash,
                       QStringLiteral("Тригонометрические уравнения"));
    Image1->Proportional = true;

    Timer1 = new TTimer(this, "Timer1");
    Timer1->SetInterval(3000);

    OnCreate = [this] { FormCreate(); };
    OnClick = [this] { FormClick(); };
    OnKeyPress = [this] { FormKeyPress(); };
    // The picture fills the client area and receives the clicks itself, so the form's own OnClick
    // is not enough.
    Image1->OnClick = [this] { Image1Click(); };
    Timer1->SetOnTimer([this] { Timer1Timer(); });
}

void TLogo::FormCreate() {
    Image1->Picture.LoadFromFile(SplashFile);
    Image1->SetCursorSlot(crHandSlot);
    SetCursorSlot(crHandSlot);
}

void TLogo::FormClick() { Close(); }
void TLogo::FormKeyPress() { Close(); }
void TLogo::Timer1Timer() { Close(); }
void TLogo::Image1Click() { Close(); }
