// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"
#include "framework/vcl.h"
#include "support/pointer.h"
#include "support/recordingdialogs.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs action from the event loop as soon as the current handler waits in one.
void Soon(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// Each test gets a fixture of its own, so events starts empty. The tests create real forms through
// Application, then drive them with synthetic mouse input or with actions queued by Soon. Handlers
// append strings to events, and comparing the whole vector at the end checks order, omissions and
// repeats together. Error boxes are checked through the recorded dialogs instead.
class Forms : public ::testing::Test {
protected:
    void SetUp() override { dialogs = &RecordDialogs(); }
    // Test bodies leave their forms alive, while the handlers still refer to the body's locals.
    // Destroying the forms here ends that and lets the next test start without them, which matters
    // where the first form created is expected to be MainForm.
    void TearDown() override { Application->DestroyForms(); }

    // CreateForm fills in the pointer it is handed, so its type selects the form class. Callers
    // must not delete the result, because TearDown disposes of it.
    template <class T = TForm>
    T* Create() {
        T* form = nullptr;
        Application->CreateForm(form);
        return form;
    }

    // Borrowed from RecordDialogs in SetUp, never deleted here.
    RecordingDialogs* dialogs = nullptr;
    std::vector<std::string> events;
};

TEST_F(Forms, ShowRunsTheShowHandlerOnlyFromHiddenAndBeforeTheScreen) {
    TForm* form = Create();
    // The handler records the visibility it finds while running, so the text itself proves that it
    // ran before the window appeared.
    form->OnShow = [&] { events.push_back(form->isVisible() ? "show while visible" : "show while hidden"); };

    form->Show();
    EXPECT_TRUE(form->isVisible());
    // Showing a window that is already visible must add no event: three calls to Show leave two
    // entries, one for each time the form was hidden.
    form->Show();
    form->Hide();
    form->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"show while hidden", "show while hidden"}));
}

TEST_F(Forms, AFailingShowHandlerStillShowsTheWindow) {
    TForm* form = Create();
    form->OnShow = [] { throw IoError(2); };
    // The exception has to be caught inside Show. If it came out here, the test would fail before
    // reaching the checks on the window and the dialog.
    form->Show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Error, "File not found."}}));
}

TEST_F(Forms, ShowModalWaitsInItsOwnLoopAndTheCallerResumesAfterClose) {
    TForm* owner = Create();
    TForm* modal = Create();
    auto* button = new TSpeedButton(modal, "SpeedButton1");
    button->SetBounds(10, 10, 80, 30);
    button->OnClick = [&] {
        events.push_back("close clicked");
        // Close only ends the wait. The handler still runs to its end, and ShowModal returns
        // afterwards, hence the order of the last three events.
        modal->Close();
        events.push_back("handler goes on after Close");
    };
    modal->OnShow = [&] { events.push_back("modal show handler"); };
    owner->Show();

    // This must be queued before ShowModal, which does not return until the window closes. The
    // timer can fire only once an event loop runs, so "before" is still recorded first although it
    // is pushed after this call.
    Soon([&] {
        events.push_back(modal->isVisible() ? "modal on screen" : "modal missing");
        EXPECT_TRUE(modal->Modal());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    events.push_back("before");
    modal->ShowModal();
    events.push_back(modal->isVisible() ? "after, still visible" : "after, hidden");

    EXPECT_EQ(events, (std::vector<std::string>{"before", "modal show handler", "modal on screen", "close clicked",
                                                "handler goes on after Close", "after, hidden"}));
    // The modal state has to end together with the wait, and the owner must still be on screen.
    EXPECT_FALSE(modal->Modal());
    EXPECT_TRUE(owner->isVisible());
}

TEST_F(Forms, AnErrorInsideAModalWindowKeepsItOpen) {
    TForm* modal = Create();
    auto* failing = new TSpeedButton(modal, "SpeedButton1");
    failing->SetBounds(0, 0, 50, 20);
    failing->OnClick = [] { throw IoError(106); };
    Soon([&] {
        QTest::mouseClick(failing, Qt::LeftButton);
        events.push_back(modal->isVisible() ? "open after failure" : "closed by failure");
        // The failing click leaves the window open, so this close is what lets ShowModal return.
        // Without it the test would wait forever.
        modal->close();  // the caption bar's close box
    });
    modal->ShowModal();
    EXPECT_EQ(events, (std::vector<std::string>{"open after failure"}));
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Error, "Invalid numeric input."}}));
    EXPECT_FALSE(modal->isVisible());
}

TEST_F(Forms, CloseHidesOtherFormsAndEndsTheProgramOnTheMainForm) {
    TForm* main = Create();
    TForm* other = Create();
    // The first form created becomes the main form. The rest depends on that, since closing any
    // other form only hides it.
    ASSERT_EQ(Application->MainForm, main);

    Soon([&] {
        other->Show();
        other->close();  // close box
        events.push_back(other->isVisible() ? "other visible" : "other hidden");
        main->Close();
    });
    QTimer::singleShot(5000, qApp, [&] {
        events.push_back("loop did not end");
        QCoreApplication::quit();
    });
    Application->Run();
    EXPECT_EQ(events, (std::vector<std::string>{"other hidden"}));
}

TEST_F(Forms, AFailingCreationHandlerLeavesItsWindowCreated) {
    struct Failing : TForm {
        Failing() {
            // Assigned in the constructor so that the handler is already in place when CreateForm
            // comes to run it.
            OnCreate = [this] {
                SetCaption("set before the failure");
                throw IoError(3);
            };
        }
    };
    Failing* form = nullptr;
    Application->CreateForm(form);
    // The pointer must be set even though the handler threw. ASSERT stops the test here, before
    // the lines below would dereference null.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->Forms().back(), form);
    // The caption proves that the handler ran up to its throw and that what it had done by then is
    // kept.
    EXPECT_EQ(form->Caption(), "set before the failure");
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Error, "Invalid filename."}}));
}

TEST(ErrorBoxTextRule, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    // The last character decides. '!' (0x21) and ')' (0x29) sort before '.' (0x2E) and get no
    // stop, while '3' (0x33) and 'a' (0x61) sort after it and do. A Cyrillic ending must count as
    // after too, which a comparison of signed bytes would miss. An empty message stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"File not found", "File not found."},
        {"Ends in a stop.", "Ends in a stop."},
        {"Wow!", "Wow!"},
        {"Check your cursor(data", "Check your cursor(data."},
        {"closing bracket)", "closing bracket)"},
        {"JPEG error #53", "JPEG error #53."},
        {"Файл", "Файл."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

TEST(ProgramTitleRule, KeepsTheFirstCharacterAndLowersTheRest) {
    EXPECT_EQ(ProgramTitle("/opt/velmora/Velmora"), "Velmora");
    EXPECT_EQ(ProgramTitle("/opt/VELMORA.exe"), "Velmora");
    // The first character is kept as it is, not raised: a small v stays small.
    EXPECT_EQ(ProgramTitle("vELMORA"), "velmora");
    // Lowering has to work on Cyrillic letters as well, so an ASCII-only conversion would fail
    // here.
    EXPECT_EQ(ProgramTitle("/x/ТРИГ.exe"), "Триг");
}

TEST(ProportionalDrawing, FitsByTheLongerSideAndTruncates) {
    // Fractions are dropped, not rounded. In the first case the height is fitted to 1561 and the
    // width is 409 * 1561 / 1432 = 445.8, giving 445. In the fourth, fitting the width would give
    // a height of 569, over the 300 available, so the height is fitted instead and the width
    // becomes 1000 * 300 / 900 = 333.
    const struct { QSize picture, area, drawn; } cases[] = {
        {{409, 1432}, {633, 1561}, {445, 1561}},    // the reference sheet
        {{1731, 1688}, {621, 607}, {621, 605}},     // the splash picture
        {{2000, 100}, {633, 1561}, {633, 31}},      // wide: fitted to the width
        {{1000, 900}, {633, 300}, {333, 300}},      // wide but still too high
        {{100, 3000}, {40, 1561}, {40, 1200}},      // tall but still too wide
        {{10, 10}, {633, 1561}, {633, 633}},        // square, scaled up
    };
    for (const auto& c : cases)
        EXPECT_EQ(TImage::DrawnSize(c.picture, c.area, true, true), c.drawn) << c.picture.width() << "x"
                                                                               << c.picture.height();
    // With only the first flag set the picture takes the area's exact size and loses its shape.
    // With neither set it keeps its own size, even where it is higher than the area.
    EXPECT_EQ(TImage::DrawnSize({409, 1432}, {633, 1561}, true, false), QSize(633, 1561));
    EXPECT_EQ(TImage::DrawnSize({409, 1432}, {633, 100}, false, false), QSize(409, 1432));
}

TEST_F(Forms, SpeedButtonCentresGlyphAndCaptionWithTrailingBlanksCounted) {
    TForm* form = Create();
    auto* button = new TSpeedButton(form, "SpeedButton5");
    button->SetBounds(0, 616, 289, 73);
    button->Glyph.Assign(QImage(37, 78, QImage::Format_RGB32));
    const QString word = QStringLiteral("Выход");
    // The blanks as drawn after the word: where the button's font lacks
    // Cyrillic (wine without its own fonts), the word and the blanks after it
    // come from another font than blanks alone would.
    const QString padded = word + QString(51, QLatin1Char(' '));
    const int blanks = button->fontMetrics().horizontalAdvance(padded) - button->fontMetrics().horizontalAdvance(word);

    button->SetCaption(word);
    // Must be read before the caption changes, because the glyph's place depends on the current
    // caption's width.
    const QRect glyphTrimmed = button->GlyphRect();
    button->SetCaption(padded);
    const QRect glyph = button->GlyphRect();
    const QRect caption = button->CaptionRect();

    EXPECT_EQ(glyph.size(), QSize(37, 78));
    // QRect::right() is the last column inside the rectangle, so the extra 1 is needed to count
    // only the columns between the two.
    EXPECT_EQ(caption.left() - glyph.right() - 1, 4) << "glyph and caption 4 pixels apart";
    EXPECT_NEAR(glyph.left(), 289 - caption.right() - 1, 1) << "the block with its blanks is centred";
    // Widening a centred block moves its left edge by half the added width. The tolerance of 1
    // allows for rounding of odd widths.
    EXPECT_NEAR(glyphTrimmed.left() - glyph.left(), blanks / 2, 1) << "blanks push the glyph left";
    // Integer division cuts toward zero, so -5 / 2 is -2: two rows are lost above the button and
    // three below.
    EXPECT_EQ(glyph.top(), (73 - 78) / 2) << "a taller glyph is cut at top and bottom";
}

TEST_F(Forms, GlyphOnlyButtonCentresTheGlyphAndCutsItsSides) {
    TForm* form = Create();
    auto* button = new TSpeedButton(form, "SpeedButton1");
    button->SetBounds(88, 456, 201, 73);
    button->Glyph.Assign(QImage(237, 74, QImage::Format_RGB32));
    // Here (201 - 237) / 2 = -18, so 18 columns are cut on each side. The glyph is one row higher
    // than the button, and -1 / 2 gives 0, so it starts at the top and loses its last row.
    EXPECT_EQ(button->GlyphRect(), QRect((201 - 237) / 2, 0, 237, 74));
}

// A window's background in its own pixels: the hatch lines in the window colour
// on white, showing through transparent labels and panels.
TEST_F(Forms, HatchedBackgroundShowsThroughLabelsAndPanels) {
    TForm* form = Create();
    form->resize(200, 120);
    auto* label = new TLabel(form, "Label1");
    label->SetBounds(0, 0, 100, 60);
    auto* panel = new TPanel(form, "Panel1");
    panel->SetBounds(100, 0, 100, 60);
    form->SetBrushStyle(TBrushStyle::bsCross);
    form->Show();

    const QImage shot = form->Client()->grab().toImage();
    // Collects the distinct colours of an area with the alpha byte masked off. QRect's right() and
    // bottom() are inclusive, hence the <= in the loops.
    auto colourCount = [&](QRect area) {
        std::set<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) colours.insert(shot.pixel(x, y) & RGB_MASK);
        return colours;
    };
    // The sets must match exactly: a missing hatch line and a stray third colour both fail.
    const std::set<QRgb> hatch{QColor(Qt::white).rgb() & RGB_MASK, clBtnFace.rgb() & RGB_MASK};
    // The area starts at row 64, below the controls, which end at row 59. The two areas after it
    // are inset by 10 pixels to stay clear of the edges.
    EXPECT_EQ(colourCount(QRect(0, 64, 200, 50)), hatch) << "the bare window";
    EXPECT_EQ(colourCount(QRect(10, 10, 80, 40)), hatch) << "through the label";
    EXPECT_EQ(colourCount(QRect(110, 10, 80, 40)), hatch) << "inside the panel's frame";

    form->SetBrushStyle(TBrushStyle::bsSolid);
    const QImage solid = form->Client()->grab().toImage();
    EXPECT_EQ(solid.pixel(5, 100) & RGB_MASK, clBtnFace.rgb() & RGB_MASK);
}

TEST_F(Forms, ScrollBarsShowWhenControlsReachPastTheClientArea) {
    TForm* form = Create();
    form->resize(400, 300);
    auto* banner = new TImage(form, "Image1");
    banner->SetBounds(0, 0, 10, 169);
    banner->SetAlign(TAlign::alTop);
    auto* picture = new TImage(form, "Image2");
    picture->SetBounds(16, 112, 673, 5953);
    form->Show();
    QApplication::processEvents();

    // The extent is the far corner of the picture: 16 + 673 = 689 and 112 + 5953 = 6065. Both
    // exceed the 400 x 300 form, so both bars are needed.
    EXPECT_EQ(form->ScrollExtent(), QSize(689, 6065));
    EXPECT_TRUE(form->ScrollBox()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(form->ScrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(banner->width(), form->Client()->width()) << "a top-aligned control spans the client width";

    // Only the banner is left, 169 high in a form of 300, so the vertical bar has no more reason
    // to show.
    picture->SetVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(form->ScrollBox()->verticalScrollBar()->isVisible()) << "hidden controls do not count";
}

TEST_F(Forms, CursorSlotsReferToTheScreensTable) {
    TForm* form = Create();
    auto* image = new TImage(form, "Image1");
    // Screen is shared between tests, so slot 1 is emptied first rather than assumed empty.
    Screen->Cursors.erase(1);
    form->SetCursorSlot(1);
    EXPECT_EQ(form->Client()->cursor().shape(), Qt::ArrowCursor) << "an empty slot shows the arrow";

    Screen->Cursors[1] = QCursor(Qt::PointingHandCursor);
    // The slot is set again after the table has changed. The test makes no claim about a control
    // whose slot is filled later without this call.
    form->SetCursorSlot(1);
    image->SetCursorSlot(1);
    EXPECT_EQ(form->Client()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
    image->SetCursorSlot(0);
    // WA_SetCursor is Qt's mark for a widget with a cursor of its own. Once it is cleared, the
    // widget shows its parent's.
    EXPECT_FALSE(image->testAttribute(Qt::WA_SetCursor)) << "slot 0 takes the window's cursor";
    auto* combo = new TComboBox(form, "ComboBox1");
    EXPECT_EQ(combo->Box()->cursor().shape(), Qt::ArrowCursor) << "a combo box keeps its own cursors";
    // Removes the entry from the shared table. The checks above are EXPECTs, so a failed one does
    // not skip this.
    Screen->Cursors.erase(1);
}

// A window whose client area a picture covers whole is drawn all the same:
// only the picture is, and that counts as the window's first drawing (timer
// ticks wait for it).
TEST_F(Forms, AWindowCoveredByAPictureCountsAsDrawn) {
    TForm* form = Create();
    form->resize(120, 90);
    auto* image = new TImage(form, "Image1");
    image->SetAlign(TAlign::alClient);
    // The picture is only 30 x 20, so it has to be stretched to cover the whole client area, which
    // is the case under test.
    image->Stretch = true;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    image->Picture.Assign(picture);
    form->Show();
    // Show does not paint by itself. The first drawing comes from the event loop, which qWaitFor
    // then runs for up to two seconds.
    EXPECT_TRUE(form->AwaitingFirstPaint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->AwaitingFirstPaint(); }, 2000));
}

TEST_F(Forms, APictureThatFailsToLoadLeavesThePreviousOne) {
    TForm* form = Create();
    auto* image = new TImage(form, "Image1");
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    image->Picture.Assign(red);
    // The load has to throw before it touches the picture held. The next line compares pixels, so
    // a cleared or half-replaced image would fail.
    EXPECT_THROW(image->Picture.LoadFromFile("data\\pict\\missing.jpg"), std::exception);
    EXPECT_EQ(image->Picture.Image(), red);
}

// What the screen shows of a widget, as the window system last drew it.
QRgb ScreenPixel(const QWidget* widget, QPoint at) {
    // grabWindow takes coordinates relative to the window, not to the widget inside it.
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    // Reads one pixel back from the window system. QWidget::grab would make the widget paint
    // itself afresh and so hide a missing repaint.
    const QPixmap shot = widget->screen()->grabWindow(widget->window()->winId(), inWindow.x(), inWindow.y(), 1, 1);
    return shot.toImage().pixel(0, 0) & RGB_MASK;
}

TEST_F(Forms, APictureChangedOnAShownWindowIsDrawnAtOnce) {
    TForm* form = Create();
    form->resize(200, 100);
    auto* image = new TImage(form, "Image1");
    image->SetBounds(10, 10, 40, 40);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image->Picture.Assign(picture);
    form->Show();
    // Waits until red is really on screen, so that the blue seen later cannot come from the
    // window's first drawing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(image, {5, 5}) == (QColor(Qt::red).rgb() & RGB_MASK); }));

    picture.fill(Qt::blue);
    // Nothing after this asks for a repaint, so the assignment alone must cause one.
    image->Picture.Assign(picture);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(image, {5, 5}) == (QColor(Qt::blue).rgb() & RGB_MASK); }))
        << "the window is not drawn anew only because its picture changed";
}

TEST_F(Forms, ClickAndMouseMoveReachOnlyTheControlUnderThePointer) {
    TForm* form = Create();
    form->resize(200, 100);
    auto* image = new TImage(form, "Image1");
    image->SetBounds(0, 0, 50, 50);
    auto* label = new TLabel(form, "Label1");
    label->SetBounds(100, 0, 50, 50);
    label->OnMouseMove = [&] { events.push_back("label move"); };
    form->OnMouseMove = [&] { events.push_back("form move"); };
    form->OnClick = [&] { events.push_back("form click"); };
    form->Show();

    MovePointer(label, QPoint(10, 10));
    // The image has no handlers, and neither this move nor the click after it may fall through to
    // the form's.
    MovePointer(image, QPoint(10, 10));
    QTest::mouseClick(image, Qt::LeftButton);
    // The point (80, 80) lies outside both controls, which end at row 49, so the form itself
    // receives the input.
    MovePointer(form->Client(), QPoint(80, 80));
    QTest::mouseClick(form->Client(), Qt::LeftButton, {}, QPoint(80, 80));
    // A right click adds no event: OnClick answers to the left button only.
    QTest::mouseClick(form->Client(), Qt::RightButton, {}, QPoint(80, 80));
    EXPECT_EQ(events, (std::vector<std::string>{"label move", "form move", "form click"}));
}

TEST(CharacterKeys, AreThoseThatTypeACharacter) {
    // Having text is not enough. Return, Escape and Backspace carry control characters and count,
    // while Tab carries one and does not, nor does X with Alt held. Keys without text, such as
    // Left or F5, never count here.
    const struct { Qt::Key key; QString text; Qt::KeyboardModifiers modifiers; bool types; } cases[] = {
        {Qt::Key_A, "a", {}, true},          {Qt::Key_5, "5", {}, true},
        {Qt::Key_Space, " ", {}, true},      {Qt::Key_Return, "\r", {}, true},
        {Qt::Key_Escape, "\x1b", {}, true},  {Qt::Key_Backspace, "\b", {}, true},
        {Qt::Key_Tab, "\t", {}, false},      {Qt::Key_Left, "", {}, false},
        {Qt::Key_F5, "", {}, false},         {Qt::Key_Shift, "", Qt::ShiftModifier, false},
        {Qt::Key_X, "x", Qt::AltModifier, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypesCharacter(QKeyEvent(QEvent::KeyPress, c.key, c.modifiers, c.text)), c.types) << c.key;
}

} // namespace
