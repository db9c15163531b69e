// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_spr.h"

#include "pictures/pictures.h"
#include "windows/datafolder.h"
#include "windows/design.h"

// Shows the formula sheet under the banner. The constructor lays both out with built-in pictures,
// and the creation handler then loads the data folder's files in their place.
TSpr* Spr = nullptr;

TSpr::TSpr() {
    SetCaption(QStringLiteral("Справочник"));
    SetBounds(200, 130, 658, 600);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {0, 0, 650, 169}, TAlign::alTop, true, pictures::CourseBanner);
    Image2 = MakeImage(this, "Image2", {0, 169, 650, 1561}, TAlign::alTop, true, pictures::ReferenceSheet);
    Image2->Proportional = true;
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {480, 168, 81, 81}, QStringLiteral("Выход"),
                                   pictures::DoorGlyph);

    OnCreate = [this] { FormCreate(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

void TSpr::FormCreate() {
    // The banner loads before the sheet, the order in which CreateProgramWindows prefetches them.
    // An exception here skips the rest of the handler, the sheet included.
    Image1->Picture.LoadFromFile(CourseBannerFile);
    SetBrushStyle(TBrushStyle::bsCross);
    Image1->SetCursorSlot(crHandSlot);
    Image2->SetCursorSlot(crHandSlot);
    Image2->Picture.LoadFromFile(ReferenceSheetFile);
    SetCursorSlot(crHandSlot);
}

void TSpr::SpeedButton1Click() { Close(); }
