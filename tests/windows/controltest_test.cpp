// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

// The control test window driven from the main window's test-variant submenu.
// Every task picture is TaskWidth(task) wide, so the picture in view tells the
// task.
class ControlTestWindow : public ProgramTest {
protected:
    // The program up, its main window switched to the test variants.
    void StartProgram() {
        // Test variants need not exist yet: the tests put their files after this call, one of them
        // even in the middle of a run.
        PutStartupFiles();
        CreateWindows();
        ShowMainWindow();
        Click(Form1->SpeedButton4);
    }

    // Clicks the variant's button and acts as the pupil while the test window
    // is up; returns once the window has closed.
    static void TakeTest(int variant, std::function<void()> pupil) {
        // Queued before the click, since the click does not return until the test window has
        // closed. The lambda holds its own copy of pupil.
        Soon([pupil] {
            pupil();
            // A modal result of 0 means nothing has closed the window. Closing it here turns a
            // forgotten exit into a failed test instead of one that hangs.
            if (Kontr->ModalResult() == 0) {
                ADD_FAILURE() << "the test window is still open";
                Kontr->Close();
            }
        });
        Click(VariantButton(variant));
    }

    static TSpeedButton* VariantButton(int variant) {
        // The buttons are not numbered in the order of the variants: variant 1 is SpeedButton7 and
        // variant 2 is SpeedButton6. A variant outside 1 to 5 makes at() throw.
        const std::vector<TSpeedButton*> buttons{Form1->SpeedButton7, Form1->SpeedButton6, Form1->SpeedButton8,
                                                 Form1->SpeedButton9, Form1->SpeedButton10};
        return buttons.at(variant - 1);
    }

    // Picks an item of the answer box's list, then presses the check button.
    static void Pick(int item) {
        // Items count from 1 and the combo box's indexes from 0, so Pick(3) selects index 2.
        Kontr->ComboBox1->Box()->setCurrentIndex(item - 1);
        Check();
    }
    // Types text over whatever the answer box holds, then presses the check button.
    static void Type(const QString& text) {
        // With everything selected the first key replaces the old text, so "3" typed over "?"
        // gives "3" and not "?3".
        Kontr->ComboBox1->Box()->lineEdit()->selectAll();
        QTest::keyClicks(Kontr->ComboBox1->Box()->lineEdit(), text);
        Check();
    }
    // Presses the button with the box as it stands, so a test can check "?" or repeat the same
    // answer.
    static void Check() { Click(Kontr->SpeedButton1); }

    static QString BoxText() { return Kontr->ComboBox1->Text(); }
    // The task whose picture is in view; 0 for none.
    static int TaskInView() {
        // This works because TaskWidth grows by one pixel a task: a picture TaskWidth(3) wide
        // gives 3. A picture of another width gives a meaningless number, so tests that use one
        // compare the width itself.
        return Kontr->Image2->Picture.Empty() ? 0 : SizeOf(Kontr->Image2).width() - TaskWidth(0);
    }

    // The program's other windows are usable again.
    static bool NothingModal() { return QApplication::activeModalWidget() == nullptr; }

    // The error boxes expected, in the order they come up. Comparing the whole list with
    // dialogs->Shown also catches a box too many.
    static std::vector<RecordedDialog> Errors(std::initializer_list<std::string> texts) {
        std::vector<RecordedDialog> errors;
        for (const std::string& text : texts) errors.push_back({RecordedDialog::Error, text});
        return errors;
    }
};

TEST_F(ControlTestWindow, AWholeRunEndsWithTheCountAndTheMarkAndClosesTheWindow) {
    const std::vector<int> right{1, 2, 3, 4, 2};
    // None and one solved both give the mark 1; three and five give their own number.
    const struct { int solved; std::string message; } cases[] = {
        {0, "Количество решённых заданий- 0 из 5 возможных\rВаша оценка-1"},
        {1, "Количество решённых заданий- 1 из 5 возможных\rВаша оценка-1"},
        {3, "Количество решённых заданий- 3 из 5 возможных\rВаша оценка-3"},
        {5, "Количество решённых заданий- 5 из 5 возможных\rВаша оценка-5"},
    };
    StartProgram();
    PutTestVariant(2, {"1", "2", "3", "4", "2"});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        // The recorder keeps what earlier rounds showed, and each round must see exactly one
        // message.
        dialogs->Shown.clear();
        struct { QString box; bool windowUp = false; } whileMessage;
        // The message comes up inside the fifth Pick, so the state during it can only be caught
        // from this hook.
        dialogs->WhileShown = [&](const RecordedDialog&) { whileMessage = {BoxText(), Kontr->isVisible()}; };
        std::vector<std::pair<int, QString>> afterEachAnswer;

        TakeTest(2, [&] {
            EXPECT_EQ(Kontr->Caption(), QStringLiteral("Вариант 2"));
            EXPECT_EQ(TaskInView(), 1);
            EXPECT_EQ(BoxText(), QStringLiteral("?"));
            for (int task = 1; task <= 5; ++task) {
                // The first c.solved tasks are answered rightly, the rest wrongly. The remainder
                // keeps a wrong answer within 1 to 4 and never equal to the right one: 1 becomes
                // 2, 2 becomes 3 and 4 becomes 1.
                const int answer = task <= c.solved ? right[task - 1] : right[task - 1] % 4 + 1;
                Pick(answer);
                afterEachAnswer.emplace_back(TaskInView(), BoxText());
            }
        });

        // There is no sixth task, so after the last answer the picture of task 5 is still there,
        // while the box is reset as after the others.
        const std::vector<std::pair<int, QString>> expected{{2, "?"}, {3, "?"}, {4, "?"}, {5, "?"}, {5, "?"}};
        EXPECT_EQ(afterEachAnswer, expected) << "the next task in view and the box back at \"?\" after every answer";
        // Fatal, because the next line takes the first entry.
        ASSERT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Message, c.message}}));
        const std::string& text = dialogs->Shown[0].text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1);
        EXPECT_EQ(text.find('\n'), std::string::npos) << "the second line follows a lone carriage return";
        EXPECT_EQ(whileMessage.box, QStringLiteral("?")) << "the box is reset before the message comes up";
        EXPECT_TRUE(whileMessage.windowUp) << "the message comes up over the window";
        EXPECT_FALSE(Kontr->isVisible()) << "the window closes after the message";
        EXPECT_TRUE(NothingModal());
        // The count outlives the window; it is still there once the run is over.
        EXPECT_EQ(TestRun.SolvedCount, c.solved);
    }
}

TEST_F(ControlTestWindow, FiveChecksWithTheQuestionMarkGiveNothingSolvedAndTheMarkOne) {
    StartProgram();
    PutTestVariant(4, {"1", "2", "3", "4", "1"});
    TakeTest(4, [] {
        // The box is never touched, so each check judges the "?" it was reset to. That counts as a
        // wrong answer and moves the run on.
        for (int task = 1; task <= 5; ++task) {
            EXPECT_EQ(TaskInView(), task);
            Check();
        }
    });
    // The result is the only box recorded, so "?" must not raise an error for not being a number.
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Message,
                                                            "Количество решённых заданий- 0 из 5 возможных\r"
                                                            "Ваша оценка-1"}}));
    EXPECT_EQ(Kontr->Caption(), QStringLiteral("Вариант 4"));
    EXPECT_FALSE(Kontr->isVisible());
}

TEST_F(ControlTestWindow, ATypedAnswerIsJudgedByItsTextExactly) {
    // The file's answer is read as a number, the pupil's is compared as text. A file with "03"
    // therefore accepts "3", but a file with "3" refuses "03", "+3" and a 3 with a blank beside
    // it. A file of blanks reads as 0.
    const struct { std::string answerFile; QString typed; bool right; } cases[] = {
        {"3", "3", true},    {"03", "3", true},    {"3", " 3", false}, {"3", "3 ", false},
        {"3", "03", false},  {"3", "+3", false},   {"5", "5", true},   {"-2", "-2", true},
        {"   ", "0", true},  {"   ", "", false},    {"3", "3.", false},
    };
    StartProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE("file \"" + c.answerFile + "\", typed \"" + c.typed.toStdString() + "\"");
        PutTestVariant(1, {c.answerFile, "1", "1", "1", "1"});
        TakeTest(1, [&] {
            Type(c.typed);
            // Right or wrong, the run moves to task 2; only the count tells the two apart.
            EXPECT_EQ(TestRun.TaskNo, 2);
            EXPECT_EQ(TestRun.SolvedCount, c.right ? 1 : 0);
            // Leaving at task 2 closes the window, as TakeTest demands, without a result message,
            // so no box may be recorded over all the cases.
            Click(Kontr->SpeedButton2);
        });
    }
    EXPECT_TRUE(dialogs->Shown.empty());
}

TEST_F(ControlTestWindow, LeavingAtTaskTwoAndComingBackStartsAgainAtTaskOne) {
    // The first way goes through the program's own button, the second through QWidget::close().
    const struct { const char* way; std::function<void()> leave; } ways[] = {
        {"back button", [] { Click(Kontr->SpeedButton2); }},
        {"close box", [] { Kontr->close(); }},
    };
    StartProgram();
    PutTestVariant(3, {"2", "2", "2", "2", "2"});
    PutTestVariant(5, {"4", "4", "4", "4", "4"});
    // Put after the variant so that it replaces the picture made there. Its width stands for no
    // task number, hence the direct comparison below.
    PutPicture("data/kontr/5/1.bmp", 250);  // task 1 of variant 5 looks different

    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        TakeTest(3, [&] {
            Pick(2);
            // An answer typed but not checked: it must neither count nor still be in the box when
            // variant 5 opens.
            QTest::keyClicks(Kontr->ComboBox1->Box()->lineEdit(), "4");
            EXPECT_EQ(TaskInView(), 2);
            way.leave();
        });
        EXPECT_FALSE(Kontr->isVisible());
        EXPECT_TRUE(NothingModal());
        // TestRun is not cleared on leaving. Opening the next variant resets it, as the checks
        // below show.
        EXPECT_EQ(TestRun.TaskNo, 2) << "an abandoned run stays as it was";
        EXPECT_EQ(TestRun.SolvedCount, 1);

        TakeTest(5, [&] {
            EXPECT_EQ(Kontr->Caption(), QStringLiteral("Вариант 5"));
            EXPECT_EQ(SizeOf(Kontr->Image2).width(), 250) << "task 1 of the new variant";
            EXPECT_EQ(BoxText(), QStringLiteral("?"));
            EXPECT_EQ(TestRun.TaskNo, 1);
            EXPECT_EQ(TestRun.SolvedCount, 0);
            way.leave();
        });
    }
    EXPECT_TRUE(dialogs->Shown.empty()) << "nothing is shown for an unfinished run";
}

// A test variant file that cannot be read leaves no test to run under the
// title the variant button has set: after the error box the window closes,
// never showing the tasks of an earlier variant, and the next variant button
// starts a sound run.
TEST_F(ControlTestWindow, AVariantFileThatCannotBeReadClosesTheWindowAfterTheErrorBox) {
    const struct { const char* name; std::function<void()> damage; const char* error; } cases[] = {
        {"missing", [] { std::filesystem::remove("data/kontr/n.OviKontr"); }, "File not found."},
        {"not a number", [] { Put("data/kontr/n.OviKontr", "x"); }, "Invalid numeric input."},
    };
    StartProgram();
    // The two variants have different answers throughout, so a run judged against the wrong one
    // shows in the solved count.
    PutTestVariant(1, {"3", "3", "3", "3", "3"});
    PutTestVariant(2, {"2", "2", "2", "2", "2"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A run of variant 1 left at task 3: an earlier run and picture the
        // window could fall back on.
        TakeTest(1, [] {
            Pick(3);
            Pick(3);
            Click(Kontr->SpeedButton2);
        });
        dialogs->Shown.clear();
        // Starts as true so that the check below also fails if no error box comes up at all.
        bool upDuringErrorBox = true;
        dialogs->WhileShown = [&](const RecordedDialog&) { upDuringErrorBox = Kontr->isVisible(); };

        // The variant buttons write the file just before they show the window,
        // so the window is shown here as they show it, with the file damaged.
        Kontr->SetCaption(QStringLiteral("Вариант 2"));
        c.damage();
        // The queued call may come only after ShowModal has returned, even after this round's
        // locals are gone, so both flags are shared. Once pending is false a late call does
        // nothing; otherwise it could close the window of the next run.
        const auto pending = std::make_shared<bool>(true);
        const auto stayedOpen = std::make_shared<bool>(false);
        Soon([pending, stayedOpen] {
            if (!*pending) return;
            *stayedOpen = Kontr->isVisible();
            // Reached while ShowModal is still waiting, which means the window stayed open;
            // closing it lets the test go on and report that.
            Kontr->Close();
        });
        Kontr->ShowModal();
        *pending = false;
        // The hook refers to a local of this round and has done its work.
        dialogs->WhileShown = nullptr;
        EXPECT_EQ(dialogs->Shown, Errors({c.error}));
        EXPECT_FALSE(upDuringErrorBox) << "the window never opens";
        EXPECT_FALSE(*stayedOpen) << "no test runs under the title \"Вариант 2\"";
        EXPECT_FALSE(Kontr->isVisible());
        EXPECT_TRUE(NothingModal());

        // The damaged file is not repaired by the test: pressing the variant button writes it
        // afresh.
        TakeTest(2, [] {
            EXPECT_EQ(TaskInView(), 1);
            Pick(2);
            EXPECT_EQ(TestRun.SolvedCount, 1) << "judged against variant 2";
            Click(Kontr->SpeedButton2);
        });
        // The same list as before, so the sound run added no box.
        EXPECT_EQ(dialogs->Shown, Errors({c.error}));
    }
}

// The run has begun before its first picture loads: when that picture cannot
// be loaded the picture area shows no task, never the earlier showing's one.
TEST_F(ControlTestWindow, AFirstTaskPictureThatCannotBeLoadedLeavesNoTaskInViewButTheRunBegins) {
    StartProgram();
    PutTestVariant(1, {"1", "1", "1", "1", "1"});
    PutTestVariant(2, {"2", "2", "2", "2", "2"});
    std::filesystem::remove("data/kontr/2/1.bmp");
    // Leaves task 2 of variant 1 as the last picture shown. If it were still there in the next
    // run, TaskInView() would give 2 and not 0.
    TakeTest(1, [] {
        Pick(1);
        Click(Kontr->SpeedButton2);
    });
    TakeTest(2, [] {
        EXPECT_EQ(TaskInView(), 0) << "not the task of the earlier showing";
        // The answer 2 is right in variant 2 and wrong in variant 1, so the count shows which one
        // is in force.
        Pick(2);
        EXPECT_EQ(TestRun.SolvedCount, 1) << "judged against the new variant";
        EXPECT_EQ(TaskInView(), 2);
        Click(Kontr->SpeedButton2);
    });
    EXPECT_EQ(dialogs->Shown, Errors({CannotOpenText("data/kontr/2/1.bmp")}));
}

TEST_F(ControlTestWindow, AnAnswerFileThatCannotBeReadChangesNothingAndPressingAgainRetries) {
    // No value means that the answer file is removed; otherwise the text replaces its contents.
    const struct { const char* name; std::optional<std::string> answerFile; std::string error; } cases[] = {
        {"missing", std::nullopt, "File not found."},
        {"not a number", "three", "Invalid numeric input."},
    };
    StartProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, as the round before changed task 2's answer file.
        PutTestVariant(2, {"1", "4", "1", "1", "1"});
        if (c.answerFile) Put("data/kontr/2/2.txt", *c.answerFile);
        else std::filesystem::remove("data/kontr/2/2.txt");
        dialogs->Shown.clear();

        TakeTest(2, [&] {
            // Task 1 is solved with its sound file, so the counts below start from one solved and
            // task 2.
            Pick(1);
            // Set without a check, so that the same answer can be checked twice; each check brings
            // one error box.
            Kontr->ComboBox1->SetText(QStringLiteral("4"));
            Check();
            Check();
            EXPECT_EQ(BoxText(), QStringLiteral("4")) << "the pupil's answer stays";
            EXPECT_EQ(TestRun.TaskNo, 2);
            EXPECT_EQ(TestRun.SolvedCount, 1);
            EXPECT_EQ(TaskInView(), 2);

            // The file is mended while the window is up. The answer file is read at each check, so
            // the 4 still in the box now counts and the run goes on to task 3.
            Put("data/kontr/2/2.txt", "4\r\n");
            Check();
            EXPECT_EQ(TestRun.TaskNo, 3);
            EXPECT_EQ(TestRun.SolvedCount, 2);
            EXPECT_EQ(BoxText(), QStringLiteral("?"));
            Click(Kontr->SpeedButton2);
        });
        EXPECT_EQ(dialogs->Shown, Errors({c.error, c.error}));
    }
}

TEST_F(ControlTestWindow, ANextTaskPictureThatCannotBeLoadedLeavesNoTaskInViewWhileTheRunMovesOn) {
    StartProgram();
    PutTestVariant(3, {"1", "2", "3", "4", "1"});
    // Only the picture is missing. Task 3's answer file is still there, so the task can be judged
    // unseen.
    std::filesystem::remove("data/kontr/3/3.bmp");
    TakeTest(3, [] {
        Pick(1);
        // This answer moves the run to task 3, and so is the one that meets the missing picture.
        Pick(2);
        EXPECT_EQ(TaskInView(), 0) << "not the previous task's picture";
        EXPECT_EQ(BoxText(), QStringLiteral("?"));
        EXPECT_EQ(TestRun.TaskNo, 3);
        Pick(3);
        EXPECT_EQ(TestRun.SolvedCount, 3) << "judged against task 3";
        EXPECT_EQ(TaskInView(), 4);
        Click(Kontr->SpeedButton2);
    });
    EXPECT_EQ(dialogs->Shown, Errors({CannotOpenText("data/kontr/3/3.bmp")}));
}

// After "?" is put in the answer box no item of its list is current: the
// arrow keys and the mouse wheel start from nothing and give "1". The list's
// items are 13 pixels high.
TEST_F(ControlTestWindow, TheAnswerBoxStartsFromNoItemAfterTheQuestionMark) {
    const struct { const char* name; std::function<void()> step; } steps[] = {
        {"Down key", [] { QTest::keyClick(Kontr->ComboBox1->Box()->lineEdit(), Qt::Key_Down); }},
        {"wheel turned down", [] { TurnWheelDown(Kontr->ComboBox1->Box()); }},
    };
    StartProgram();
    PutTestVariant(1, {"4", "4", "4", "4", "4"});
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        TakeTest(1, [&] {
            EXPECT_EQ(BoxText(), QStringLiteral("?"));
            step.step();
            EXPECT_EQ(BoxText(), QStringLiteral("1")) << "after the window was shown";

            // Makes item 4 current. Were it still current beneath the new "?", a step down would
            // not lead to "1".
            Pick(4);
            EXPECT_EQ(BoxText(), QStringLiteral("?"));
            step.step();
            EXPECT_EQ(BoxText(), QStringLiteral("1")) << "after an answer";
            Click(Kontr->SpeedButton2);
        });
    }

    TakeTest(1, [] {
        QComboBox* box = Kontr->ComboBox1->Box();
        // The rows are measured with the list open, and it is closed again before the back button
        // is clicked.
        box->showPopup();
        for (int row = 0; row < box->count(); ++row)
            EXPECT_EQ(box->view()->visualRect(box->model()->index(row, 0)).height(), 13) << row;
        box->hidePopup();
        Click(Kontr->SpeedButton2);
    });
}

TEST_F(ControlTestWindow, TheAnswerBoxHasTheFocusAndResizingStretchesOnlyTheBanner) {
    StartProgram();
    PutTestVariant(1, {"1", "1", "1", "1", "1"});
    TakeTest(1, [] {
        EXPECT_EQ(Kontr->Client()->width(), 798);
        EXPECT_EQ(Kontr->Image1->geometry(), QRect(0, 0, 798, 96));
        // A widget has the focus only while its window is active, so the test waits for that
        // before asking.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Kontr));
        EXPECT_TRUE(Kontr->ComboBox1->Box()->hasFocus()) << "the only control that takes the focus";

        // The controls that must stay put; Image1, the banner, is left out because it follows the
        // window's width.
        const std::vector<TControl*> controls{Kontr->Image2, Kontr->Label1, Kontr->SpeedButton1, Kontr->SpeedButton2,
                                              Kontr->ComboBox1};
        std::vector<QRect> before;
        for (const TControl* control : controls) before.push_back(control->geometry());
        Kontr->resize(1000, 700);
        // Lets the events of the resize be handled before the positions are read. The window
        // changes in height too, yet the banner stays 96 pixels high.
        QApplication::processEvents();
        EXPECT_EQ(Kontr->Image1->geometry(), QRect(0, 0, 1000, 96));
        for (size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->geometry(), before[i]) << controls[i]->objectName().toStdString();
        Kontr->Close();
    });
}

} // namespace
