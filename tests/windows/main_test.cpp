// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"
#include "support/pointer.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

// Drives the main window and the splash as a user would and compares what they show with fixed
// expectations. Each test writes its data files first and creates the windows after that, because
// the windows read those files while they are created. The MainWindow helpers turn the state of
// Form1's controls into plain vectors, so a whole menu state is checked in one comparison. Where a
// click opens a modal window, the reaction to it is queued with Soon beforehand, since the click
// does not return until that window has closed. The Splash tests run Logo modally by itself, with
// the main window not shown.
class MainWindow : public ProgramTest {
protected:
    // The order gives each position in the expected visibility vectors its meaning, so a control
    // moved or added here changes those vectors too. Positions 0 to 3 are the first menu, 4 to 6
    // the banner, panel and label, 7 to 13 the submenu with its test banner, and 14 the exit
    // button.
    std::vector<TControl*> AllControls() const {
        return {Form1->SpeedButton1,  Form1->SpeedButton2,  Form1->SpeedButton3, Form1->SpeedButton4,
                Form1->Image1,        Form1->Panel1,        Form1->Label1,       Form1->SpeedButton6,
                Form1->SpeedButton7,  Form1->SpeedButton8,  Form1->SpeedButton9, Form1->SpeedButton10,
                Form1->SpeedButton11, Form1->Image2,        Form1->SpeedButton5};
    }
    std::vector<bool> Visibility() const {
        std::vector<bool> visible;
        for (const TControl* control : AllControls()) visible.push_back(control->Visible());
        return visible;
    }
    std::vector<TSpeedButton*> Submenu() const {
        return {Form1->SpeedButton6, Form1->SpeedButton7, Form1->SpeedButton8,
                Form1->SpeedButton9, Form1->SpeedButton10, Form1->SpeedButton11};
    }
    // The names come in the order of Submenu, not in the order the pointer visited the buttons.
    std::vector<std::string> FlatButtons() const {
        std::vector<std::string> flat;
        for (const TSpeedButton* button : Submenu())
            if (button->Flat()) flat.push_back(button->objectName().toStdString());
        return flat;
    }
    // A pointer passing over a control sends it several moves.
    static void MoveOver(QWidget* control) {
        MovePointer(control, QPoint(5, 5));
        MovePointer(control, QPoint(6, 6));
    }
};

TEST_F(MainWindow, MenuSwitchesToTheVariantsAndBackExactly) {
    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();
    // Kept so that the way back is compared with the real starting state, not only with the
    // expected one.
    const std::vector<bool> atStart = Visibility();
    EXPECT_EQ(atStart, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false, false, false,
                                          false, false, true}));

    // The click hides positions 0 to 3 and reveals 7 to 13; the banner, panel, label and exit
    // button stay as they were.
    Click(Form1->SpeedButton4);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, false, false, false, true, true, true, true, true, true, true,
                                               true, true, true, true}));
    // The extent is the same in both menu states, so hiding and showing controls must not change
    // how far the window scrolls.
    EXPECT_EQ(Form1->ScrollExtent(), QSize(1140, 836));
    Click(Form1->SpeedButton11);
    EXPECT_EQ(Visibility(), atStart);
    EXPECT_EQ(Form1->ScrollExtent(), QSize(1140, 836));
}

TEST_F(MainWindow, VariantButtonNamesTheTestWindowWritesTheVariantAndShowsIt) {
    PutStartupFiles();
    // Only variant 3 gets task files. The loop at the end opens the other four variants without
    // any and checks just the written digit and the caption.
    PutTestVariant(3, {"1", "2", "3", "4", "1"});
    CreateWindows();
    ShowMainWindow();
    Click(Form1->SpeedButton4);

    bool shownModally = false;
    // Runs inside the modal loop that the click on SpeedButton8 enters. The reference to
    // shownModally stays valid because that click returns only after this action has closed the
    // test window.
    Soon([&] {
        shownModally = Kontr->Modal() && Kontr->isVisible();
        Click(Kontr->SpeedButton2);
    });
    Click(Form1->SpeedButton8);
    EXPECT_TRUE(shownModally);
    EXPECT_EQ(Get("data/kontr/n.OviKontr"), "3");
    EXPECT_EQ(Kontr->Caption(), QStringLiteral("Вариант 3"));
    EXPECT_TRUE(Form1->SpeedButton8->Visible()) << "the submenu stays after the test window closes";

    // Each button writes its own variant.
    const std::pair<TSpeedButton*, std::string> buttons[] = {{Form1->SpeedButton7, "1"}, {Form1->SpeedButton6, "2"},
                                                             {Form1->SpeedButton9, "4"}, {Form1->SpeedButton10, "5"}};
    // The button numbers do not follow the variants: SpeedButton7 stands for 1 and SpeedButton6
    // for 2, while 8, 9 and 10 stand for 3, 4 and 5.
    for (const auto& [button, digit] : buttons) {
        // Has to be queued before the click, which would otherwise wait in the modal window with
        // nothing to close it.
        Soon([] { Kontr->Close(); });
        Click(button);
        EXPECT_EQ(Get("data/kontr/n.OviKontr"), digit);
        EXPECT_EQ(Kontr->Caption(), button->Caption());
    }
}

TEST_F(MainWindow, AVariantFileThatCannotBeWrittenLeavesTheTestWindowUnshown) {
    PutStartupFiles();
    // PutStartupFiles has just created this folder; without it the variant file has nowhere to be
    // written.
    std::filesystem::remove_all("data/kontr");
    CreateWindows();
    ShowMainWindow();
    Click(Form1->SpeedButton4);
    // Nothing is queued to close the test window, because this click must return without opening
    // it.
    Click(Form1->SpeedButton9);
    // The caption already names the new variant although the write failed and the window stayed
    // hidden.
    EXPECT_EQ(Kontr->Caption(), QStringLiteral("Вариант 4"));
    EXPECT_FALSE(Kontr->isVisible());
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Error, "Invalid filename."}}));
}

TEST_F(MainWindow, HoverHighlightFollowsTheTable) {
    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();
    Click(Form1->SpeedButton4);

    MoveOver(Form1->SpeedButton7);
    EXPECT_EQ(FlatButtons(), (std::vector<std::string>{"SpeedButton7"}));
    MoveOver(Form1->SpeedButton10);
    EXPECT_EQ(FlatButtons(), (std::vector<std::string>{"SpeedButton7", "SpeedButton10"}))
        << "moving from one submenu button to another leaves both flat";
    MoveOver(Form1->SpeedButton5);
    MoveOver(Form1->Image2);
    EXPECT_EQ(FlatButtons(), (std::vector<std::string>{"SpeedButton7", "SpeedButton10"}))
        << "the exit button and the test banner change nothing";

    // Every round first makes all six submenu buttons flat again, so an empty list afterwards can
    // only come from the area being tested.
    for (QWidget* resetArea : std::initializer_list<QWidget*>{Form1->Client(), Form1->Panel1, Form1->Label1, Form1->Image1}) {
        for (TSpeedButton* button : Submenu()) MoveOver(button);
        EXPECT_EQ(FlatButtons().size(), 6u);
        // The client area lies behind the controls, so it gets a point far down and to the right,
        // within the 1140 x 836 extent, instead of MoveOver's points near the top left corner.
        if (resetArea == Form1->Client()) MovePointer(resetArea, QPoint(1000, 800));
        else MoveOver(resetArea);
        EXPECT_TRUE(FlatButtons().empty()) << resetArea->objectName().toStdString();
    }
    // These four are hidden while the submenu is up and were never hovered, so none of the moves
    // above may have changed them.
    for (TSpeedButton* button : {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4})
        EXPECT_FALSE(button->Flat());
}

TEST_F(MainWindow, HintTextStartsEveryLineOnARowOfItsOwn) {
    // Each line gets a carriage return in front of it, not behind it. A line break at the end of
    // the file therefore adds no row, while an empty line in the middle leaves two carriage
    // returns in a row. An empty file gives an empty caption, without even one carriage return.
    const std::pair<std::string, QString> cases[] = {
        {"", ""},
        {"A\r\nB", "\rA\rB"},
        {"A\r\nB\r\n", "\rA\rB"},
        {"Первая строка\n\nтретья", "\rПервая строка\r\rтретья"},
    };
    for (const auto& [file, caption] : cases) {
        SCOPED_TRACE(file);
        PutStartupFiles(file);
        CreateWindows();
        EXPECT_EQ(Form1->Label1->Caption(), caption);
        // The label is filled at creation, so the windows must go before the next case's text can
        // be read.
        Application->DestroyForms();
    }
}

TEST_F(MainWindow, CreationLoadsBannerAndHandCursorAndSetsTheHatchLast) {
    PutStartupFiles();
    CreateWindows();
    EXPECT_TRUE(dialogs->Shown.empty());
    // 356 x 80 is the size PutStartupFiles writes; the picture left in place when loading fails
    // measures 3564 x 799.
    EXPECT_EQ(SizeOf(Form1->Image1), QSize(356, 80)) << "the banner from the data folder";
    ASSERT_TRUE(Screen->HasCursor(crHandSlot));
    // The hot spot is the one PutStartupFiles stores in the cursor file.
    EXPECT_EQ(Screen->CursorOf(crHandSlot).hotSpot(), QPoint(9, 1));
    EXPECT_EQ(Form1->CursorSlot(), crHandSlot);
    for (const TControl* control : std::initializer_list<const TControl*>{
             Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4, Form1->Image1,
             Form1->Label1, Form1->Panel1})
        EXPECT_EQ(control->CursorSlot(), crHandSlot) << control->objectName().toStdString();
    EXPECT_EQ(Form1->SpeedButton5->CursorSlot(), 0) << "the exit button shows the window's cursor";
    EXPECT_EQ(Form1->BrushStyle(), TBrushStyle::bsDiagCross);
}

TEST_F(MainWindow, FailuresDuringCreationLeaveWhatTheStepsBeforeThemDid) {
    // The four flags follow the order of the creation steps: hint text, banner, hand cursor,
    // hatch. A missing text or banner ends creation at that step, so the later flags are false. A
    // missing cursor only gives a message, and the hatch is still set.
    struct Case {
        const char* name;
        const char* missing;
        std::vector<RecordedDialog> shown;
        bool hint, banner, hand, hatch;
    };
    const Case cases[] = {
        {"hint text missing", "data/text/text.txt", {{RecordedDialog::Error, "File not found."}}, false, false, false,
         false},
        {"banner missing", "data/pict/velmora.jpg", {}, true, false, false, false},
        {"cursor missing", "data/cur/cp_07han.cur", {{RecordedDialog::Message, CursorMessage}}, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutStartupFiles("A");
        std::filesystem::remove(c.missing);
        dialogs->Shown.clear();
        // Creates only the main window, so that messages from other windows reading the same
        // folder do not mix with its own.
        Application->CreateForm(Form1);
        // The full message contains an absolute path and the system's own wording, so only its
        // beginning is compared, and the case leaves its shown list empty.
        if (std::string(c.missing) == "data/pict/velmora.jpg") {
            ASSERT_EQ(dialogs->Shown.size(), 1u);
            EXPECT_EQ(dialogs->Shown[0].text.rfind("Cannot open file \"", 0), 0u) << dialogs->Shown[0].text;
        } else {
            EXPECT_EQ(dialogs->Shown, c.shown);
        }
        EXPECT_EQ(Form1->Label1->Caption(), c.hint ? QStringLiteral("\rA") : QString());
        EXPECT_EQ(SizeOf(Form1->Image1), c.banner ? QSize(356, 80) : QSize(3564, 799));
        EXPECT_EQ(Screen->HasCursor(crHandSlot), c.hand);
        EXPECT_EQ(Form1->CursorSlot(), c.hand ? crHandSlot : 0);
        EXPECT_EQ(Form1->BrushStyle(), c.hatch ? TBrushStyle::bsDiagCross : TBrushStyle::bsSolid);
        Application->DestroyForms();
        // The cursors are held by Screen, not by the form; a hand left from one case would satisfy
        // HasCursor in the next.
        Screen->Cursors.clear();
    }
}

TEST_F(MainWindow, AFileThatIsNoCursorGivesTheMessage) {
    PutStartupFiles();
    // The file exists and can be opened, but its content is no cursor; the outcome is the same
    // message as for a missing file.
    Put("data/cur/cp_07han.cur", "not a cursor");
    Application->CreateForm(Form1);
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Message, CursorMessage}}));
    EXPECT_FALSE(Screen->HasCursor(crHandSlot));
}

// The main window opens maximised; restored, it stands where the window
// system puts a new window of its size, not at the place it was designed at.
TEST_F(MainWindow, RestoredItStandsWhereTheWindowSystemPutsANewWindow) {
    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();
    // Without this check showNormal might have nothing to restore, and the comparison would prove
    // little.
    ASSERT_TRUE(Form1->isMaximized());
    Form1->showNormal();

    // The place depends on the window system, so a plain window of the same size serves as the
    // reference instead of fixed coordinates.
    QWidget newWindow;
    newWindow.resize(Form1->size());
    newWindow.show();
    // A window system may place windows some time after they are shown, so the positions are
    // polled until they agree.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->pos() == newWindow.pos(); }))
        << "at " << Form1->pos().x() << ", " << Form1->pos().y() << ", a new window at " << newWindow.pos().x()
        << ", " << newWindow.pos().y();
}

TEST_F(MainWindow, ExitButtonEndsTheProgramInBothMenuStates) {
    PutStartupFiles();
    for (const bool submenu : {false, true}) {
        CreateWindows();
        // Everything is queued before Run, which does not return until the program ends. This
        // click closes the splash that holds back the main window, and WhenUsable waits for that.
        Soon([] { Click(Logo->Image1); });
        WhenUsable(Form1, [submenu] {
            if (submenu) Click(Form1->SpeedButton4);
            Click(Form1->SpeedButton5);
        });
        // If the exit button fails to end the program, this ends the loop with code 1, so the test
        // fails instead of hanging.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(Application->Run(), 0);
        Application->DestroyForms();
    }
}

// ---------------------------------------------------------------------------

using Splash = ProgramTest;

TEST_F(Splash, ClosesOnKeysThatTypeACharacterOnly) {
    PutStartupFiles();
    CreateWindows();
    // Return, Escape and Backspace count as typing a character here; Tab, the arrow, function and
    // Shift keys do not.
    const struct { Qt::Key key; bool closes; } keys[] = {
        {Qt::Key_Tab, false},    {Qt::Key_Left, false},  {Qt::Key_F5, false},     {Qt::Key_Shift, false},
        {Qt::Key_Return, true},  {Qt::Key_Escape, true}, {Qt::Key_A, true},       {Qt::Key_Backspace, true},
        {Qt::Key_Space, true},   {Qt::Key_7, true},
    };
    for (const auto& k : keys) {
        bool closed = false;
        Soon([&] {
            QTest::keyClick(Logo, k.key);
            // Read before Close is called, so that the result can only come from the key. The
            // Close that follows lets ShowModal return for keys the splash ignores.
            closed = Logo->ModalResult() != 0;
            Logo->Close();
        });
        Logo->ShowModal();
        EXPECT_EQ(closed, k.closes) << QKeySequence(k.key).toString().toStdString();
    }
}

TEST_F(Splash, ClosesOnALeftClickAnywhere) {
    PutStartupFiles();
    CreateWindows();
    // Both start at the opposite of what is expected, so the test also fails if the queued action
    // never runs.
    bool closedByRightClick = true, closedByLeftClick = false;
    Soon([&] {
        QTest::mouseClick(Logo->Image1, Qt::RightButton);
        closedByRightClick = Logo->ModalResult() != 0;
        QTest::mouseClick(Logo->Image1, Qt::LeftButton, {}, QPoint(610, 600));  // the free strip at the bottom
        closedByLeftClick = Logo->ModalResult() != 0;
        Logo->Close();
    });
    Logo->ShowModal();
    EXPECT_FALSE(closedByRightClick);
    EXPECT_TRUE(closedByLeftClick);
    EXPECT_FALSE(Logo->isVisible());
}

TEST_F(Splash, IsCentredOnTheDesktopAndFitsItsPictureFromTheTopLeft) {
    PutStartupFiles();
    CreateWindows();
    QPoint place;
    QSize drawn;
    // Position and drawn size are taken while the splash is up and compared after it has closed.
    Soon([&] {
        place = Logo->pos();
        drawn = Logo->Image1->DrawnSize();
        Logo->Close();
    });
    Logo->ShowModal();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // On a 1920 x 1080 desktop this gives (649, 236), the halves rounded down. On a desktop
    // smaller than the splash the position stops at 0 instead of going negative.
    EXPECT_EQ(place, QPoint(std::max(0, (desktop.width() - 621) / 2), std::max(0, (desktop.height() - 607) / 2)));
    EXPECT_EQ(Logo->size(), QSize(621, 607));
    // The width limits the scale: 168 * 621 / 173 is about 603.05, which fits the height of 607.
    EXPECT_EQ(drawn, QSize(621, 603)) << "173 x 168 scaled to the width";
}

TEST_F(Splash, ItsTimerRunsFromCreationAndClosesItEvenWithoutItsPicture) {
    PutStartupFiles();
    std::filesystem::remove("data/pict/logo.jpg");
    CreateWindows();
    EXPECT_TRUE(Logo->Timer1->Enabled()) << "armed before the creation handler, which failed";
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_EQ(SizeOf(Logo->Image1), QSize(1731, 1688)) << "the built-in splash picture";
    EXPECT_EQ(Logo->CursorSlot(), 0);

    QElapsedTimer clock;
    clock.start();
    // The fallback fires at 10 seconds, above the 9-second limit checked below, so a splash closed
    // by it still fails the test.
    QTimer::singleShot(10000, qApp, [] { Logo->Close(); });
    Logo->ShowModal();
    EXPECT_LT(clock.elapsed(), 9000) << "closed by its own timer, not by the test's fallback";
    EXPECT_FALSE(Logo->isVisible());
}

} // namespace
