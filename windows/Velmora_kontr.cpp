// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_kontr.h"

#include "exercise/testrun.h"
#include "pictures/pictures.h"
#include "windows/datafolder.h"
#include "windows/design.h"

// Runs one control test in a window that is reused for every run. The variant has to be chosen
// before the window is shown, because FormShow begins the run and displays the first task. Each
// answer then goes to AnswerTask, whose result carries either the next picture or the closing
// message. The class itself holds only controls, no progress through the test.
TKontr* Kontr = nullptr;

namespace {

const QString TaskDescription = QStringLiteral("Задание контрольного теста");

} // namespace

TKontr::TKontr() {
    // Replaced before each showing by the caption of the variant button that was clicked.
    SetCaption(QStringLiteral("Kontr"));
    SetBounds(96, 104, 806, 646);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {0, 0, 798, 96}, TAlign::alTop, true, nullptr,
                       BannerDescription);
    Image2 = MakeImage(this, "Image2", {88, 104, 633, 345}, TAlign::alNone, false, nullptr, TaskDescription);
    Label1 = MakePrompt(this, "Label1", {424, 456}, QStringLiteral("Введите вариант ответа"));
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {72, 456, 249, 105}, QString(), pictures::CheckGlyph);
    // The visible caption is empty, so the button's purpose is given as an accessible name.
    SpeedButton1->setAccessibleName(QStringLiteral("Проверить ответ"));
    SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", {528, 496, 129, 73}, QStringLiteral("В главное меню"),
                                   pictures::DoorGlyph);
    ComboBox1 = MakeAnswerBox(this, "ComboBox1", {552, 456, 33, 21});

    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
}

void TKontr::FormCreate() {
    Image1->Picture.LoadFromFile(CourseBannerFile);
    SetBrushStyle(TBrushStyle::bsCross);
    SetCursorSlot(crHandSlot);
}

void TKontr::FormShow() {
    ComboBox1->SetText(NoAnswer);
    // Declared outside the try, so only a failure to begin the run closes the window; showing the
    // picture is not covered by the catch.
    std::string firstTask;
    try {
        firstTask = BeginTestRun();
    } catch (...) {
        // Without its variant there is no test to run under the title the
        // variant button has set: the window closes after the error box.
        Close();
        throw;
    }
    ShowExercisePicture(Image2, firstTask, TaskDescription);
}

void TKontr::SpeedButton1Click() {
    // Read before the box is reset. If AnswerTask throws, the reset is skipped and the entered
    // answer stays.
    const AnswerResult result = AnswerTask(Utf8ToAnsi(ComboBox1->Text().toStdString()));
    ComboBox1->SetText(NoAnswer);
    if (result.Finished) {
        ShowMessage(result.Message);
        Close();
    } else {
        ShowExercisePicture(Image2, result.PicturePath, TaskDescription);
    }
}

void TKontr::SpeedButton2Click() { Close(); }
