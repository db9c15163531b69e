// SPDX-License-Identifier: GPL-3.0-or-later
// What the program and its commands share as commands a user calls: the
// language they speak (this header), whether there is a display to show a
// window on (display.h) and a thread to draw it with (threads.h), and the
// options every command answers alike (standardoptions.h). Plain C++,
// without Qt, so that a command can answer before it sets up anything else.
#pragma once

enum class Language { English, Russian };

// Russian when the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty starts with "ru"; on Windows, when the user's interface language is
// Russian. English otherwise.
Language SystemLanguage();

// The text in the system's language; both are UTF-8.
const char* InSystemLanguage(const char* english, const char* russian);
