// SPDX-License-Identifier: GPL-3.0-or-later
// Forms: the program's top-level windows.
#pragma once

#include "framework/graphics.h"

#include <QWidget>

#include <functional>
#include <string>

class QEventLoop;
class QScrollArea;
class TControl;
class TFormClient;
class TKeyPreview;

using TNotifyEvent = std::function<void()>;

enum class TWindowState { wsNormal, wsMaximized };
enum class TPosition { poDesigned, poDefault, poDesktopCenter };
enum class TBorderStyle { bsSizeable, bsNone };

// A window with a client area that scrolls automatically when its controls
// reach past it. Controls are placed in the client area's coordinates.
//
// Show: from hidden, runs OnShow first, then puts the window on the screen and
// brings it to the front; on a visible window it only brings it to the front.
// ShowModal: runs OnShow, shows the window, blocks the other windows and runs a
// nested loop until Close; then hides it and activates the window that was
// active before. A window that its show handler closes never reaches the
// screen. Close: ends a modal loop once the current handler returns, ends the
// program on the main form, hides any other form. The caption bar's close box
// does the same as Close.
class TForm : public QWidget {
public:
    TForm();
    ~TForm() override;

    // Outer bounds as designed (frame included).
    void SetBounds(int left, int top, int width, int height);
    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetBrushStyle(TBrushStyle style);
    TBrushStyle BrushStyle() const { return brushStyle_; }
    void SetFont(const TFont& font);
    const TFont& Font() const { return font_; }
    void SetWindowState(TWindowState state) { windowState_ = state; }
    // poDefault: the window system chooses the place (the designed left and
    // top are not used); poDesktopCenter: centred when put on the screen.
    void SetPosition(TPosition position);
    void SetBorderStyle(TBorderStyle style);
    void SetKeyPreview(bool on);
    // Cursor slot of the client area (0: the ordinary arrow).
    void SetCursorSlot(int slot);
    int CursorSlot() const { return cursorSlot_; }
    // The scroll position the design was stored with, applied when first shown.
    void SetStoredScroll(int vertical) { storedScroll_ = vertical; }

    // The widget controls are placed on.
    QWidget* Client() const;
    QScrollArea* ScrollBox() const { return scrollBox_; }
    QSize ScrollExtent() const;
    // Lays the aligned controls out again and updates the scroll range.
    void Realign();
    // Draws the window's background into area of widget (in widget coordinates).
    void PaintBackgroundFor(QPainter& painter, const QWidget* widget, const QRect& area) const;

    void Show();
    void ShowModal();
    void Close();
    void BringToFront();
    void Hide() { hide(); }
    bool Visible() const { return !isHidden(); }
    bool Modal() const { return modalLoop_ != nullptr; }
    // Non-zero once a close has asked the modal showing to end (mrCancel).
    int ModalResult() const { return modalResult_; }
    // True from being put on the screen until its first drawing.
    bool AwaitingFirstPaint() const { return awaitingPaint_; }
    // Called by the window's parts as they are drawn: a picture covering the
    // whole client area leaves the client itself undrawn.
    void NoteDrawing() { awaitingPaint_ = applyStoredScroll_ = false; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnClick;
    TNotifyEvent OnKeyPress;
    TNotifyEvent OnMouseMove;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PutOnScreen();

    QScrollArea* scrollBox_;
    TFormClient* client_;
    TBrushStyle brushStyle_ = TBrushStyle::bsSolid;
    TFont font_;
    TWindowState windowState_ = TWindowState::wsNormal;
    TPosition position_ = TPosition::poDesigned;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    TKeyPreview* keyPreview_ = nullptr;
    int cursorSlot_ = 0;
    int storedScroll_ = 0;
    bool shownBefore_ = false;
    bool applyStoredScroll_ = false;
    bool awaitingPaint_ = false;
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = 0;
};

// True for a key press that types a character (letters, digits, space, Enter,
// Escape, Backspace), false for Tab, arrows, function keys, modifiers and Alt
// combinations.
bool TypesCharacter(const QKeyEvent& event);
