// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_mat.h"

#include "pictures/pictures.h"
#include "windows/datafolder.h"
#include "windows/design.h"

// Shows the study guide as one tall picture, with a button that closes the window. The constructor
// sets built-in pictures, and FormCreate then loads the guide from its file; the banner is not
// reloaded.
TMat* Mat = nullptr;

TMat::TMat() {
    SetCaption(QStringLiteral("Учебные материалы"));
    SetBounds(12, 57, 938, 694);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {0, 0, 930, 105}, TAlign::alTop, true, pictures::CourseBanner);
    // The picture ends at y = 112 + 5953 = 6065, far below the window's height of 694.
    Image2 = MakeImage(this, "Image2", {16, 112, 673, 5953}, TAlign::alNone, false, pictures::StudyGuide);
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {688, 112, 137, 57}, QStringLiteral("В главное меню"),
                                   pictures::DoorGlyph);

    OnCreate = [this] { FormCreate(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

void TMat::FormCreate() {
    SetBrushStyle(TBrushStyle::bsCross);
    Image2->Picture.LoadFromFile(StudyGuideFile);
    // Relies on the main window having filled this cursor slot.
    SetCursorSlot(crHandSlot);
}

void TMat::SpeedButton1Click() { Close(); }
