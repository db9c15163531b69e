// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/programwindows.h"

#include "framework/graphics.h"
#include "framework/picturefile.h"
#include "windows/Velmora_kontr.h"
#include "windows/Velmora_logo.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_mat.h"
#include "windows/Velmora_no.h"
#include "windows/Velmora_pros.h"
#include "windows/Velmora_spr.h"
#include "windows/Velmora_tr.h"
#include "windows/datafolder.h"

// The pictures the windows' creation handlers load, in the order they load
// them: decoded side by side while the windows are built, each as large as it
// is drawn. The banner decoded for the main window serves the others, whose
// banners are narrower and lower.
void CreateProgramWindows() {
    const FontListReadAhead fonts;
    PrefetchPictureFiles({{CourseBannerFile, {TForm1::BannerBounds.size(), true}},
                          {SplashFile, {TLogo::SplashBounds.size(), true, true}},
                          ReferenceSheetFile,
                          StudyGuideFile});
    Application->CreateForm(Form1);
    Application->CreateForm(Logo);
    Application->CreateForm(Spr);
    Application->CreateForm(Tr);
    Application->CreateForm(Pros);
    Application->CreateForm(OK);
    Application->CreateForm(Kontr);
    Application->CreateForm(Mat);
    DropPrefetchedPictures();  // those of handlers that failed before loading them
}
