// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_pros.h"

#include "exercise/trainer.h"
#include "framework/picturefile.h"
#include "pictures/pictures.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_no.h"
#include "windows/Velmora_tr.h"
#include "windows/design.h"

// Runs one series of questions. Showing the window opens the series and draws the picture
// OpenSeries names; each check hands the typed text to CheckAnswer, whose result leads to the
// wrong-answer dialog, another picture or the closing message. The question and variant numbers
// come from TrainerSeries and the final counts from SeriesTally, so StartSeries has to run before
// the window is shown.
TPros* Pros = nullptr;

namespace {

// "раз" after 1, 21, ...; "раза" after 2-4, 22-24, ...; "раз" otherwise.
QString Times(int count) {
    // The teens keep the plain form even when they end in 2 to 4: 12 gives last 2 but lastTwo 12,
    // hence "12 раз", while 22 gives "22 раза".
    const int lastTwo = count % 100, last = count % 10;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    return QString::number(count) + (few ? QStringLiteral(" раза") : QStringLiteral(" раз"));
}

} // namespace

std::string SeriesEndMessage(const TSeriesTally& tally) {
    constexpr std::size_t ShownMistakes = 3;
    QString message = QString::fromStdString(SeriesCompleteMessage) +
                      QStringLiteral("\nС первой попытки: %1 из %2.").arg(tally.SolvedAtFirstTry).arg(tally.Solved);
    const std::vector<TMistake> mistakes = MostFrequentMistakes(tally, ShownMistakes);
    if (!mistakes.empty()) message += QStringLiteral("\nЧаще всего встречались ошибки:");
    for (const TMistake& mistake : mistakes) {
        // Both values go into one arg call, which fills the places in a single pass, so a "%2"
        // inside the mistake's text would stay as it is.
        message += QStringLiteral("\n— %1 (%2).").arg(CourseText(mistake.Kind), Times(mistake.Count));
        // Zero means no section and must not reach RereadAdvice, which looks up the title at
        // section - 1.
        if (mistake.Section) message += QLatin1Char(' ') + RereadAdvice(mistake.Section);
    }
    return message.toStdString();
}

TPros::TPros() {
    SetCaption(QStringLiteral("Pros"));
    SetBounds(148, 143, 806, 592);
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {96, 112, 657, 329}, TAlign::alNone, false, nullptr,
                       QStringLiteral("Уравнение"));
    La = MakePrompt(this, "La", {352, 488}, QStringLiteral("Введите номер варианта ответа"));
    Image2 = MakeImage(this, "Image2", {0, 0, 798, 105}, TAlign::alTop, true, pictures::CourseBanner,
                       BannerDescription);
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {88, 456, 201, 73}, QString(), pictures::CheckGlyph);
    SpeedButton1->setAccessibleName(QStringLiteral("Далее"));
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

// StartTopic also calls this directly when the window is already up, so it has to reset both the
// picture and the answer box.
void TPros::FormShow() {
    ShowQuestion(OpenSeries());
    ComboBox1->SetText(NoAnswer);
}

// The question's picture; the pictures the answer can lead to are decoded
// meanwhile, while the pupil thinks.
void TPros::ShowQuestion(const std::string& picturePath) {
    ShowExercisePicture(Image1, picturePath,
                        QStringLiteral("Уравнение, вопрос %1, вариант %2")
                            .arg(QString::fromStdString(TrainerSeries.QuestionNo),
                                 QString::fromStdString(TrainerSeries.VariantNo)));
    // Reached only when the picture has loaded, since a failed load throws. The paths are asked
    // for when the callback runs, not here.
    AfterDrawing(this, [] {
        const std::vector<std::string> paths = NextPicturePaths();
        PrefetchPictureFiles({paths.begin(), paths.end()});
    });
}

void TPros::SpeedButton1Click() {
    const CheckResult result = CheckAnswer(Utf8ToAnsi(ComboBox1->Text().toStdString()));
    // The dialog is modal, so the code below waits until it closes. A wrong answer stays in the
    // box; a right one brings back "?".
    if (!result.Correct) OK->ShowWrongAnswer(result.Explanation);
    else ComboBox1->SetText(NoAnswer);

    if (result.Complete) {
        ShowMessage(SeriesEndMessage(SeriesTally));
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
