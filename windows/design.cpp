// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/design.h"

#include "exercise/explanations.h"
#include "framework/ansi.h"

// Builds the controls the windows have in common and fills them with course material. The Make
// functions create a control on the given form, apply its designed place and look, and return it
// for the window to keep and wire up. ShowExercisePicture and CourseText serve later, when
// questions and explanations appear.
const TFont SansSerifFont{QStringLiteral("MS Sans Serif"), 11, clWindowText, fsRegular};

TSpeedButton* MakeSpeedButton(TForm* form, const char* name, QRect bounds, const QString& caption,
                              const char* glyph) {
    auto* button = new TSpeedButton(form, name);
    button->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    button->SetCaption(caption);
    // A null glyph leaves a button with its caption alone, as in the wrong-answer dialog.
    if (glyph) button->Glyph.SetBuiltIn(glyph);
    return button;
}

TImage* MakeImage(TForm* form, const char* name, QRect bounds, TAlign align, bool stretch, const char* picture,
                  const QString& description) {
    auto* image = new TImage(form, name);
    image->setAccessibleName(description);
    image->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    image->SetAlign(align);
    image->Stretch = stretch;
    if (picture) image->Picture.SetBuiltIn(picture);
    return image;
}

TComboBox* MakeAnswerBox(TForm* form, const char* name, QRect bounds) {
    auto* box = new TComboBox(form, name);
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    box->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    box->SetItemHeight(13);
    box->SetText(NoAnswer);
    // On Linux a screen reader takes an editable box's name from its text,
    // so what the box is for goes into its description as well.
    const QString purpose = QStringLiteral("Номер варианта ответа");
    box->setAccessibleName(purpose);
    // The inner editable box is a widget of its own, so it needs the name as well as the control
    // around it.
    box->Box()->setAccessibleName(purpose);
    box->Box()->setAccessibleDescription(purpose);
    box->SetNeutralText(NoAnswer);
    return box;
}

void ShowExercisePicture(TImage* image, const std::string& path, const QString& description) {
    // Only the part after the last dot is replaced: "a\2.bmp" gives "a\2.txt".
    const std::string words = ReadQuestionWords(path.substr(0, path.rfind('.')) + ".txt");
    image->setAccessibleName(words.empty() ? description : description + QStringLiteral(". ") + CourseText(words));
    try {
        image->Picture.LoadFromFile(path);
    } catch (...) {
        image->Picture.Assign(QImage());
        // Passes the same exception on to the caller, so whatever follows the call there is
        // skipped.
        throw;
    }
}

TLabel* MakePrompt(TForm* form, const char* name, QPoint place, const QString& caption) {
    auto* label = new TLabel(form, name);
    label->move(place);
    label->Transparent = false;
    label->SetCaption(caption);
    label->SetAutoSize(true);
    return label;
}

QString CourseText(const std::string& ansi) {
    // References are expanded after the conversion because they can name characters the ANSI code
    // page lacks, which UTF-8 can hold.
    return QString::fromStdString(ExpandCharacterReferences(AnsiToUtf8(ansi)));
}
