// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_no.h"

#include "exercise/trainer.h"
#include "pictures/pictures.h"
#include "windows/design.h"

TOK* OK = nullptr;

namespace {

const QRect DesignedBounds(448, 218, 435, 349);
const QSize WrongAnswerPictureSize(427, 315);
// A face that has the formula characters, a little larger than the window's.
const TFont ExplanationFont{QStringLiteral("Segoe UI"), 14, clWindowText, fsRegular};
constexpr int TextMargin = 12;

} // namespace

TOK::TOK() {
    SetCaption(QStringLiteral("Неверный ответ"));
    SetBounds(DesignedBounds.x(), DesignedBounds.y(), DesignedBounds.width(), DesignedBounds.height());
    SetFont(SansSerifFont);

    Image1 = MakeImage(this, "Image1", {0, 0, 427, 315}, TAlign::alClient, true, pictures::WrongAnswer,
                       QStringLiteral("Неверный ответ! Попробуйте ещё раз"));
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {152, 264, 129, 41}, QStringLiteral("OK"), nullptr);

    Label1 = new TLabel(this, "Label1");
    Label1->SetBounds(0, WrongAnswerPictureSize.height(), WrongAnswerPictureSize.width(), 0);
    Label1->setContentsMargins(TextMargin, TextMargin, TextMargin, TextMargin);
    Label1->SetFont(ExplanationFont);
    Label1->Transparent = false;
    Label1->WordWrap = true;
    Label1->SetAutoSize(true);
    Label1->SetVisible(false);

    OnCreate = [this] { FormCreate(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

void TOK::FormCreate() { SetBrushStyle(TBrushStyle::bsCross); }

void TOK::SpeedButton1Click() { Close(); }

void TOK::ShowWrongAnswer(const std::optional<TExplanation>& explanation) {
    QString text;
    if (explanation) {
        text = CourseText(explanation->Text);
        if (explanation->Section) text += QStringLiteral("\n\n") + RereadAdvice(explanation->Section);
    }
    Explain(text);
    ShowModal();
}

// The picture keeps its designed size at the top and the text goes below it,
// the dialog growing by the text's height; no text gives the designed dialog.
void TOK::Explain(const QString& text) {
    const bool explained = !text.isEmpty();
    Label1->SetCaption(text);
    Label1->SetVisible(explained);
    setAccessibleDescription(explained ? text : Image1->accessibleName());
    if (!explained && Image1->Align() == TAlign::alClient) return;  // as designed, or as the pupil sized it

    Image1->SetAlign(explained ? TAlign::alTop : TAlign::alClient);
    if (explained) Image1->SetBounds(0, 0, WrongAnswerPictureSize.width(), WrongAnswerPictureSize.height());
    const int extra = explained ? Label1->height() : 0;
    SetBounds(DesignedBounds.x(), DesignedBounds.y(), DesignedBounds.width(), DesignedBounds.height() + extra);
}

QString RereadAdvice(int section) {
    return QStringLiteral("Перечитайте раздел «%1» учебного пособия.")
        .arg(QString::fromUtf8(TrainerTopics.at(section - 1).Title));
}
