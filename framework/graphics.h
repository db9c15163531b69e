// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, fonts, brushes and pictures as the windows describe them.
#pragma once

#include "framework/picturefile.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>
#include <thread>

class QPainter;

// The system's button-face colour: every window's colour.
inline const QColor clBtnFace(240, 240, 240);
inline const QColor clWindowText(0, 0, 0);
inline const QColor clGreen(0, 128, 0);

enum class TBrushStyle { bsSolid, bsCross, bsDiagCross };

// Fills area with a window background: solid in colour, or the 8 x 8 hatch with
// its lines in colour and white gaps. origin is where the pattern starts, so
// that every control showing the window's background lines up with it.
void PaintWindowBackground(QPainter& painter, const QRect& area, const QColor& colour, TBrushStyle style,
                           QPoint origin);

enum TFontStyle { fsRegular = 0, fsBold = 1, fsItalic = 2 };

struct TFont {
    QString Name;
    int Height = 11;  // character height in pixels
    QColor Color = clWindowText;
    int Style = fsRegular;

    QFont ToQFont() const;
};

// The faces the windows were designed with, mapped to faces this system has.
void InstallFontSubstitutions();

// Reads the system's list of fonts on a thread of its own while the caller
// goes on to other work (building windows, waiting for pictures), where the
// first text measured would read it on the spot; waits for it as it goes.
// Where the system refuses a thread, the first text reads the list as before.
class FontListReadAhead {
public:
    FontListReadAhead();
    ~FontListReadAhead();
    FontListReadAhead(const FontListReadAhead&) = delete;
    FontListReadAhead& operator=(const FontListReadAhead&) = delete;

private:
    std::thread reader_;
};

// A picture of a control: empty, loaded from a data file, or built into the
// program. A built-in picture is decoded only when it is first needed, so one
// that a data file replaces at start-up costs nothing.
class TPicture {
public:
    // Decodes the file completely, then replaces the picture; on failure the
    // old picture stays and the loader's error propagates. A JPEG is decoded
    // only as large as DrawnIn says it is drawn (framework/picturefile.h).
    void LoadFromFile(const std::string& composedPath);
    // A picture carried as a resource (":/pictures/...").
    void SetBuiltIn(const char* resourcePath);
    void Assign(const QImage& image);

    bool Empty() const;
    QSize Size() const;
    // True when no pixel of the picture is transparent.
    bool Opaque() const;
    // The picture as decoded; where it was decoded smaller than it is, Size()
    // is still its own size.
    const QImage& Image() const;
    // The picture decoded to cover the area it is drawn in: a JPEG decoded
    // smaller is decoded again larger once the area outgrows it (where memory
    // runs out, the smaller one is scaled up).
    const QImage& ImageFor(const DrawnArea& area) const;
    // Changes whenever the picture does, so drawings of it can be cached.
    quint64 Generation() const { return generation_; }

    // Called after every change, so the control showing the picture redraws it.
    std::function<void()> OnChange;
    // Where the control showing the picture draws it; at its own size if unset.
    std::function<DrawnArea()> DrawnIn;

private:
    void Replace(FilePicture picture);
    void Changed();

    mutable FilePicture file_;  // Image empty while a built-in picture is not yet decoded
    QString builtIn_;  // not yet decoded while non-empty
    mutable QSize builtInSize_;
    quint64 generation_ = 0;
};
