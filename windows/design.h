// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks of the window designs, shared by the window units.
#pragma once

#include "framework/vcl.h"

#include <string>

// "MS Sans Serif", 11 pixels: the font of most windows.
extern const TFont SansSerifFont;

TSpeedButton* MakeSpeedButton(TForm* form, const char* name, QRect bounds, const QString& caption,
                              const char* glyph);

// A picture area; picture is a built-in picture or nullptr for none, and
// description what a screen reader says of it.
TImage* MakeImage(TForm* form, const char* name, QRect bounds, TAlign align, bool stretch, const char* picture,
                  const QString& description);

// What screen readers say of the course banner.
inline const QString BannerDescription = QStringLiteral("Тригонометрия");

// The answer box: editable, the items "1" to "4" 13 pixels high, the text "?",
// which the pupil's typing replaces.
TComboBox* MakeAnswerBox(TForm* form, const char* name, QRect bounds);

// The neutral text of the answer box.
inline const QString NoAnswer = QStringLiteral("?");

// Loads the picture of the question or task the pupil now answers into image.
// One that cannot be loaded leaves the picture area empty rather than showing
// the picture before, a question that is no longer judged; the failure goes on
// to the error box. A screen reader reads the picture as description, followed
// by the question in words where the answer file beside the picture (the same
// name, ".txt") gives them.
void ShowExercisePicture(TImage* image, const std::string& path, const QString& description);

// Text of the course's answer files (ANSI, with numeric references) as the
// pupil reads it.
QString CourseText(const std::string& ansi);

// A label sized to its text, opaque in the window colour.
TLabel* MakePrompt(TForm* form, const char* name, QPoint place, const QString& caption);
