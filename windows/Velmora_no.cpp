// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_no.h"

#include "pictures/pictures.h"
#include "windows/design.h"

TOK* OK = nullptr;

TOK::TOK() {
    SetCaption(QStringLiteral("Неверный ответ"));
    SetBounds(448, 218, 435, 349);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {0, 0, 427, 315}, TAlign::alClient, true, pictures::WrongAnswer);
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {152, 264, 129, 41}, QStringLiteral("OK"), nullptr);

    OnCreate = [this] { FormCreate(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

void TOK::FormCreate() { SetBrushStyle(TBrushStyle::bsCross); }

void TOK::SpeedButton1Click() { Close(); }
