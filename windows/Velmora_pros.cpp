// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_pros.h"

#include "exercise/trainer.h"
#include "framework/picturefile.h"
#include "pictures/pictures.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_no.h"
#include "windows/Velmora_tr.h"
#include "windows/design.h"

TPros* Pros = nullptr;

TPros::TPros() {
    SetCaption(QStringLiteral("Pros"));
    SetBounds(148, 143, 806, 592);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {96, 112, 657, 329}, TAlign::alNone, false, nullptr);
    La = MakePrompt(this, "La", {352, 488}, QStringLiteral("Введите номер варианта ответа"));
    Image2 = MakeImage(this, "Image2", {0, 0, 798, 105}, TAlign::alTop, true, pictures::CourseBanner);
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {88, 456, 201, 73}, QString(), pictures::CheckGlyph);
    SpeedButton3 = MakeSpeedButton(this, "SpeedButton3", {640, 424, 129, 57}, QStringLiteral("Другой тест       "),
                                   pictures::DoorGlyph);
    SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", {640, 480, 129, 57}, QStringLiteral("В главное меню"),
                                   pictures::DoorGlyph);
    ComboBox1 = MakeAnswerBox(this, "ComboBox1", {528, 488, 41, 21});

    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
}

void TPros::FormCreate() {
    SetBrushStyle(TBrushStyle::bsCross);
    SetCursorSlot(crHandSlot);
}

void TPros::FormShow() {
    ShowQuestion(OpenSeries());
    ComboBox1->SetText(NoAnswer);
}

// The question's picture; the pictures the answer can lead to are decoded
// meanwhile, while the pupil thinks.
void TPros::ShowQuestion(const std::string& picturePath) {
    ShowExercisePicture(Image1, picturePath);
    AfterDrawing(this, [] { PrefetchPictureFiles(NextPicturePaths()); });
}

void TPros::SpeedButton1Click() {
    const CheckResult result = CheckAnswer(Utf8ToAnsi(ComboBox1->Text().toStdString()));
    if (!result.Correct) OK->ShowModal();
    else ComboBox1->SetText(NoAnswer);

    if (result.Complete) {
        ShowMessage(SeriesCompleteMessage);
        Close();
    } else {
        ShowQuestion(result.PicturePath);
    }
}

void TPros::SpeedButton3Click() {
    Close();
    Tr->Show();
}

void TPros::SpeedButton2Click() {
    Close();
    Tr->Close();
    Form1->Show();
}
