// SPDX-License-Identifier: GPL-3.0-or-later
// The controls the windows are built from. Each is created on a form (placed
// in its client area), takes its designer name as object name, and reports
// clicks and mouse moves through handlers the form attaches.
#pragma once

#include "framework/forms.h"
#include "framework/graphics.h"

#include <QComboBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

enum class TAlign { alNone, alTop, alRight, alClient };

class TControl : public QWidget {
public:
    TControl(TForm* form, const char* name);

    void SetBounds(int left, int top, int width, int height);
    void SetAlign(TAlign align);
    TAlign Align() const { return align_; }
    void SetVisible(bool visible);
    bool Visible() const { return !isHidden(); }
    // Cursor slot (0: the cursor of the window it lies on).
    void SetCursorSlot(int slot);
    int CursorSlot() const { return cursorSlot_; }
    int Tag = 0;

    TForm* Form() const { return form_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseMove;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The control's own click (after a left press and release over it).
    virtual void Click();
    bool pressed_ = false;

private:
    TForm* form_;
    TAlign align_ = TAlign::alNone;
    int cursorSlot_ = 0;
};

// A button drawn by the program that never takes the focus: a glyph left of
// its caption, 4 pixels apart, the pair centred with trailing blanks counted.
// The glyph's lower-left pixel colour is drawn transparent. A flat button has
// no frame and is highlighted while the pointer is over it.
class TSpeedButton : public TControl {
public:
    TSpeedButton(TForm* form, const char* name);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetFont(const TFont& font);
    void SetFlat(bool flat);
    // Runs the click handler as a click does; for assistive tools, which
    // press a button without the mouse.
    void Press();

    TPicture Glyph;
    bool Flat() const { return flat_; }

    // Where glyph and caption are drawn, for a button that is not pressed.
    QRect GlyphRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QPixmap& TransparentGlyph() const;
    int CaptionWidth() const;

    QString caption_;
    mutable int captionWidth_ = -1;
    mutable QPixmap glyph_;
    mutable quint64 glyphGeneration_ = 0;
    TFont font_;
    bool hasFont_ = false;
    bool flat_ = false;
    bool hovered_ = false;
};

// A picture area. Stretch scales the picture to the area; with Proportional it
// keeps the aspect ratio (sizes truncated) at the top-left corner; without
// Stretch it is drawn at its own size from the top-left corner, clipped. Parts
// the picture does not cover show the window's background.
class TImage : public TControl {
public:
    TImage(TForm* form, const char* name);

    TPicture Picture;
    bool Stretch = false;
    bool Proportional = false;

    // The size the picture is drawn at in an area of this size.
    static QSize DrawnSize(QSize picture, QSize area, bool stretch, bool proportional);
    QSize DrawnSize() const;
    // Where the picture is drawn now.
    DrawnArea Area() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOpaque();

    mutable QPixmap scaled_;
    mutable quint64 scaledGeneration_ = 0;
};

// Text with carriage returns as line breaks, word wrap and "&" accelerators.
// Transparent by default (the window's background shows through); an opaque
// label fills its rectangle with the window colour. AutoSize fits the label
// to its text: a word-wrapped one in height only. The text is drawn inside
// the widget's contents margins.
class TLabel : public TControl {
public:
    TLabel(TForm* form, const char* name);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetFont(const TFont& font);
    bool Transparent = true;
    bool WordWrap = false;
    void SetAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitToText();

    QString caption_;
    TFont font_;
    bool hasFont_ = false;
    bool autoSize_ = false;
};

// A panel: a raised bevel, optionally a single border line, and the window's
// background inside its frame.
class TPanel : public TControl {
public:
    TPanel(TForm* form, const char* name);
    bool SingleBorder = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class NeutralTextEdit;

// An editable drop-down: the answer box.
class TComboBox : public TControl {
public:
    TComboBox(TForm* form, const char* name);

    void SetItems(const QStringList& items);
    // Text that is one of the items makes that item current; any other text
    // leaves none current, so the arrow keys and the wheel start from the first.
    void SetText(const QString& text);
    // The height of each item in the drop-down list, in pixels.
    void SetItemHeight(int height);
    QString Text() const;
    QComboBox* Box() const { return box_; }
    // The text that stands for no answer yet: while the box shows it, it is
    // selected whenever the box gets the focus, is clicked or receives a key,
    // so that what is typed replaces it instead of landing beside it.
    void SetNeutralText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* box_;
    NeutralTextEdit* edit_;
};

// A periodic timer, enabled from the moment it gets its handler. A tick that
// falls due while a window just put on the screen waits for its first drawing
// comes right after that drawing, as a system timer's tick comes after the
// waiting repaints; a window the system never draws holds it back a second at
// most.
class TTimer : public QObject {
public:
    TTimer(TForm* form, const char* name);

    void SetInterval(int milliseconds);
    void SetOnTimer(TNotifyEvent handler);
    bool Enabled() const { return timer_.isActive(); }

private:
    void Tick();

    QTimer timer_;
    TNotifyEvent onTimer_;
    int deferred_ = 0;  // milliseconds the current tick has waited
    bool deferPending_ = false;
};
