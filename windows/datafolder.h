// SPDX-License-Identifier: GPL-3.0-or-later
// The data files the windows load when they are created, as the program
// composes their paths (backslashes; letter case does not matter).
#pragma once

#include <string>

inline const std::string HintTextFile = "data\\text\\text.txt";
inline const std::string CourseBannerFile = "data\\pict\\velmora.jpg";
inline const std::string HandCursorFile = "data\\cur\\cp_07han.cur";
inline const std::string SplashFile = "data\\pict\\logo.jpg";
inline const std::string ReferenceSheetFile = "Data\\spr\\1.bmp";
inline const std::string StudyGuideFile = "data\\Study\\txt.bmp";
