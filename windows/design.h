// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks of the window designs, shared by the window units.
#pragma once

#include "framework/vcl.h"

#include <string>

// "MS Sans Serif", 11 pixels: the font of most windows.
extern const TFont SansSerifFont;

TSpeedButton* MakeSpeedButton(TForm* form, const char* name, QRect bounds, const QString& caption,
                              const char* glyph);

// A picture area; picture is a built-in picture or nullptr for none.
TImage* MakeImage(TForm* form, const char* name, QRect bounds, TAlign align, bool stretch, const char* picture);

// The answer box: editable, the items "1" to "4" 13 pixels high, the text "?".
TComboBox* MakeAnswerBox(TForm* form, const char* name, QRect bounds);

// The neutral text of the answer box.
inline const QString NoAnswer = QStringLiteral("?");

// Loads the picture of the question or task the pupil now answers into image.
// One that cannot be loaded leaves the picture area empty rather than showing
// the picture before, a question that is no longer judged; the failure goes on
// to the error box.
void ShowExercisePicture(TImage* image, const std::string& path);

// A label sized to its text, opaque in the window colour.
TLabel* MakePrompt(TForm* form, const char* name, QPoint place, const QString& caption);
