// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/controls.h"

#include "framework/accessibility.h"
#include "framework/application.h"
#include "framework/screen.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

#include <algorithm>
#include <climits>

// Implements the controls placed on a form: a shared base that turns mouse events into handler
// calls, and the button, picture, label, panel, drop-down and timer. Changes of bounds, alignment
// or visibility go back to the form through Realign(), while changes of look such as a new caption
// or font are stored and drawn later by paintEvent. Widths, glyphs and scaled pictures that are
// slow to make are cached and made again once a mark shows them stale. Handlers run through
// Application->Guard, and the timer also asks the application's forms whether one still waits for
// its first drawing.
TControl::TControl(TForm* form, const char* name) : QWidget(form->Client()), form_(form) {
    InstallControlAccessibility();
    setObjectName(QString::fromUtf8(name));
    // Without tracking, Qt sends move events only while a button is held, and OnMouseMove would
    // miss plain hovering.
    setMouseTracking(true);
    // A new child widget counts as hidden until it is shown, so this makes Visible() true from the
    // start. Calling the QWidget method leaves out the Realign() that SetVisible makes.
    QWidget::setVisible(true);
}

// Realign() comes last here and in the next two setters, so the form lays itself out from the new
// value and not the old one.
void TControl::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    form_->Realign();
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    form_->Realign();
}

void TControl::SetVisible(bool visible) {
    QWidget::setVisible(visible);
    form_->Realign();
}

void TControl::SetCursorSlot(int slot) {
    cursorSlot_ = slot;
    // An unset cursor makes Qt use the parent widget's, so slot 0 also follows later changes of
    // the window's cursor.
    if (slot == 0) unsetCursor();
    else setCursor(Screen->CursorOf(slot));
}

// Paint is caught here because the subclasses that draw override paintEvent without calling the
// base. The form is told before the drawing itself starts.
bool TControl::event(QEvent* event) {
    if (event->type() == QEvent::Paint) form_->NoteDrawing();
    return QWidget::event(event);
}

void TControl::mousePressEvent(QMouseEvent* event) {
    // Assigned from the button of this press, so pressing another button while the left one is
    // down cancels the click. Qt's default double-click handling also calls this method, so the
    // second press of a double click counts as a click of its own.
    pressed_ = event->button() == Qt::LeftButton;
    if (pressed_) update();
}

void TControl::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even when the pointer has left it,
    // hence the test against rect(). The result is worked out before pressed_ is cleared.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    // Runs last, so a handler that opens a window or changes this control finds it already
    // released.
    if (click) Click();
}

void TControl::mouseMoveEvent(QMouseEvent*) {
    if (OnMouseMove) Application->Guard(OnMouseMove);
}

void TControl::Click() {
    if (OnClick) Application->Guard(OnClick);
}

// ---------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TForm* form, const char* name) : TControl(form, name) {
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint when the pointer enters or leaves. enterEvent and leaveEvent ask for that
    // themselves only for a flat button.
    setAttribute(Qt::WA_Hover);
    Glyph.OnChange = [this] { update(); };
}

void TSpeedButton::Press() { Click(); }

void TSpeedButton::SetCaption(const QString& caption) {
    caption_ = caption;
    captionWidth_ = -1;
    update();
}

void TSpeedButton::SetFont(const TFont& font) {
    font_ = font;
    // Until a font has been set here, paintEvent takes the text colour from the form's font.
    hasFont_ = true;
    // The widget's own font is set too, so fontMetrics() measures with the font the painter draws
    // with. The colour is not part of a QFont and stays in font_.
    setFont(font.ToQFont());
    captionWidth_ = -1;
    update();
}

// Measuring text is slow enough to matter on every repaint of a pressed button.
int TSpeedButton::CaptionWidth() const {
    // -1 means not measured; 0 could not, being the width of an empty caption. Whatever changes
    // the caption or font must put it back to -1, as SetCaption and SetFont do.
    if (captionWidth_ < 0) captionWidth_ = fontMetrics().horizontalAdvance(caption_);
    return captionWidth_;
}

void TSpeedButton::SetFlat(bool flat) {
    if (flat == flat_) return;
    flat_ = flat;
    update();
}

// The glyph with every pixel of its lower-left pixel's colour made transparent.
const QPixmap& TSpeedButton::TransparentGlyph() const {
    // The stored mark is the generation plus one, so the initial 0 matches no built glyph: at
    // generation 0 the first call compares 0 with 1 and builds.
    if (glyphGeneration_ != Glyph.Generation() + 1) {
        glyphGeneration_ = Glyph.Generation() + 1;
        // Cleared first, so a glyph that has been removed leaves a null pixmap, which paintEvent
        // skips.
        glyph_ = QPixmap();
        if (!Glyph.Empty() && !Glyph.Image().isNull()) {
            QImage image = Glyph.Image().convertToFormat(QImage::Format_ARGB32);
            // Alpha is masked off here and in the comparison, so pixels match by colour alone. The
            // 32-bit format chosen above is what lets the rows be read and written as QRgb.
            const QRgb transparent = image.pixel(0, image.height() - 1) & RGB_MASK;
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & RGB_MASK) == transparent) line[x] = 0;
            }
            glyph_ = QPixmap::fromImage(image);
        }
    }
    return glyph_;
}

// Glyph, 4 pixels, caption: the block centred, each part centred vertically.
QRect TSpeedButton::GlyphRect() const {
    const QSize glyph = Glyph.Size();
    const int spacing = glyph.isEmpty() || caption_.isEmpty() ? 0 : 4;
    // For a button 100 wide, a glyph of 16 and a caption of 40: (100 - (16 + 4 + 40)) / 2 = 20, so
    // the glyph starts at 20 and the caption at 40. A block wider than the button gives a negative
    // margin and is cut at both ends.
    const int margin = (width() - (glyph.width() + spacing + CaptionWidth())) / 2;
    return {margin, (height() - glyph.height()) / 2, glyph.width(), glyph.height()};
}

QRect TSpeedButton::CaptionRect() const {
    const QRect glyph = GlyphRect();
    // The same test as in GlyphRect; if the two differ, the caption no longer sits where the
    // centring counted it.
    const int spacing = glyph.isEmpty() || caption_.isEmpty() ? 0 : 4;
    const int textHeight = fontMetrics().height();
    return {glyph.x() + glyph.width() + spacing, (height() - textHeight) / 2,
            CaptionWidth(), textHeight};
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Both are needed, so a button whose pointer has been dragged away is drawn raised, in line
    // with mouseReleaseEvent, which gives no click there.
    const bool down = pressed_ && underMouse();
    if (!flat_) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    } else if (hovered_ || down) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.state |= QStyle::State_AutoRaise | QStyle::State_MouseOver;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    if (!TransparentGlyph().isNull()) painter.drawPixmap(GlyphRect().topLeft() + shift, TransparentGlyph());
    if (!caption_.isEmpty()) {
        painter.setPen(hasFont_ ? font_.Color : Form()->Font().Color);
        painter.drawText(CaptionRect().translated(shift), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         caption_);
    }
}

void TSpeedButton::enterEvent(QEnterEvent*) {
    // Kept up to date for framed buttons as well, so one made flat under the pointer is
    // highlighted at once.
    hovered_ = true;
    if (flat_) update();
}

void TSpeedButton::leaveEvent(QEvent*) {
    hovered_ = false;
    if (flat_) update();
}

// ---------------------------------------------------------------------------

TImage::TImage(TForm* form, const char* name) : TControl(form, name) {
    // A callback and not a stored value, so the picture gets the size and flags as they are when
    // it asks.
    Picture.DrawnIn = [this] { return Area(); };
    Picture.OnChange = [this] {
        // Comes before update(), so the opaque attribute already fits the new picture when the
        // repaint is handled.
        UpdateOpaque();
        update();
    };
}

// A picture that covers its whole area hides the window's background there,
// so the area is opaque and a new picture repaints only itself. Judged when
// the area is shown, not before: a hidden window's built-in picture, which a
// data file may yet replace, is then not even read for its size.
void TImage::UpdateOpaque() {
    if (!isVisible()) return;
    const QSize drawn = DrawnSize();
    // Qt paints nothing behind an opaque widget, so one uncovered or see-through pixel would show
    // stale contents. A picture drawn 100 by 100 in an area 200 by 100 therefore leaves the
    // attribute off.
    setAttribute(Qt::WA_OpaquePaintEvent, !Picture.Empty() && Picture.Opaque() && drawn.width() >= width() &&
                                              drawn.height() >= height());
}

void TImage::resizeEvent(QResizeEvent*) { UpdateOpaque(); }

// UpdateOpaque does nothing while the area is hidden, so changes made in that time are caught up
// with here.
void TImage::showEvent(QShowEvent*) { UpdateOpaque(); }

QSize TImage::DrawnSize(QSize picture, QSize area, bool stretch, bool proportional) {
    return DrawnArea{area, stretch, proportional}.SizeFor(picture);
}

DrawnArea TImage::Area() const { return {size(), Stretch, Proportional}; }

QSize TImage::DrawnSize() const {
    return Picture.Empty() ? QSize() : DrawnSize(Picture.Size(), size(), Stretch, Proportional);
}

void TImage::paintEvent(QPaintEvent* event) {
    if (Picture.Empty()) return;
    QPainter painter(this);
    if (!Stretch) {
        // An unscaled picture lies at 0,0, so widget and picture coordinates are the same and the
        // rectangle to repaint is also the source rectangle.
        painter.drawImage(event->rect().topLeft(), Picture.Image(), event->rect());
        return;
    }
    const QSize drawn = DrawnSize();
    // Truncated sizes can leave a side of 0, and then there is nothing to scale.
    if (drawn.isEmpty()) return;
    // Scaling a big picture is slow: keep the scaled copy for the next repaint.
    if (scaled_.size() != drawn || scaledGeneration_ != Picture.Generation() + 1) {
        // Qt's smooth scaling works on 32-bit pixels; a picture of three bytes a
        // pixel would be scaled by another way, blurring its edges.
        const QImage& picture = Picture.ImageFor(Area());
        const QImage scalable =
            picture.format() == QImage::Format_RGB888 ? picture.convertToFormat(QImage::Format_RGB32) : picture;
        // The aspect ratio is ignored because DrawnSize has already applied it where Proportional
        // asks for it.
        scaled_ = QPixmap::fromImage(scalable.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaledGeneration_ = Picture.Generation() + 1;
    }
    painter.drawPixmap(0, 0, scaled_);
}

// ---------------------------------------------------------------------------

TLabel::TLabel(TForm* form, const char* name) : TControl(form, name) {}

namespace {

// A caption's carriage returns (alone or before a line feed) as line breaks.
QString CaptionLines(QString caption) {
    // Pairs go first: "a\r\nb" becomes "a\nb", while replacing single returns first would give
    // "a\n\nb", with an empty line.
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return caption;
}

// Shared by FitToText and paintEvent, so the text is measured by the rules it is drawn by,
// including the "&" that is not shown.
constexpr int LabelTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;

} // namespace

void TLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    if (autoSize_) FitToText();
    // Needed even after a fit, since a new text of the same size causes no resize and so no
    // repaint.
    update();
}

void TLabel::SetFont(const TFont& font) {
    font_ = font;
    hasFont_ = true;
    setFont(font.ToQFont());
    if (autoSize_) FitToText();
    update();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    if (on) FitToText();
}

// A word-wrapped label keeps its width and takes the height of its lines;
// any other takes the size of its text. The margins stay around the text.
void TLabel::FitToText() {
    const QMargins margins = contentsMargins();
    // WordWrap is a plain field read here, so a change of it reaches the size of an auto-sized
    // label only at the next SetCaption, SetFont or SetAutoSize(true).
    if (WordWrap) {
        // Margins may take more than the whole width: 10 with margins of 6 and 6 leaves -2, which
        // is used as 1.
        const int textWidth = std::max(1, width() - margins.left() - margins.right());
        const QRect lines = fontMetrics().boundingRect(QRect(0, 0, textWidth, 0), LabelTextFlags | Qt::TextWordWrap,
                                                       CaptionLines(caption_));
        resize(width(), lines.height() + margins.top() + margins.bottom());
        return;
    }
    resize(fontMetrics().boundingRect(QRect(), LabelTextFlags, CaptionLines(caption_)).size().grownBy(margins));
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Transparent) painter.fillRect(rect(), clBtnFace);
    painter.setPen(hasFont_ ? font_.Color : Form()->Font().Color);
    painter.drawText(contentsRect(), LabelTextFlags | (WordWrap ? Qt::TextWordWrap : 0), CaptionLines(caption_));
}

// ---------------------------------------------------------------------------

TPanel::TPanel(TForm* form, const char* name) : TControl(form, name) {}

void TPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Comes first, since the frame is drawn on top of the background.
    Form()->PaintBackgroundFor(painter, this, event->rect());
    QRect frame = rect().adjusted(0, 0, -1, -1);
    if (SingleBorder) {
        painter.setPen(QColor(100, 100, 100));
        painter.drawRect(frame);
        frame.adjust(1, 1, -1, -1);
    }
    painter.setPen(Qt::white);
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

// ---------------------------------------------------------------------------

// The answer box's line: the neutral text is selected after the line has
// taken the focus or a click (either of which may put the caret beside it) and
// before it takes a key or typed text, which then replace it.
class NeutralTextEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QString NeutralText;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        SelectNeutralText();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLineEdit::mouseReleaseEvent(event);
        SelectNeutralText();
    }
    void keyPressEvent(QKeyEvent* event) override {
        SelectNeutralText();
        QLineEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        SelectNeutralText();
        QLineEdit::inputMethodEvent(event);
    }

private:
    void SelectNeutralText() {
        // An exact match is required, so once something else has been typed, keys and clicks leave
        // the caret alone. An empty NeutralText turns the selecting off.
        if (!NeutralText.isEmpty() && text() == NeutralText) selectAll();
    }
};

// box_ is declared before edit_ in the class, so it is already set when the line is created as its
// child. Swapping the two declarations would pass an unset pointer.
TComboBox::TComboBox(TForm* form, const char* name)
    : TControl(form, name), box_(new QComboBox(this)), edit_(new NeutralTextEdit(box_)) {
    box_->setObjectName(objectName());
    box_->setEditable(true);
    box_->setLineEdit(edit_);
    box_->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes typed text from its items by default. The completer can be
    // removed only once the box has a line edit, so this stays below setLineEdit.
    box_->setCompleter(nullptr);
    box_->lineEdit()->setMaxLength(INT_MAX);
    box_->setCursor(Qt::ArrowCursor);  // a combo box keeps its own cursors, never the window's
    setFocusProxy(box_);
}

void TComboBox::SetItems(const QStringList& items) {
    // Clearing the box also clears its edit text. The text is kept and put back through SetText,
    // which looks up its place among the new items.
    const QString text = Text();
    box_->clear();
    box_->addItems(items);
    SetText(text);
}

void TComboBox::SetText(const QString& text) {
    // findText gives -1 for text that is no item, and setting that index empties the line, so the
    // edit text must be set afterwards.
    box_->setCurrentIndex(box_->findText(text));
    box_->setEditText(text);
}

namespace {

// The list's items at a fixed height, drawn by the delegate the style chose.
class FixedHeightItems : public QAbstractItemDelegate {
public:
    FixedHeightItems(QAbstractItemDelegate* drawn, int height, QObject* owner)
        : QAbstractItemDelegate(owner), drawn_(drawn), height_(height) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        drawn_->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {drawn_->sizeHint(option, index).width(), height_};
    }

private:
    // Borrowed and never deleted here; it is used at each paint and size request, so it must
    // outlive this object.
    QAbstractItemDelegate* drawn_;
    int height_;
};

} // namespace

void TComboBox::SetItemHeight(int height) {
    box_->setItemDelegate(new FixedHeightItems(box_->itemDelegate(), height, box_));
}

QString TComboBox::Text() const { return box_->currentText(); }

void TComboBox::SetNeutralText(const QString& text) { edit_->NeutralText = text; }

void TComboBox::resizeEvent(QResizeEvent*) { box_->setGeometry(rect()); }

// ---------------------------------------------------------------------------

TTimer::TTimer(TForm* form, const char* name) : QObject(form) {
    setObjectName(QString::fromUtf8(name));
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
}

void TTimer::SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

void TTimer::SetOnTimer(TNotifyEvent handler) {
    // Set before the timer starts. A QTimer's interval is 0 by default, which fires on each pass
    // of the event loop, so SetInterval should come first.
    onTimer_ = std::move(handler);
    timer_.start();
}

namespace {

bool AnyWindowAwaitingFirstPaint() {
    for (const TForm* form : Application->Forms())
        if (form->Visible() && form->AwaitingFirstPaint()) return true;
    return false;
}

} // namespace

void TTimer::Tick() {
    constexpr int DeferStep = 20, DeferLimit = 1000;
    // The wait goes in steps of 20 ms: after 50 of them deferred_ reaches 1000 and the handler
    // runs even though a window is still undrawn.
    if (AnyWindowAwaitingFirstPaint() && deferred_ < DeferLimit) {
        // The timer keeps firing during a wait; the flag stops those ticks from starting further
        // waits, which would make deferred_ grow too fast.
        if (!deferPending_) {
            deferPending_ = true;
            // With this as context object, Qt drops the pending call if the timer object is
            // destroyed first.
            QTimer::singleShot(DeferStep, this, [this] {
                deferPending_ = false;
                deferred_ += DeferStep;
                Tick();
            });
        }
        return;
    }
    // Reset before the handler runs, so the next tick has its full second of waiting again.
    deferred_ = 0;
    if (onTimer_) Application->Guard(onTimer_);
}
