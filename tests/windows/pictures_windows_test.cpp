// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The reference window and the study guide window: one long picture each,
// with the course banner above it, to scroll through.
class PictureWindows : public ProgramTest {
protected:
    // The program up with the given reference sheet and study guide.
    void StartProgram(QSize referenceSheet, QSize studyGuide) {
        // Comes first because it writes default pictures to the same two paths, which the next two
        // calls replace. Creation reads the files, so they must all be in place before
        // CreateWindows.
        PutStartupFiles();
        PutPicture("data/spr/1.bmp", referenceSheet.width(), referenceSheet.height());
        PutPicture("data/Study/txt.bmp", studyGuide.width(), studyGuide.height());
        CreateWindows();
        ShowMainWindow();
    }

    // Opens the reference window from the main menu and acts while it is up,
    // once it is laid out; returns once it has closed.
    static void WhileReferenceOpen(std::function<void()> pupil) {
        Soon([pupil] {
            // Lets pending layout and resize events run first, so that the action sees final
            // geometry and scroll ranges.
            QApplication::processEvents();
            pupil();
            // A result of zero means the action did not close the window, for example because an
            // ASSERT left it early. Closing it here lets the click below return, so the test fails
            // instead of hanging.
            if (Spr->ModalResult() == 0) {
                ADD_FAILURE() << "the reference window is still open";
                Spr->Close();
            }
        });
        Click(Form1->SpeedButton1);
    }
    // Opens the study guide from the main menu, laid out.
    static void OpenStudyGuide() {
        // The study guide is not modal, so the click returns with the window still open and no
        // action has to be queued.
        Click(Form1->SpeedButton2);
        QApplication::processEvents();
    }

    static QScrollBar* Vertical(const TForm* form) { return form->ScrollBox()->verticalScrollBar(); }
    static QScrollBar* Horizontal(const TForm* form) { return form->ScrollBox()->horizontalScrollBar(); }

    // What the window shows of its client area, controls included (client
    // coordinates, scrolled-out parts too).
    static QImage Drawn(const TForm* form, const QRect& area) { return form->Client()->grab(area).toImage(); }
    // The colour of every picture PutPicture makes; the hatch is white and the
    // window colour.
    static bool IsPicture(QRgb pixel) { return QColor(pixel) == QColor(30, 90, 200); }
    // True for either colour of the hatch, so a plain fill would pass as well; ShowsHatch tells
    // the two apart.
    static bool IsHatch(QRgb pixel) { return QColor(pixel) == Qt::white || QColor(pixel) == clBtnFace; }
    // An 8 x 8 block of the hatch holds both its line colour and its gaps.
    static bool ShowsHatch(const QImage& block) {
        bool lines = false, gaps = false;
        for (int y = 0; y < block.height(); ++y)
            for (int x = 0; x < block.width(); ++x) {
                lines |= QColor(block.pixel(x, y)) == clBtnFace;
                gaps |= QColor(block.pixel(x, y)) == Qt::white;
            }
        return lines && gaps;
    }
};

TEST_F(PictureWindows, TheReferencePictureIsFittedIntoItsAreaKeepingItsProportions) {
    // The area is 1561 high and as wide as the window less 25. The smaller of the two scales wins
    // and the other side is rounded down: 409 x 1432 gives 409 * 1561 / 1432 = 445.8, so 445 wide,
    // and 1000 x 300 gives 633 * 300 / 1000 = 189.9, so 189 high.
    const struct { const char* name; QSize picture; int windowWidth; QSize drawn; } cases[] = {
        {"the stored sheet's size", {409, 1432}, 658, {445, 1561}},
        {"wide: fitted to the width", {1000, 300}, 658, {633, 189}},
        {"square: the height would overflow the width", {500, 500}, 658, {633, 633}},
        {"small and tall: enlarged to the height", {10, 100}, 658, {156, 1561}},
        {"wide in a wider window", {1000, 300}, 858, {833, 249}},
        {"tall in a wider window", {409, 1432}, 858, {445, 1561}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartProgram(c.picture, {67, 594});
        WhileReferenceOpen([&] {
            if (c.windowWidth != 658) {
                // The table gives outer widths, 8 more than the client width that resize takes. At
                // 858 the client is 850 wide, and 833 remain beside the scroll bar.
                Spr->resize(c.windowWidth - 8, Spr->height());
                QApplication::processEvents();
            }
            EXPECT_EQ(Spr->Image2->geometry(), QRect(0, 169, c.windowWidth - 8 - 17, 1561))
                << "the client width beside the vertical scroll bar";
            EXPECT_EQ(Spr->Image2->DrawnSize(), c.drawn);
            Click(Spr->SpeedButton1);
        });
        // The picture is read at creation, so the windows must be created anew for the next case.
        Application->DestroyForms();
    }
}

TEST_F(PictureWindows, TheReferencePictureIsDrawnFromTheTopLeftWithTheHatchBesideIt) {
    StartProgram({409, 1432}, {67, 594});
    WhileReferenceOpen([] {
        const QImage area = Drawn(Spr, Spr->Image2->geometry());
        // The pixel checks below rely on this size. On failure only this action is left, and
        // WhileReferenceOpen then closes the window.
        ASSERT_EQ(area.size(), QSize(633, 1561));
        EXPECT_TRUE(IsPicture(area.pixel(0, 0)));
        // The last pixel of the 445 x 1561 drawing; the next one to the right must already be
        // hatch.
        EXPECT_TRUE(IsPicture(area.pixel(444, 1560)));
        EXPECT_TRUE(IsHatch(area.pixel(445, 1560)));
        EXPECT_TRUE(IsHatch(area.pixel(600, 800)));
        EXPECT_TRUE(ShowsHatch(area.copy(500, 1000, 8, 8))) << "the hatch, not a plain fill";
        Click(Spr->SpeedButton1);
    });
}

TEST_F(PictureWindows, TheStudyGuideIsDrawnUnscaledAndCutAtItsArea) {
    // Larger than the 673 x 5953 area in both directions, so scaling or drawing past the edge
    // would show.
    StartProgram({409, 1432}, {700, 6000});
    OpenStudyGuide();
    EXPECT_EQ(Mat->Image2->geometry(), QRect(16, 112, 673, 5953));
    // Grabbed from the client's origin, so the pixel positions below are client coordinates; 6065
    // is 112 + 5953, the lower end of the picture area.
    const QImage large = Drawn(Mat, QRect(0, 0, 760, 6065));
    EXPECT_TRUE(IsPicture(large.pixel(16, 112)));
    EXPECT_TRUE(IsPicture(large.pixel(16 + 672, 112 + 5952)));
    EXPECT_TRUE(IsHatch(large.pixel(16 + 673, 112 + 3000))) << "cut at the area's right edge";
    EXPECT_TRUE(IsHatch(large.pixel(15, 112 + 3000)));

    Application->DestroyForms();
    StartProgram({409, 1432}, {67, 594});
    OpenStudyGuide();
    const QImage small = Drawn(Mat, QRect(0, 0, 760, 6065));
    // Drawn at its own size, a 67 x 594 picture ends at offsets 66 and 593 inside the area. The
    // pixels just beyond must be hatch, which rules out stretching.
    EXPECT_TRUE(IsPicture(small.pixel(16 + 66, 112 + 593)));
    EXPECT_TRUE(IsHatch(small.pixel(16 + 67, 112 + 10)));
    EXPECT_TRUE(IsHatch(small.pixel(16 + 10, 112 + 594)));
}

TEST_F(PictureWindows, ScrollBarsShowWhereTheControlsReachPastTheClientArea) {
    StartProgram({409, 1432}, {671, 5949});
    // Widths of the windows' client areas with the vertical scroll bar.
    const struct { TForm* form; int width; bool horizontal; } cases[] = {
        {Spr, 658 - 8, false}, {Spr, 561 + 17, false}, {Spr, 560 + 17, true},
        {Mat, 938 - 8, false}, {Mat, 825 + 17, false}, {Mat, 824 + 17, true},
    };
    // Opened first, because the modal reference window blocks the main menu while it is up.
    OpenStudyGuide();
    WhileReferenceOpen([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.form->Caption().toStdString() + " " + std::to_string(c.width));
            c.form->resize(c.width, 500);
            QApplication::processEvents();
            EXPECT_TRUE(Vertical(c.form)->isVisible());
            EXPECT_EQ(Horizontal(c.form)->isVisible(), c.horizontal);
        }
        Click(Spr->SpeedButton1);
    });
    // A scroll bar's maximum plus its page step is the full height scrolled through: 169 + 1561 =
    // 1730 here, and 112 + 5953 = 6065 for the study guide.
    EXPECT_EQ(Vertical(Spr)->maximum() + Vertical(Spr)->pageStep(), 1730) << "the controls reach 1730 pixels down";
    EXPECT_EQ(Vertical(Mat)->maximum() + Vertical(Mat)->pageStep(), 6065);
}

TEST_F(PictureWindows, ReopeningShowsEachWindowAsItWasLeft) {
    StartProgram({409, 1432}, {671, 5949});
    WhileReferenceOpen([] {
        EXPECT_TRUE(Spr->Modal());
        Spr->resize(600, 450);
        QApplication::processEvents();
        Vertical(Spr)->setValue(700);
        Click(Spr->SpeedButton1);
    });
    EXPECT_FALSE(Spr->isVisible());
    WhileReferenceOpen([] {
        EXPECT_EQ(Spr->size(), QSize(600, 450));
        EXPECT_EQ(Vertical(Spr)->value(), 700);
        // The first round closed the window with its button; this one takes the other way out, and
        // the round after it checks that the position survives that too.
        Spr->close();  // the close box
    });
    WhileReferenceOpen([] {
        EXPECT_EQ(Vertical(Spr)->value(), 700);
        Click(Spr->SpeedButton1);
    });

    OpenStudyGuide();
    EXPECT_TRUE(Mat->isVisible());
    EXPECT_FALSE(Mat->Modal());
    Mat->resize(800, 500);
    // The scroll ranges must follow the new size before values are set, since a scroll bar cuts a
    // value down to its current range.
    QApplication::processEvents();
    Vertical(Mat)->setValue(4000);
    // At 800 wide, 783 pixels remain beside the vertical bar for the 825 needed, so the range ends
    // at 42 and 20 fits.
    Horizontal(Mat)->setValue(20);
    Click(Mat->SpeedButton1);
    EXPECT_FALSE(Mat->isVisible());
    OpenStudyGuide();
    EXPECT_EQ(Mat->size(), QSize(800, 500));
    EXPECT_EQ(Vertical(Mat)->value(), 4000);
    EXPECT_EQ(Horizontal(Mat)->value(), 20);
    EXPECT_TRUE(dialogs->Shown.empty());
}

TEST_F(PictureWindows, OpeningTheStudyGuideAgainBringsItToTheFrontUnchanged) {
    StartProgram({409, 1432}, {671, 5949});
    OpenStudyGuide();
    // A position away from the top, so a window that was reset on the second click would be
    // noticed.
    Vertical(Mat)->setValue(2500);
    const QRect placed = Mat->geometry();
    Click(Form1->SpeedButton3);
    // The trainer must really be in front first, or the study guide being active afterwards would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Tr));

    Click(Form1->SpeedButton2);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Mat));
    EXPECT_TRUE(Tr->isVisible()) << "the trainer stays open beside it";
    EXPECT_EQ(Vertical(Mat)->value(), 2500);
    EXPECT_EQ(Mat->geometry(), placed);
}

TEST_F(PictureWindows, CreationGivesTheHatchAndTheHandToTheirPlaces) {
    // 300 x 1000 differs from the default sheet of PutStartupFiles, so the size checked below can
    // only come from this file.
    StartProgram({300, 1000}, {67, 594});
    EXPECT_TRUE(dialogs->Shown.empty());
    EXPECT_EQ(SizeOf(Spr->Image1), QSize(356, 80)) << "the course banner from the data folder";
    EXPECT_EQ(SizeOf(Spr->Image2), QSize(300, 1000));
    EXPECT_EQ(SizeOf(Mat->Image2), QSize(67, 594));
    EXPECT_EQ(Spr->BrushStyle(), TBrushStyle::bsCross);
    EXPECT_EQ(Mat->BrushStyle(), TBrushStyle::bsCross);

    const std::vector<std::pair<const TControl*, int>> cursorSlots{
        {Spr->Image1, crHandSlot}, {Spr->Image2, crHandSlot}, {Spr->SpeedButton1, 0},
        {Mat->Image1, 0},          {Mat->Image2, 0},          {Mat->SpeedButton1, 0}};
    for (const auto& [control, slot] : cursorSlots)
        EXPECT_EQ(control->CursorSlot(), slot) << control->Form()->Caption().toStdString() << " "
                                               << control->objectName().toStdString();
    EXPECT_EQ(Spr->CursorSlot(), crHandSlot);
    EXPECT_EQ(Mat->CursorSlot(), crHandSlot);
    // Both controls have slot 0, yet show a bitmap cursor taken over from their window. The casts
    // give the list a single element type.
    for (const TControl* control : {static_cast<TControl*>(Spr->SpeedButton1), static_cast<TControl*>(Mat->Image2)})
        EXPECT_EQ(control->cursor().shape(), Qt::BitmapCursor) << "the window's hand shows over it";
}

} // namespace
