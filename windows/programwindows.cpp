// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/programwindows.h"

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
// them: decoded side by side while the windows are built.
void CreateProgramWindows() {
    PrefetchPictureFiles({CourseBannerFile, SplashFile, ReferenceSheetFile, StudyGuideFile});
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
