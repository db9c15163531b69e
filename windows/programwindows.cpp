#include "windows/programwindows.h"

#include "windows/Velmora_kontr.h"
#include "windows/Velmora_logo.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_mat.h"
#include "windows/Velmora_no.h"
#include "windows/Velmora_pros.h"
#include "windows/Velmora_spr.h"
#include "windows/Velmora_tr.h"

void CreateProgramWindows() {
    Application->CreateForm(Form1);
    Application->CreateForm(Logo);
    Application->CreateForm(Spr);
    Application->CreateForm(Tr);
    Application->CreateForm(Pros);
    Application->CreateForm(OK);
    Application->CreateForm(Kontr);
    Application->CreateForm(Mat);
}
