// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

namespace {

// Start-up against incomplete data folders: which boxes come up, from which
// window's creation, in which order, and how each window looks afterwards.
class StartupFailures : public ProgramTest {
protected:
    // A box together with the window whose creation raised it (1 to 8 in
    // creation order: Form1, Logo, Spr, Tr, Pros, OK, Kontr, Mat).
    struct Box {
        // Counted when the box comes up, not when the window is finished, so a box from Form1's
        // own creation has 1 and one from Mat's has 8.
        size_t window;
        RecordedDialog dialog;
        // Lets a test compare the whole list at once, so an extra, missing or reordered box fails
        // as surely as a wrong text.
        bool operator==(const Box&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Box& box) {
            return out << "window " << box.window << ", " << box.dialog;
        }
    };

    // Creates the windows as the program does, recording every box with the
    // window being created and whether any window was on the screen then.
    std::vector<Box> CreateWindowsRecordingBoxes() {
        std::vector<Box> boxes;
        // The hook runs while the box is up, which is the only time the number of windows so far
        // and their visibility can be read.
        dialogs->WhileShown = [&](const RecordedDialog& dialog) {
            // The window being created is already in Forms() when its handler runs, so the size is
            // its own 1-based number. This holds only if no windows are left from an earlier
            // round.
            boxes.push_back({Application->Forms().size(), dialog});
            for (const TForm* form : Application->Forms())
                EXPECT_FALSE(form->isVisible()) << "a window on the screen before the boxes of start-up";
        };
        CreateWindows();
        // The hook refers to the local list, so it must be gone before this function returns; a
        // later box would otherwise write to a list that no longer exists.
        dialogs->WhileShown = nullptr;
        return boxes;
    }

    static Box Error(size_t window, const std::string& text) { return {window, {RecordedDialog::Error, text}}; }

    // The reference sheet in the data folder; its size differs from the
    // stored sheet's, so a picture area tells which one it shows.
    static constexpr QSize FileSheet{300, 1000};
    void PutAllStartupFiles() {
        PutStartupFiles();
        PutPicture("data/spr/1.bmp", FileSheet.width(), FileSheet.height());
    }

    // Where no file replaced it, a picture area shows the picture stored with
    // the window's design.
    static void ExpectStoredPicture(const TImage* image, QSize stored) {
        // The size stands in for the picture itself, which works because each test file is given a
        // size unlike that of the stored picture.
        EXPECT_EQ(SizeOf(image), stored) << image->Form()->Caption().toStdString();
    }
    static constexpr QSize StoredSheet{409, 1432};
    static constexpr QSize StoredGuide{671, 5949};
    static constexpr QSize StoredBanner{3564, 799};
    static constexpr QSize FileBanner{356, 80};

    // With slot 1 empty every window and control shows the ordinary arrow
    // (combo boxes keep their own cursors).
    static void ExpectOrdinaryArrowEverywhere() {
        for (const TForm* form : Application->Forms()) {
            EXPECT_EQ(form->Client()->cursor().shape(), Qt::ArrowCursor) << form->Caption().toStdString();
            for (const QObject* child : form->Client()->children()) {
                const auto* control = dynamic_cast<const TControl*>(child);
                // Children that are not controls have no cursor to compare, and combo boxes are
                // left out for the reason above.
                if (!control || dynamic_cast<const TComboBox*>(control)) continue;
                EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor)
                    << form->Caption().toStdString() << " " << control->objectName().toStdString();
            }
        }
    }

    // The slot is the number a window was given, not the cursor it shows: a window may hold
    // crHandSlot while that slot is empty and still show the arrow.
    struct Look {
        TForm* form;
        TBrushStyle brush;
        int cursorSlot;
    };
    static void ExpectLooks(const std::vector<Look>& looks) {
        for (const Look& look : looks) {
            SCOPED_TRACE(look.form->Caption().toStdString());
            EXPECT_EQ(look.form->BrushStyle(), look.brush);
            EXPECT_EQ(look.form->CursorSlot(), look.cursorSlot);
        }
    }
};

// Each handler gives up at its first failed load, so window 3 raises one box although its banner
// and its sheet are both missing. Windows 4 to 6 raise none.
TEST_F(StartupFailures, WithoutADataFolderFiveBoxesComeUpThenTheSplashAndTheMainWindow) {
    const std::vector<Box> boxes = CreateWindowsRecordingBoxes();
    EXPECT_EQ(boxes, (std::vector<Box>{
                         Error(1, "Invalid filename."),
                         Error(2, CannotOpenText("data/pict/logo.jpg", OpenFailure::MissingFolder)),
                         Error(3, CannotOpenText("data/pict/velmora.jpg", OpenFailure::MissingFolder)),
                         Error(7, CannotOpenText("data/pict/velmora.jpg", OpenFailure::MissingFolder)),
                         Error(8, CannotOpenText("data/Study/txt.bmp", OpenFailure::MissingFolder)),
                     }));

    bool splashFirst = false;
    // Queued before Show() because the main window appears only after the splash is dismissed: the
    // click has to arrive while Show() is still running.
    Soon([&] {
        splashFirst = Logo->isVisible() && !Form1->isVisible();
        Click(Logo->Image1);
    });
    Form1->Show();
    EXPECT_TRUE(splashFirst);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(dialogs->Shown.size(), 5u) << "nothing more after start-up";

    // The main window: no hint, its stored banner, no hatch, no hand.
    EXPECT_EQ(Form1->Label1->Caption(), QString());
    EXPECT_EQ(SizeOf(Form1->Image1), StoredBanner);
    EXPECT_FALSE(Screen->HasCursor(crHandSlot));
    // The splash, the reference window and the study guide: stored pictures.
    EXPECT_EQ(SizeOf(Logo->Image1), QSize(1731, 1688));
    EXPECT_EQ(SizeOf(Spr->Image1), StoredBanner);
    ExpectStoredPicture(Spr->Image2, StoredSheet);
    ExpectStoredPicture(Mat->Image2, StoredGuide);
    // The control test window: its banner area is empty.
    EXPECT_TRUE(Kontr->Image1->Picture.Empty());

    // Mat has its hatch but slot 0, since its brush is set before the picture is loaded and its
    // cursor after. Spr and Kontr fail before either is set.
    ExpectLooks({
        {Form1, TBrushStyle::bsSolid, 0},
        {Logo, TBrushStyle::bsSolid, 0},
        {Spr, TBrushStyle::bsSolid, 0},
        {Tr, TBrushStyle::bsCross, crHandSlot},
        {Pros, TBrushStyle::bsCross, crHandSlot},
        {OK, TBrushStyle::bsCross, 0},
        {Kontr, TBrushStyle::bsSolid, 0},
        {Mat, TBrushStyle::bsCross, 0},
    });
    EXPECT_EQ(Spr->Image1->CursorSlot(), 0);
    EXPECT_EQ(Spr->Image2->CursorSlot(), 0);
    ExpectOrdinaryArrowEverywhere();
}

TEST_F(StartupFailures, WithOnlyTheCursorMissingTheMessageComesOnceAndTheHatchesAreInPlace) {
    PutAllStartupFiles();
    std::filesystem::remove("data/cur/cp_07han.cur");
    // A message and not an error: the handler of window 1 carries on after it, and the later
    // windows that use the same slot do not report it again.
    EXPECT_EQ(CreateWindowsRecordingBoxes(), (std::vector<Box>{{1, {RecordedDialog::Message, CursorMessage}}}));

    // The slot numbers are handed out even though nothing was loaded into the slot, so these looks
    // differ from the arrow that is really shown.
    ExpectLooks({
        {Form1, TBrushStyle::bsDiagCross, 0},
        {Logo, TBrushStyle::bsSolid, crHandSlot},
        {Spr, TBrushStyle::bsCross, crHandSlot},
        {Tr, TBrushStyle::bsCross, crHandSlot},
        {Pros, TBrushStyle::bsCross, crHandSlot},
        {OK, TBrushStyle::bsCross, 0},
        {Kontr, TBrushStyle::bsCross, crHandSlot},
        {Mat, TBrushStyle::bsCross, crHandSlot},
    });
    EXPECT_EQ(SizeOf(Form1->Image1), FileBanner);
    EXPECT_EQ(SizeOf(Spr->Image2), FileSheet);
    EXPECT_FALSE(Screen->HasCursor(crHandSlot));
    ExpectOrdinaryArrowEverywhere();
}

TEST_F(StartupFailures, EachMissingStartupFileGivesTheBoxOfItsWindowAndStopsThatHandlerThere) {
    const struct {
        const char* missing;
        std::vector<Box> boxes;
        // Run after the windows are created, because the form pointers it reads refer to the
        // windows of the current round.
        std::function<void()> expectLooks;
    } cases[] = {
        {"data/text/text.txt", {Error(1, "File not found.")},
         [] {
             // The text is read first, so the banner, the cursor and the hatch are all left undone
             // although their files are present.
             EXPECT_EQ(SizeOf(Form1->Image1), StoredBanner);
             EXPECT_FALSE(Screen->HasCursor(crHandSlot));
             EXPECT_EQ(Form1->BrushStyle(), TBrushStyle::bsSolid);
         }},
        {"data/pict/velmora.jpg",
         {Error(1, CannotOpenText("data/pict/velmora.jpg")), Error(3, CannotOpenText("data/pict/velmora.jpg")),
          Error(7, CannotOpenText("data/pict/velmora.jpg"))},
         [] {
             // The label is already filled, which shows that the text comes before the banner in
             // the handler's order.
             EXPECT_EQ(Form1->Label1->Caption(), QStringLiteral("\rA"));
             EXPECT_FALSE(Screen->HasCursor(crHandSlot));
             EXPECT_EQ(Form1->BrushStyle(), TBrushStyle::bsSolid);
             EXPECT_EQ(SizeOf(Spr->Image1), StoredBanner);
             EXPECT_NE(SizeOf(Spr->Image2), FileSheet) << "the reference sheet is not tried";
             ExpectStoredPicture(Spr->Image2, StoredSheet);
             EXPECT_EQ(Spr->BrushStyle(), TBrushStyle::bsSolid);
             EXPECT_EQ(Spr->Image1->CursorSlot(), 0);
             EXPECT_EQ(Spr->CursorSlot(), 0);
             EXPECT_TRUE(Kontr->Image1->Picture.Empty());
             EXPECT_EQ(Kontr->BrushStyle(), TBrushStyle::bsSolid);
             EXPECT_EQ(Kontr->CursorSlot(), 0);
         }},
        {"data/cur/cp_07han.cur", {{1, {RecordedDialog::Message, CursorMessage}}},
         [] {
             EXPECT_FALSE(Screen->HasCursor(crHandSlot));
             EXPECT_EQ(Form1->BrushStyle(), TBrushStyle::bsDiagCross);
         }},
        {"data/pict/logo.jpg", {Error(2, CannotOpenText("data/pict/logo.jpg"))},
         [] {
             EXPECT_EQ(SizeOf(Logo->Image1), QSize(1731, 1688)) << "the stored splash";
             EXPECT_EQ(Logo->Image1->CursorSlot(), 0);
             EXPECT_EQ(Logo->CursorSlot(), 0);
         }},
        {"data/spr/1.bmp", {Error(3, CannotOpenText(ReferencePictureAsNamed()))},
         [] {
             // Banner, hatch and the cursors of both picture areas come before the sheet is
             // loaded; only the window's own cursor comes after it and is lost.
             EXPECT_EQ(SizeOf(Spr->Image1), FileBanner);
             ExpectStoredPicture(Spr->Image2, StoredSheet);
             EXPECT_EQ(Spr->BrushStyle(), TBrushStyle::bsCross);
             EXPECT_EQ(Spr->Image1->CursorSlot(), crHandSlot);
             EXPECT_EQ(Spr->Image2->CursorSlot(), crHandSlot);
             EXPECT_EQ(Spr->CursorSlot(), 0) << "the exit button and the bare background show the arrow";
         }},
        {"data/Study/txt.bmp", {Error(8, CannotOpenText("data/Study/txt.bmp"))},
         [] {
             ExpectStoredPicture(Mat->Image2, StoredGuide);
             EXPECT_EQ(Mat->BrushStyle(), TBrushStyle::bsCross);
             EXPECT_EQ(Mat->CursorSlot(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Written anew each round to bring back the file that the round before removed.
        PutAllStartupFiles();
        // A known text for the label check. It must be put before the removal, or the case without
        // text.txt would get its file back.
        Put("data/text/text.txt", "A");
        std::filesystem::remove(c.missing);
        // The record builds up across rounds, so it is emptied for each case.
        dialogs->Shown.clear();

        EXPECT_EQ(CreateWindowsRecordingBoxes(), c.boxes);
        c.expectLooks();

        // Without this the next round's windows would be numbered from 9 instead of 1.
        Application->DestroyForms();
        // The cursors belong to Screen and outlive the windows, so a hand loaded in one case would
        // still be found in the next.
        Screen->Cursors.clear();
    }
}

} // namespace
