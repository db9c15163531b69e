// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings of the pictures built into the program's windows.
//
// Each picture has one drawing function that takes the size to draw at: its
// design is laid out for the size in PictureTable and scaled to the size asked
// for, so the course renderer can draw the banner and the splash for a data
// folder at any size. PictureTable lists every picture the build draws into
// the program's resources; adding a picture takes its drawing function and one
// row there.
//
// The drawings are deterministic: the same fonts give the same pixels on every
// run. They need a script, a sans and a serif face (MissingFonts()).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <span>

namespace pictures {

// Sizes the windows are designed for: the program carries these pictures at
// them, and the demo course draws its data-folder copies at them too.
inline constexpr QSize CourseBannerSize(3564, 799);
inline constexpr QSize SplashSize(1731, 1688);
inline constexpr QSize ReferenceSheetSize(409, 1432);
inline constexpr QSize StudyGuideSize(671, 5949);

// The course title in script letters with a right triangle and formulas.
QImage DrawCourseBanner(QSize size);
// "Тесты" in script letters on a wavy magenta and green ground.
QImage DrawTestBanner(QSize size);
// A coordinate plane with a circle about the origin and a pyramid in perspective.
QImage DrawSplash(QSize size);
// The sheet of trigonometric formulas (referencesheet.h), 24-bit.
QImage DrawReferenceSheet(QSize size);
// The study guide (studyguide.h), 24-bit.
QImage DrawStudyGuide(QSize size);
// An olive-green star with "Неверный ответ! Попробуйте ещё раз" in four lines.
QImage DrawWrongAnswer(QSize size);

// Speed-button glyphs. A glyph's lower-left pixel colour is drawn transparent,
// so each ground is chosen with that in mind (see the functions' comments).
QImage DrawBookGlyph(QSize size);   // 8 bits per pixel with a palette
QImage DrawStarGlyph(QSize size);
QImage DrawSheetGlyph(QSize size);
QImage DrawQuizGlyph(QSize size);
QImage DrawArrowGlyph(QSize size);
QImage DrawDoorGlyph(QSize size);
QImage DrawTopicGlyph(QSize size);
QImage DrawCheckGlyph(QSize size);

// The application icon, designed at 32 x 32 on a transparent ground. Up to
// that size its lines are one pixel wide and unsmoothed, in two colours of the
// classic 16; larger, they are drawn at the size asked for and smoothed.
QImage DrawIcon(QSize size);
// The same drawing as scalable vector graphics, its view box the 32 x 32 design.
QByteArray IconSvg();
// The sizes the icon is drawn at for an icon file and for the desktop's icon theme.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Icon: an icon file (.ico) of PNG images, as Windows reads them since Vista.
// Pixels: the pixels as they lie in memory (pictures/pixelsfile.h).
enum class FileFormat { Png, Jpeg, Icon, Pixels };

// A picture drawn at size; an icon file holds the drawing at each of
// IconSizes, and its size is the largest.
struct Picture {
    const char* fileName;
    QSize size;
    FileFormat format;
    QImage (*draw)(QSize size);
};

// Every picture the program carries, in the resource folder ":/pictures".
std::span<const Picture> PictureTable();

// Writes image to path in format (an icon file of that one image); the same
// image always gives the same bytes. Returns false when the file cannot be written.
bool WritePicture(const QImage& image, FileFormat format, const QString& path);
// Draws picture as its row says and writes it to path. Returns false when a
// drawing comes out at another size or the file cannot be written.
bool WriteTablePicture(const Picture& picture, const QString& path);

// An icon file holding images, in their order, each as a PNG image; each at
// most 256 x 256.
QByteArray IconFile(std::span<const QImage> images);

// For the tools that draw the pictures, before their application object: they
// need no display, so unless QT_QPA_PLATFORM names a platform they draw on
// Qt's offscreen one, where this Qt has it (the static Windows build has not,
// and draws on the system's own).
void DrawWithoutDisplay();

// The font faces the drawings need and have no installed family for, each
// named with the families that would serve ("script: Z003, Monotype Corsiva").
QStringList MissingFonts();

}  // namespace pictures
