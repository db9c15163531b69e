// SPDX-License-Identifier: GPL-3.0-or-later
// Resource paths of the pictures built into the windows (library `pictures`,
// drawn at build time by pictures/drawing).
#pragma once

namespace pictures {

// Gives the rest of the program compile-time names for files in Qt's resource system, where the
// ":/" prefix makes Qt look in the compiled-in resources instead of on disk; a path that matches
// no resource entry still compiles and fails only when it is opened.
inline constexpr char CourseBanner[] = ":/pictures/coursebanner.jpg";
inline constexpr char TestBanner[] = ":/pictures/testbanner.png";
inline constexpr char BookGlyph[] = ":/pictures/book.png";
inline constexpr char StarGlyph[] = ":/pictures/star.png";
inline constexpr char SheetGlyph[] = ":/pictures/sheet.png";
inline constexpr char QuizGlyph[] = ":/pictures/quiz.png";
inline constexpr char ArrowGlyph[] = ":/pictures/arrow.png";
inline constexpr char DoorGlyph[] = ":/pictures/door.png";
inline constexpr char TopicGlyph[] = ":/pictures/topic.png";
inline constexpr char CheckGlyph[] = ":/pictures/check.png";
inline constexpr char Splash[] = ":/pictures/splash.jpg";
inline constexpr char WrongAnswer[] = ":/pictures/wrong.png";
inline constexpr char ReferenceSheet[] = ":/pictures/referencesheet.png";
inline constexpr char StudyGuide[] = ":/pictures/studyguide.png";
// Raw pixels in the layout PixelsFile writes, to be read with ReadPixelsFile: 8 bytes of size,
// then 4 per pixel, so 16 x 16 takes 1032 bytes. Qt's own image readers don't know this layout.
inline constexpr char Icon[] = ":/pictures/icon.argb";
inline constexpr char IconIco[] = ":/pictures/icon.ico";

}  // namespace pictures
