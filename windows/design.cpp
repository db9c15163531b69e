// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/design.h"

const TFont SansSerifFont{QStringLiteral("MS Sans Serif"), 11, clWindowText, fsRegular};

TSpeedButton* MakeSpeedButton(TForm* form, const char* name, QRect bounds, const QString& caption,
                              const char* glyph) {
    auto* button = new TSpeedButton(form, name);
    button->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    button->SetCaption(caption);
    if (glyph) button->Glyph.SetBuiltIn(glyph);
    return button;
}

TImage* MakeImage(TForm* form, const char* name, QRect bounds, TAlign align, bool stretch, const char* picture) {
    auto* image = new TImage(form, name);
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
    return box;
}

void ShowExercisePicture(TImage* image, const std::string& path) {
    try {
        image->Picture.LoadFromFile(path);
    } catch (...) {
        image->Picture.Assign(QImage());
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
