// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/forms.h"

#include "framework/application.h"
#include "framework/controls.h"
#include "framework/screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

// The client area: draws the window's background and takes the window's own
// clicks and mouse moves (those over no control).
class TFormClient : public QWidget {
public:
    // Without mouse tracking Qt sends moves only while a button is held, and OnMouseMove would
    // miss plain hovering.
    explicit TFormClient(TForm* form) : QWidget(nullptr), form_(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        form_->PaintBackgroundFor(painter, this, event->rect());
        // Ends the wait for the first paint and stops Realign from putting the stored scroll
        // position back, so the user's own scrolling holds from here on.
        form_->NoteDrawing();
    }
    void mouseMoveEvent(QMouseEvent*) override {
        if (form_->OnMouseMove) Application->Guard(form_->OnMouseMove);
    }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click needs the left button both pressed and released over the client area. Dragging
        // out before the release, or pressing another button in between, cancels it.
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click && form_->OnClick) Application->Guard(form_->OnClick);
    }

private:
    TForm* form_;
    bool pressed_ = false;
};

namespace {

// What a sizeable frame with a caption adds to the client size.
const QSize SizeableFrame(8, 34);

// Qt keeps children in the order they were added unless one is raised or lowered; Realign relies
// on this order for stacking.
std::vector<TControl*> ControlsOf(const QWidget* client) {
    std::vector<TControl*> controls;
    for (QObject* child : client->children())
        if (auto* control = dynamic_cast<TControl*>(child)) controls.push_back(control);
    return controls;
}

} // namespace

TForm::TForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    client_ = new TFormClient(this);
    // The scroll area takes ownership and makes the client a child of its viewport, so the form
    // never deletes client_ itself.
    scrollBox_->setWidget(client_);
    // Resizes of the viewport arrive in TForm::eventFilter, which lays the controls out again.
    scrollBox_->viewport()->installEventFilter(this);
    layout->addWidget(scrollBox_);
}

// Key preview: the window sees every key typed into it before the control it
// goes to; only the key's first delivery counts, not its way up to the parents.
class TKeyPreview : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so eventFilter has to
    // narrow them down to this form's keys.
    explicit TKeyPreview(TForm* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !form_->isVisible() || !form_->OnKeyPress) return false;
        QWidget* first = QApplication::focusWidget();
        // With the focus nowhere or in another window, the form itself counts as the first
        // receiver.
        if (!first || first->window() != form_) first = form_;
        if (watched == first && TypesCharacter(*static_cast<QKeyEvent*>(event))) Application->Guard(form_->OnKeyPress);
        // The key is never consumed here; the focused control still gets it after OnKeyPress.
        return false;
    }

private:
    TForm* form_;
};

TForm::~TForm() = default;

QWidget* TForm::Client() const { return client_; }

void TForm::SetBounds(int left, int top, int width, int height) {
    // The frame is taken off the outer bounds: 408 x 334 leaves 400 x 300 when sizeable and stays
    // 408 x 334 with bsNone. The border style has to be set first, since changing it later does
    // not resize the window.
    const QSize frame = borderStyle_ == TBorderStyle::bsNone ? QSize(0, 0) : SizeableFrame;
    resize(width - frame.width(), height - frame.height());
    if (position_ != TPosition::poDefault) move(left, top);
}

// A window placed by default stands where the window system puts a new
// window, whatever place its bounds name.
void TForm::SetPosition(TPosition position) {
    position_ = position;
    // An earlier move() marks the window as explicitly placed; clearing the mark hands the choice
    // back to the window system.
    if (position == TPosition::poDefault) setAttribute(Qt::WA_Moved, false);
}

void TForm::SetCaption(const QString& caption) { setWindowTitle(caption); }

QString TForm::Caption() const { return windowTitle(); }

void TForm::SetBrushStyle(TBrushStyle style) {
    brushStyle_ = style;
    update();
    for (QWidget* child : client_->findChildren<QWidget*>()) child->update();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    setFont(font.ToQFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, font.Color);
    setPalette(palette);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    setWindowFlag(Qt::FramelessWindowHint, style == TBorderStyle::bsNone);
}

void TForm::SetKeyPreview(bool on) {
    // Asking for the present state again does nothing; a second filter would run OnKeyPress twice
    // for each key.
    if (on == (keyPreview_ != nullptr)) return;
    if (on) keyPreview_ = new TKeyPreview(this);
    else delete std::exchange(keyPreview_, nullptr);
}

void TForm::SetCursorSlot(int slot) {
    cursorSlot_ = slot;
    if (slot == 0) client_->unsetCursor();
    else client_->setCursor(Screen->CursorOf(slot));
}

// Free controls count by their far edges, top ones by summed height, right ones by summed width. A
// free control at (10, 20) of 100 x 50, a top one 40 high and a right one 30 wide give 140 x 70.
QSize TForm::ScrollExtent() const {
    int right = 0, bottom = 0, topStack = 0, rightStack = 0;
    for (const TControl* control : ControlsOf(client_)) {
        if (!control->Visible()) continue;
        const QRect bounds = control->geometry();
        switch (control->Align()) {
        case TAlign::alNone:
            right = std::max(right, bounds.x() + bounds.width());
            bottom = std::max(bottom, bounds.y() + bounds.height());
            break;
        case TAlign::alTop: topStack += bounds.height(); break;
        case TAlign::alRight: rightStack += bounds.width(); break;
        // A client-aligned control takes whatever is left; counting its current size would keep
        // the area from shrinking again.
        case TAlign::alClient: break;
        }
    }
    return {right + rightStack, std::max(bottom, topStack)};
}

// Aligned controls take the client area in creation order: top ones stacked
// from the top across the whole width, right ones from the right edge down to
// the bottom, a client one the rest. Where the controls reach past the visible
// area the client area grows to hold them and the scroll bars show.
void TForm::Realign() {
    // Each dimension is the larger of the two: an extent of 500 x 200 in a viewport of 400 x 300
    // gives 500 x 300.
    const QSize content = ScrollExtent().expandedTo(scrollBox_->viewport()->size());
    if (client_->size() != content) client_->resize(content);

    // The three passes must run in this order: right controls start below the final top stack, and
    // client controls need both the top and right limits.
    int top = 0, right = content.width();
    const auto controls = ControlsOf(client_);
    for (TControl* control : controls)
        if (control->Visible() && control->Align() == TAlign::alTop) {
            control->setGeometry(0, top, content.width(), control->height());
            top += control->height();
        }
    for (TControl* control : controls)
        if (control->Visible() && control->Align() == TAlign::alRight) {
            right -= control->width();
            control->setGeometry(right, top, control->width(), content.height() - top);
        }
    for (TControl* control : controls)
        if (control->Visible() && control->Align() == TAlign::alClient)
            control->setGeometry(0, top, right, content.height() - top);

    // Repeated on each layout until the first drawing, because the scroll bar clamps the value to
    // the range it has at that moment.
    if (applyStoredScroll_) scrollBox_->verticalScrollBar()->setValue(storedScroll_);
}

void TForm::PaintBackgroundFor(QPainter& painter, const QWidget* widget, const QRect& area) const {
    // The negated offset lines the brush pattern up across widgets: one at (30, 10) in the client
    // area draws with origin (-30, -10). The widget must lie inside client_.
    const QPoint origin = widget == client_ ? QPoint(0, 0) : -widget->mapTo(client_, QPoint(0, 0));
    PaintWindowBackground(painter, area, clBtnFace, brushStyle_, origin);
}

void TForm::Show() {
    if (Visible()) {
        BringToFront();
        return;
    }
    if (OnShow) Application->Guard(OnShow);
    PutOnScreen();
}

void TForm::ShowModal() {
    if (Visible()) throw std::logic_error("Cannot make a visible window modal");
    // The pointer clears itself if that window is destroyed while the loop runs.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalResult_ = 0;
    // Set before OnShow runs, so that a Close from the handler takes the modal path and leaves a
    // non-zero modalResult_.
    modalLoop_ = &loop;
    if (OnShow) Application->Guard(OnShow);
    // A show handler that closed the window keeps it off the screen.
    if (modalResult_ == 0) {
        PutOnScreen();
        loop.exec(QEventLoop::DialogExec);
    }
    modalLoop_ = nullptr;
    hide();
    // Qt applies a change of modality only to a hidden window, hence after hide().
    setWindowModality(Qt::NonModal);
    if (previous && previous->isVisible()) previous->activateWindow();
}

void TForm::Close() {
    // The modal case comes first, so a main form shown modally ends its loop and not the program.
    if (modalLoop_) {
        constexpr int mrCancel = 2;
        modalResult_ = mrCancel;
        modalLoop_->exit();
    } else if (Application->MainForm == this) {
        Application->Terminate();
    } else {
        hide();
    }
}

void TForm::BringToFront() {
    raise();
    activateWindow();
}

void TForm::PutOnScreen() {
    awaitingPaint_ = true;
    // Only the first showing restores the stored scroll position.
    applyStoredScroll_ = !shownBefore_;
    if (position_ == TPosition::poDesktopCenter) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // A window 800 wide on a desktop 1920 wide starts 560 from its left edge; one larger than
        // the desktop starts at the edge, not before it.
        move(desktop.x() + std::max(0, (desktop.width() - width()) / 2),
             desktop.y() + std::max(0, (desktop.height() - height()) / 2));
    }
    if (windowState_ == TWindowState::wsMaximized) showMaximized();
    else show();
    Realign();
    shownBefore_ = true;
    BringToFront();
}

void TForm::closeEvent(QCloseEvent* event) {
    // Qt must not close the window itself; Close decides between ending the loop, ending the
    // program and hiding.
    event->ignore();
    Close();
}

bool TypesCharacter(const QKeyEvent& event) {
    if (event.modifiers() & Qt::AltModifier) return false;
    const QString text = event.text();
    // Backspace gives the character 0x08 and passes, while Delete gives 0x7f and is left out.
    return !text.isEmpty() && text.front() != QLatin1Char('\t') && text.front().unicode() != 0x7f;
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // With key preview on, TKeyPreview has already run the handler for this key, and running it
    // here would repeat it.
    if (!keyPreview_ && OnKeyPress && TypesCharacter(*event)) {
        Application->Guard(OnKeyPress);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollBox_->viewport() && event->type() == QEvent::Resize) Realign();
    return false;
}
