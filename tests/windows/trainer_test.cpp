// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

#include "exercise/trainer.h"
#include "framework/picturefile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

class Trainer : public ProgramTest {
protected:
    // The program up with its main window, and the topic window opened from it.
    void OpenTopicWindow() {
        PutStartupFiles();
        CreateWindows();
        ShowMainWindow();
        Click(Form1->SpeedButton3);
        ASSERT_TRUE(Tr->isVisible());
    }

    // Types text into the answer box in place of what it holds, key by key.
    static void TypeAnswer(const QString& text) {
        QLineEdit* edit = Pros->ComboBox1->Box()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(character.toUpper().unicode()), QString(character),
                                Qt::NoModifier);
    }

    // Picks an item of the answer box's list, as a click in the opened list does.
    static void PickAnswer(const QString& item) {
        QComboBox* box = Pros->ComboBox1->Box();
        box->showPopup();
        QAbstractItemView* list = box->view();
        const QModelIndex index = list->model()->index(box->findText(item), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // What the pupil saw of one press of the check button.
    struct Check {
        bool dialog = false;       // the wrong-answer dialog came up modally
        int pictureInDialog = 0;   // width of the question picture while it was up
        QString answerInDialog;    // the answer box while it was up
        QString explanation;       // the dialog's explanation, empty when it showed none
        QSize dialogSize;          // the dialog's client area
        QRect dialogPicture;       // where its picture stood
    };

    // Presses the check button; a wrong-answer dialog that comes up is closed
    // by its "OK" button.
    static Check PressCheck() {
        const auto seen = std::make_shared<Check>();
        const auto pending = std::make_shared<bool>(true);
        Soon([seen, pending] {
            if (!*pending || !OK->isVisible()) return;
            *seen = {OK->Modal(), SizeOf(Pros->Image1).width(), Pros->ComboBox1->Text(),
                     OK->Label1->isVisible() ? OK->Label1->Caption() : QString(), OK->size(),
                     OK->Image1->geometry()};
            Click(OK->SpeedButton1);
        });
        Click(Pros->SpeedButton1);
        *pending = false;
        return *seen;
    }

    // A click as the window system delivers it, so that a modal window blocks it.
    static void ClickThroughTheWindowSystem(QWidget* control) {
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(control->window(), control->rect().center()));
    }

    // The window system activates windows after the handler that asked for it.
    static bool BecomesActive(const QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    static int ShownWidth() { return SizeOf(Pros->Image1).width(); }
    static std::pair<std::string, std::string> Position() {
        return {TrainerSeries.QuestionNo, TrainerSeries.VariantNo};
    }
    static std::string StateFiles() {
        return Get("data/tests/1.Ovipr") + "|" + Get("data/tests/k.Ovipr") + "|" + Get("data/tests/n.Ovipr");
    }
    static bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
};

const std::vector<std::string> Topic7Answers{"2", "1", "3", "4", "1", "2"};

TEST_F(Trainer, ASeriesOfTopic7RunsFromItsButtonToTheEndMessage) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    Click(Tr->SpeedButton9);
    ASSERT_TRUE(Pros->isVisible());
    EXPECT_TRUE(Tr->isVisible()) << "the topic window stays open behind";
    EXPECT_EQ(StateFiles(), "1 1|6|7");
    EXPECT_EQ(ShownWidth(), QuestionWidth(1, 1));
    EXPECT_EQ(Pros->ComboBox1->Text(), "?");

    // The "?" left in the box, then wrong picks: the dialog over the unchanged
    // picture each time, and after it the next variant, 4 wrapping to 1.
    const struct { const char* answer; int nextVariant; } wrong[] = {{"?", 2}, {"1", 3}, {"3", 4}, {"4", 1}};
    int shown = QuestionWidth(1, 1);
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.answer);
        if (w.answer != std::string("?")) PickAnswer(w.answer);
        const Check check = PressCheck();
        EXPECT_TRUE(check.dialog);
        EXPECT_EQ(check.pictureInDialog, shown) << "the next variant comes only after the dialog";
        EXPECT_EQ(check.answerInDialog, w.answer);
        shown = QuestionWidth(1, w.nextVariant);
        EXPECT_EQ(ShownWidth(), shown);
        EXPECT_EQ(Pros->ComboBox1->Text(), w.answer) << "the wrong answer stays in the box";
    }

    // Right answers move on to variant 1 of the next question, "?" in the box.
    for (int question = 1; question < 6; ++question) {
        SCOPED_TRACE(question);
        PickAnswer(QString::fromStdString(Topic7Answers[question - 1]));
        EXPECT_FALSE(PressCheck().dialog);
        EXPECT_EQ(ShownWidth(), QuestionWidth(question + 1, 1));
        EXPECT_EQ(Pros->ComboBox1->Text(), "?");
    }
    EXPECT_TRUE(dialogs->Shown.empty());

    // The last right answer: "?", the message while the window is still up,
    // then the window hides and the topic window is what is left in view.
    bool upDuringMessage = false;
    QString boxDuringMessage;
    dialogs->WhileShown = [&](const RecordedDialog&) {
        upDuringMessage = Pros->isVisible();
        boxDuringMessage = Pros->ComboBox1->Text();
    };
    PickAnswer("2");
    EXPECT_FALSE(PressCheck().dialog);
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{
                                  {RecordedDialog::Message, "Вы успешно решили все уравнения выбранного типа\n"
                                                            "С первой попытки: 5 из 6."}}));
    EXPECT_TRUE(upDuringMessage);
    EXPECT_EQ(boxDuringMessage, "?");
    EXPECT_FALSE(Pros->isVisible());
    EXPECT_TRUE(Tr->isVisible());
    EXPECT_EQ(ShownWidth(), QuestionWidth(6, 1)) << "no picture after the end";
    EXPECT_EQ(StateFiles(), "1 1|6|7") << "the running position is never written back";
    EXPECT_EQ(Pros->Caption(), "Pros");
}

// The answer file may explain a wrong choice: the dialog shows the text and
// the section to reread below its picture, growing by their height. Any
// answer without a usable explanation of its own gets the dialog as designed.
TEST_F(Trainer, TheWrongAnswerDialogExplainsTheChosenAnswerWhenTheAnswerFileDoes) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    const std::string explained = "2\r\n" + Utf8ToAnsi("3|4|Потеряны корни cos x = 0. Вы разделили на cos x; x = &#960;/2 + &#960;n, n &#8712; &#8484;.\r\n"
                                                         "4||Потерян знак &#177;.\r\n");
    const QString lostRoots = QStringLiteral("Потеряны корни cos x = 0. Вы разделили на cos x; x = π/2 + πn, n ∈ ℤ.\n\n"
                                             "Перечитайте раздел «Однородные уравнения» учебного пособия.");
    const struct { const char* name; std::string file; QString answer; bool typed; QString explanation; } cases[] = {
        {"explained, with a section", explained, "3", false, lostRoots},
        {"explained, no section", explained, "4", false, QStringLiteral("Потерян знак ±.")},
        {"the question mark", explained, "?", false, {}},
        {"a choice not explained", explained, "1", false, {}},
        {"typed text", explained, "3 ", true, {}},
        {"explained again", explained, "3", false, lostRoots},
        {"a one-line answer file", "2\r\n", "3", false, {}},
        {"another choice's line only", "2\r\n4||four\r\n", "3", false, {}},
        {"choice out of range", "2\r\n5|1|five\r\n", "3", false, {}},
        {"the right choice explained", "2\r\n2|1|two\r\n", "3", false, {}},
        {"section out of range", "2\r\n3|0|three\r\n", "3", false, {}},
        {"byte Windows-1251 lacks", "2\r\n3|1|th\x98ree\r\n", "3", false, {}},
        {"too long", "2\r\n3|1|" + std::string(MaxExplanationLength + 1, 'a') + "\r\n", "3", false, {}},
        {"malformed", "2\r\n3 1 three\r\n", "3", false, {}},
    };
    const QSize designed(427, 315);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("data/tests/7/11.txt", c.file);
        Pros->Close();
        Click(Tr->SpeedButton9);
        if (c.typed) TypeAnswer(c.answer);
        else if (c.answer != QStringLiteral("?")) PickAnswer(c.answer);
        const Check check = PressCheck();
        ASSERT_TRUE(check.dialog);
        EXPECT_EQ(check.explanation, c.explanation);
        EXPECT_EQ(check.dialogPicture, QRect(QPoint(0, 0), designed)) << "the picture keeps its size";
        if (c.explanation.isEmpty()) {
            EXPECT_EQ(check.dialogSize, designed);
        } else {
            EXPECT_EQ(check.dialogSize.width(), designed.width());
            EXPECT_EQ(check.dialogSize.height(), designed.height() + OK->Label1->height());
            EXPECT_GT(OK->Label1->height(), OK->Label1->fontMetrics().height());
        }
        EXPECT_EQ(Position(), (std::pair<std::string, std::string>{"1", "2"}));
        EXPECT_EQ(ShownWidth(), QuestionWidth(1, 2)) << "the series goes on as before";
    }
    EXPECT_EQ(OK->Caption(), "Неверный ответ");
    EXPECT_TRUE(dialogs->Shown.empty());
}

// The end of a series says how many questions were solved at the first try
// and which explained mistakes came most often, with their sections.
TEST_F(Trainer, TheEndOfASeriesSaysWhatToRevise) {
    OpenTopicWindow();
    for (int q = 1; q <= 6; ++q)
        for (int v = 1; v <= 4; ++v) {
            PutPicture("data/tests/7/" + std::to_string(q) + std::to_string(v) + ".bmp", QuestionWidth(q, v));
            Put("data/tests/7/" + std::to_string(q) + std::to_string(v) + ".txt",
                "1\r\n" + Utf8ToAnsi("2|4|Потеряны корни. Вы разделили на cos x.\r\n3|1|Неверный период. Возьмите 2&#960;.\r\n"
                                      "4||Потерян знак.\r\n"));
        }
    // A series left unfinished counts nowhere.
    Click(Tr->SpeedButton9);
    PickAnswer("3");
    PressCheck();
    Pros->Close();

    Click(Tr->SpeedButton9);
    const std::vector<std::vector<const char*>> tries = {{"2", "3", "1"}, {"2", "1"}, {"?", "1"}, {"4", "1"}, {"1"}, {"1"}};
    for (const auto& question : tries)
        for (const char* answer : question) {
            if (std::string(answer) != "?") PickAnswer(answer);
            PressCheck();
        }
    EXPECT_FALSE(Pros->isVisible());
    EXPECT_EQ(dialogs->Shown,
              (std::vector<RecordedDialog>{
                  {RecordedDialog::Message,
                   "Вы успешно решили все уравнения выбранного типа\n"
                   "С первой попытки: 2 из 6.\n"
                   "Чаще всего встречались ошибки:\n"
                   "— Потеряны корни (2 раза). Перечитайте раздел «Однородные уравнения» учебного пособия.\n"
                   "— Неверный период (1 раз). Перечитайте раздел «Простейшие тригонометрические уравнение» учебного "
                   "пособия.\n"
                   "— Потерян знак (1 раз)."}}));
}

TEST(SeriesEndMessage, ShowsTheThreeMistakesMetMostOftenWithTheirCountsInRussian) {
    TSeriesTally tally;
    tally.Solved = 12;
    tally.SolvedAtFirstTry = 9;
    tally.Mistakes = {{"a", 0, 1}, {"b", 0, 22}, {"c", 0, 5}, {"d", 0, 12}, {"e", 0, 3}};
    EXPECT_EQ(SeriesEndMessage(tally), "Вы успешно решили все уравнения выбранного типа\n"
                                       "С первой попытки: 9 из 12.\n"
                                       "Чаще всего встречались ошибки:\n"
                                       "— b (22 раза).\n"
                                       "— d (12 раз).\n"
                                       "— c (5 раз).");
    tally.Mistakes = {{"a", 0, 1}, {"&#960; &#8712; &#8484;", 9, 2}};
    EXPECT_EQ(SeriesEndMessage(tally), "Вы успешно решили все уравнения выбранного типа\n"
                                       "С первой попытки: 9 из 12.\n"
                                       "Чаще всего встречались ошибки:\n"
                                       "— π ∈ ℤ (2 раза). Перечитайте раздел «Уравнения смешанного типа» учебного пособия.\n"
                                       "— a (1 раз).");
}

// Each question drawn has the pictures its answer can lead to decoded ahead,
// in place of those the question before could lead to: however long the
// series, no more wait decoded.
TEST_F(Trainer, OnlyThePicturesTheQuestionCanLeadToWaitDecodedAhead) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    Click(Tr->SpeedButton9);
    const char* const answers[] = {"2", "3", "1", "3", "4", "1"};  // all right but the second
    for (const char* answer : answers) {
        SCOPED_TRACE(TrainerSeries.QuestionNo + "." + TrainerSeries.VariantNo);
        QApplication::processEvents();  // the decoding ahead starts once the question is drawn
        EXPECT_EQ(CountDecodingAhead().Pending, NextPicturePaths().size());
        PickAnswer(answer);
        PressCheck();
    }
}

TEST_F(Trainer, TheWrongAnswerDialogIgnoresEnterAndEscAndBlocksTheQuestionWindow) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    Click(Tr->SpeedButton9);

    bool openAfterKeys = false, modal = false;
    Soon([&] {
        modal = QApplication::activeModalWidget() == OK;
        QTest::keyClick(OK, Qt::Key_Return);
        QTest::keyClick(OK, Qt::Key_Escape);
        ClickThroughTheWindowSystem(Pros->SpeedButton1);  // blocked while the dialog is up
        openAfterKeys = OK->isVisible() && OK->ModalResult() == 0;
        OK->close();  // the close box
    });
    Click(Pros->SpeedButton1);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_FALSE(OK->isVisible());
    EXPECT_EQ(OK->Caption(), "Неверный ответ");
    EXPECT_EQ(Position(), (std::pair<std::string, std::string>{"1", "2"})) << "one check, not two";
    EXPECT_EQ(ShownWidth(), QuestionWidth(1, 2)) << "the close box goes on like the OK button";
    EXPECT_TRUE(dialogs->Shown.empty());
}

// Typed text reaches the check as ANSI bytes, compared exactly with the
// answer file's first line (stored in Windows-1251).
TEST_F(Trainer, TheTypedAnswerIsComparedAsAnsiTextExactly) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    const struct { const char* line; QString typed; bool right; } cases[] = {
        {"2", "2", true},   {"2", " 2", false}, {"2", "2 ", false}, {"2", "", false},
        {"", "", true},     {"", "?", false},   {"Б", "Б", true},   {"Б", "б", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line \"" + std::string(c.line) + "\", typed \"" + c.typed.toStdString() + "\"");
        Put("data/tests/7/11.txt", Utf8ToAnsi(c.line) + "\r\n");
        Pros->Close();
        Click(Tr->SpeedButton9);
        TypeAnswer(c.typed);
        ASSERT_EQ(Pros->ComboBox1->Text(), c.typed);
        const Check check = PressCheck();
        EXPECT_EQ(!check.dialog, c.right);
        EXPECT_EQ(Position(), (std::pair<std::string, std::string>{c.right ? "2" : "1", c.right ? "1" : "2"}));
    }
    EXPECT_TRUE(dialogs->Shown.empty());
}

// A pupil clicks into the answer box wherever the "?" lets the caret land and
// types: the "?" gives way to what is typed, and what is typed after that is
// taken exactly as typed. Each step is a click, then keys.
TEST_F(Trainer, WhatThePupilTypesReplacesTheQuestionMark) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    using Steps = std::vector<std::pair<Spot, QString>>;
    const struct { const char* line; Steps steps; QString typed; bool right; } cases[] = {
        {"2", {{Spot::Start, "2"}}, "2", true},
        {"2", {{Spot::Middle, "2"}}, "2", true},
        {"2", {{Spot::End, "2"}}, "2", true},
        {"12", {{Spot::Middle, "12"}}, "12", true},
        {"2", {{Spot::End, "12"}}, "12", false},
        {"3", {{Spot::Start, "\b3"}}, "3", true},
        {"3", {{Spot::End, "1\b3"}}, "3", true},
        {"21", {{Spot::End, "1"}, {Spot::Start, "2"}}, "21", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line \"" + std::string(c.line) + "\", typed \"" + c.typed.toStdString() + "\"");
        Put("data/tests/7/11.txt", std::string(c.line) + "\r\n");
        Pros->Close();
        Click(Tr->SpeedButton9);
        for (const auto& [spot, keys] : c.steps) ClickAndType(Pros->ComboBox1, spot, keys);
        ASSERT_EQ(Pros->ComboBox1->Text(), c.typed);
        EXPECT_EQ(!PressCheck().dialog, c.right);
    }

    // Through a series: the "?" put back after each right answer, while the box
    // keeps the focus, gives way the same.
    Put("data/tests/7/11.txt", "2\r\n");
    Pros->Close();
    Click(Tr->SpeedButton9);
    for (const Spot spot : {Spot::Start, Spot::Middle, Spot::End}) {
        SCOPED_TRACE(int(spot));
        const int question = std::stoi(Position().first);
        ClickAndType(Pros->ComboBox1, spot, QString::fromStdString(Topic7Answers[question - 1]));
        EXPECT_FALSE(PressCheck().dialog);
        EXPECT_EQ(Position(), (std::pair<std::string, std::string>{std::to_string(question + 1), "1"}));
        EXPECT_EQ(Pros->ComboBox1->Text(), "?");
    }
    EXPECT_TRUE(dialogs->Shown.empty());
}

// After "?" is put in the answer box no item of its list is current: the
// arrow keys and the mouse wheel start from nothing and give "1". The list's
// items are 13 pixels high.
TEST_F(Trainer, TheAnswerBoxStartsFromNoItemAfterTheQuestionMark) {
    PutTrainerTopic(7, {"4", "4", "4", "4", "4", "4"});
    OpenTopicWindow();
    Click(Tr->SpeedButton9);
    QLineEdit* edit = Pros->ComboBox1->Box()->lineEdit();
    const struct { const char* name; std::function<void()> step; } steps[] = {
        {"Down key", [edit] { QTest::keyClick(edit, Qt::Key_Down); }},
        {"wheel turned down", [] { TurnWheelDown(Pros->ComboBox1->Box()); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Pros->Close();
        Click(Tr->SpeedButton9);
        ASSERT_EQ(Pros->ComboBox1->Text(), "?");
        step.step();
        EXPECT_EQ(Pros->ComboBox1->Text(), "1") << "after the window was shown";

        PickAnswer("4");  // right: the box is set to "?" again
        EXPECT_FALSE(PressCheck().dialog);
        ASSERT_EQ(Pros->ComboBox1->Text(), "?");
        step.step();
        EXPECT_EQ(Pros->ComboBox1->Text(), "1") << "after a right answer";
    }

    QComboBox* box = Pros->ComboBox1->Box();
    box->showPopup();
    for (int row = 0; row < box->count(); ++row)
        EXPECT_EQ(box->view()->visualRect(box->model()->index(row, 0)).height(), 13) << row;
    box->hidePopup();
}

TEST_F(Trainer, TopicButtonsStartTheirTopicsWhoseNumbersTheirNamesDoNotFollow) {
    const struct { TSpeedButton* TTr::*button; int topic; int blanks; const char* length; } buttons[] = {
        {&TTr::SpeedButton1, 1, 19, "12"},  {&TTr::SpeedButton5, 2, 20, "12"}, {&TTr::SpeedButton3, 3, 8, "12"},
        {&TTr::SpeedButton2, 4, 54, "12"},  {&TTr::SpeedButton6, 5, 1, "12"},  {&TTr::SpeedButton12, 6, 0, "12"},
        {&TTr::SpeedButton9, 7, 19, "6"},   {&TTr::SpeedButton8, 8, 55, "12"}, {&TTr::SpeedButton7, 9, 44, "12"},
    };
    for (const auto& b : buttons) PutTrainerTopic(b.topic, {"1"});
    OpenTopicWindow();
    for (const auto& b : buttons) {
        TSpeedButton* button = Tr->*b.button;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->Tag, b.topic);
        EXPECT_EQ(button->Caption(),
                  QString::fromUtf8(TrainerTopics[b.topic - 1].Title) + QString(b.blanks, QLatin1Char(' ')));
        Click(button);
        EXPECT_EQ(StateFiles(), "1 1|" + std::string(b.length) + "|" + std::to_string(b.topic));
        EXPECT_TRUE(Pros->isVisible());
        EXPECT_EQ(TrainerSeries.TopicNo, b.topic) << "the question window opened the new series";
        Pros->Close();
    }
    EXPECT_EQ(Tr->SpeedButton4->Tag, 0);
    EXPECT_EQ(Tr->SpeedButton4->Caption(), "Назад в главное меню    ");
    EXPECT_TRUE(dialogs->Shown.empty());
}

TEST_F(Trainer, ASeriesThatCannotBeStartedLeavesTheQuestionWindowHidden) {
    OpenTopicWindow();
    std::filesystem::remove_all("data/tests");
    Click(Tr->SpeedButton1);
    EXPECT_FALSE(Pros->isVisible());
    EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>{{RecordedDialog::Error, "Invalid filename."}}));
}

// A topic chosen while the question window is up starts that topic's series
// there, as if the window had just been shown: question 1, variant 1 of the
// new topic, its first picture and "?" in the box; the series then ends after
// exactly the new topic's length, never sooner and never later.
TEST_F(Trainer, ATopicChosenWhileTheQuestionWindowIsUpStartsItsSeriesThere) {
    // "1" is the right answer to every question of both topics.
    PutTrainerTopic(2, std::vector<std::string>(12, "1"));
    PutTrainerTopic(7, std::vector<std::string>(6, "1"));
    const struct {
        const char* name;
        TSpeedButton* TTr::*running;  // the topic of the series in progress
        int answered;                 // right answers given in it so far
        TSpeedButton* TTr::*chosen;
        int topic;
        int length;
    } cases[] = {
        {"12 questions, at question 6, to 6", &TTr::SpeedButton5, 5, &TTr::SpeedButton9, 7, 6},
        {"12 questions, at question 8, to 6", &TTr::SpeedButton5, 7, &TTr::SpeedButton9, 7, 6},
        {"6 questions, at question 4, to 12", &TTr::SpeedButton9, 3, &TTr::SpeedButton5, 2, 12},
        {"the same topic again, at question 5", &TTr::SpeedButton9, 4, &TTr::SpeedButton9, 7, 6},
    };
    OpenTopicWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pros->Close();
        Click(Tr->*c.running);
        for (int question = 1; question <= c.answered; ++question) {
            PickAnswer("1");
            PressCheck();
        }
        ASSERT_EQ(Position(), (std::pair<std::string, std::string>{std::to_string(c.answered + 1), "1"}));
        TypeAnswer("3");

        Tr->activateWindow();
        ASSERT_TRUE(BecomesActive(Tr));
        Click(Tr->*c.chosen);
        EXPECT_EQ(StateFiles(), "1 1|" + std::to_string(c.length) + "|" + std::to_string(c.topic));
        EXPECT_TRUE(Pros->isVisible());
        EXPECT_TRUE(BecomesActive(Pros)) << "brought to the front";
        EXPECT_EQ(TrainerSeries.TopicNo, c.topic);
        EXPECT_EQ(Position(), (std::pair<std::string, std::string>{"1", "1"}));
        EXPECT_EQ(ShownWidth(), QuestionWidth(1, 1));
        EXPECT_EQ(Pros->ComboBox1->Text(), "?");

        int rightAnswers = 0;
        while (Pros->isVisible() && rightAnswers < 12) {
            PickAnswer("1");
            EXPECT_FALSE(PressCheck().dialog);
            ++rightAnswers;
        }
        EXPECT_EQ(rightAnswers, c.length) << "the series ends after the chosen topic's length";
        const std::string summary = "\nС первой попытки: " + std::to_string(c.length) + " из " + std::to_string(c.length) + ".";
        EXPECT_EQ(dialogs->Shown,
                  (std::vector<RecordedDialog>{{RecordedDialog::Message, SeriesCompleteMessage + summary}}))
            << "the series counts from the new topic's start";
        dialogs->Shown.clear();
    }
}

TEST_F(Trainer, LeavingTheQuestionWindowAbandonsTheSeries) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    const struct { const char* how; std::function<void()> leave; bool topicWindowStays; QWidget* active; } ways[] = {
        {"Другой тест", [] { Click(Pros->SpeedButton3); }, true, Tr},
        {"В главное меню", [] { Click(Pros->SpeedButton2); }, false, Form1},
        {"close box", [] { Pros->close(); }, true, nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        if (!Tr->isVisible()) Click(Form1->SpeedButton3);
        Click(Tr->SpeedButton9);
        PickAnswer("2");
        PressCheck();
        TypeAnswer("3");
        ASSERT_EQ(ShownWidth(), QuestionWidth(2, 1));

        way.leave();
        EXPECT_FALSE(Pros->isVisible());
        EXPECT_EQ(Tr->isVisible(), way.topicWindowStays);
        EXPECT_TRUE(Form1->isVisible());
        if (way.active) {
            EXPECT_TRUE(BecomesActive(way.active)) << "brought to the front";
        }

        // Chosen again, the topic starts from its first question.
        if (!Tr->isVisible()) Click(Form1->SpeedButton3);
        Click(Tr->SpeedButton9);
        EXPECT_EQ(ShownWidth(), QuestionWidth(1, 1));
        EXPECT_EQ(Pros->ComboBox1->Text(), "?");
        Pros->Close();
    }
    EXPECT_TRUE(dialogs->Shown.empty());
}

TEST_F(Trainer, TheTopicWindowsBackButtonLeavesAQuestionWindowOpen) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    Click(Tr->SpeedButton9);
    Click(Tr->SpeedButton4);
    EXPECT_FALSE(Tr->isVisible());
    EXPECT_TRUE(Pros->isVisible());
    EXPECT_TRUE(BecomesActive(Form1));
}

// A check that cannot read its files changes nothing and can be repeated.
TEST_F(Trainer, AFailedCheckChangesNothing) {
    PutTrainerTopic(7, Topic7Answers);
    OpenTopicWindow();
    const struct { const char* name; std::function<void()> damage; const char* message; } cases[] = {
        {"answer file missing", [] { std::filesystem::remove("data/tests/7/11.txt"); }, "File not found."},
        {"series length file missing", [] { std::filesystem::remove("data/tests/k.Ovipr"); }, "File not found."},
        {"series length not a number", [] { Put("data/tests/k.Ovipr", "six"); }, "Invalid numeric input."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutTrainerTopic(7, Topic7Answers);
        Pros->Close();
        Click(Tr->SpeedButton9);
        c.damage();
        dialogs->Shown.clear();
        TypeAnswer("2");
        for (int press = 0; press < 2; ++press) {
            EXPECT_FALSE(PressCheck().dialog);
            EXPECT_EQ(Position(), (std::pair<std::string, std::string>{"1", "1"}));
            EXPECT_EQ(ShownWidth(), QuestionWidth(1, 1));
            EXPECT_EQ(Pros->ComboBox1->Text(), "2");
        }
        EXPECT_EQ(dialogs->Shown, (std::vector<RecordedDialog>(2, {RecordedDialog::Error, c.message})));
    }
}

// The series has moved on before the next picture loads: when that picture is
// missing the picture area shows no question, never the previous one, and the
// next check is made at the new place.
TEST_F(Trainer, AMissingNextPictureLeavesNoQuestionInViewWhileTheSeriesMovesOn) {
    PutTrainerTopic(7, Topic7Answers);
    std::filesystem::remove("data/tests/7/12.bmp");
    Put("data/tests/7/12.txt", "4\r\n");
    OpenTopicWindow();
    Click(Tr->SpeedButton9);

    std::vector<std::string> order;
    dialogs->WhileShown = [&](const RecordedDialog&) { order.push_back("error box"); };
    Soon([&] {
        if (OK->isVisible()) order.push_back("wrong-answer dialog");
        Click(OK->SpeedButton1);
    });
    TypeAnswer("1");
    Click(Pros->SpeedButton1);
    EXPECT_EQ(order, (std::vector<std::string>{"wrong-answer dialog", "error box"}));
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_TRUE(StartsWith(dialogs->Shown[0].text, "Cannot open file \"")) << dialogs->Shown[0].text;
    EXPECT_TRUE(Pros->Image1->Picture.Empty()) << "not the question answered before";
    EXPECT_EQ(Position(), (std::pair<std::string, std::string>{"1", "2"}));

    TypeAnswer("4");  // right for variant 2 only
    EXPECT_FALSE(PressCheck().dialog);
    EXPECT_EQ(ShownWidth(), QuestionWidth(2, 1));
    EXPECT_EQ(dialogs->Shown.size(), 1u);
}

// Opening the series when the question window becomes visible may fail: the
// window shows all the same, with the answer it had, and with the picture it
// had when the series could not be read; a question picture that cannot be
// loaded leaves no question in view, never the previous series' one. A topic
// button rewrites the state files, so damaged ones are written by hand and
// the window shown as a topic button shows it.
TEST_F(Trainer, AFailedOpeningStillShowsTheQuestionWindow) {
    PutTrainerTopic(7, Topic7Answers);
    PutTrainerTopic(2, {"1"});
    OpenTopicWindow();

    // At the first showing there is no earlier picture.
    std::filesystem::rename("data/tests/7/11.bmp", "data/tests/7/11.bak");
    Click(Tr->SpeedButton9);
    EXPECT_TRUE(Pros->isVisible());
    EXPECT_TRUE(Pros->Image1->Picture.Empty());
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_TRUE(StartsWith(dialogs->Shown[0].text, "Cannot open file \"")) << dialogs->Shown[0].text;
    std::filesystem::rename("data/tests/7/11.bak", "data/tests/7/11.bmp");

    const struct {
        const char* name;
        std::function<void()> showAfterDamage;
        const char* message;  // nullptr: a picture that cannot be opened
        int topic;
        std::pair<std::string, std::string> position;
        int shownWidth;  // 0: no picture
    } cases[] = {
        {"question picture missing",
         [] {
             std::filesystem::remove("data/tests/2/11.bmp");
             Click(Tr->SpeedButton5);
         },
         nullptr, 2, {"1", "1"}, 0},
        {"topic file damaged",
         [] {
             Put("data/tests/n.Ovipr", "x");
             Pros->Show();
         },
         "Invalid numeric input.", 7, {"2", "1"}, QuestionWidth(2, 1)},
        {"position file missing",
         [] {
             Put("data/tests/n.Ovipr", "2");
             std::filesystem::remove("data/tests/1.Ovipr");
             Pros->Show();
         },
         "File not found.", 2, {"2", "1"}, QuestionWidth(2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pros->Close();
        Click(Tr->SpeedButton9);
        PickAnswer("2");
        PressCheck();
        TypeAnswer("3");
        Pros->Close();
        dialogs->Shown.clear();

        c.showAfterDamage();
        EXPECT_TRUE(Pros->isVisible());
        ASSERT_EQ(dialogs->Shown.size(), 1u);
        if (c.message) {
            EXPECT_EQ(dialogs->Shown[0], (RecordedDialog{RecordedDialog::Error, c.message}));
        } else {
            EXPECT_TRUE(StartsWith(dialogs->Shown[0].text, "Cannot open file \"")) << dialogs->Shown[0].text;
        }
        EXPECT_EQ(ShownWidth(), c.shownWidth);
        EXPECT_EQ(Pros->Image1->Picture.Empty(), c.shownWidth == 0);
        EXPECT_EQ(Pros->ComboBox1->Text(), "3") << "the box is not reset";
        EXPECT_EQ(TrainerSeries.TopicNo, c.topic);
        EXPECT_EQ(Position(), c.position);
    }
}

TEST_F(Trainer, OnlyTheQuestionWindowsBannerAndTheDialogsPictureFollowTheirWindowsSize) {
    PutStartupFiles();
    CreateWindows();
    const auto places = [](const std::vector<TControl*>& controls) {
        std::vector<QRect> rects;
        for (const TControl* control : controls) rects.push_back(control->geometry());
        return rects;
    };
    const std::vector<TControl*> fixed{Pros->Image1, Pros->La, Pros->SpeedButton1, Pros->SpeedButton3,
                                       Pros->SpeedButton2, Pros->ComboBox1, OK->SpeedButton1};
    const auto before = places(fixed);

    Pros->Show();
    Pros->resize(1000, 700);
    QRect dialogPicture;
    Soon([&] {
        OK->resize(600, 500);
        QApplication::processEvents();
        dialogPicture = OK->Image1->geometry();
        OK->Close();
    });
    OK->ShowModal();
    EXPECT_EQ(Pros->Image2->geometry(), QRect(0, 0, 1000, 105));
    EXPECT_EQ(dialogPicture, QRect(0, 0, 600, 500));
    EXPECT_EQ(places(fixed), before);
}

class TopicWindowScroll : public Trainer {
protected:
    QScrollBar* Bar() const { return Tr->ScrollBox()->verticalScrollBar(); }
    // Waits until the window is drawn and its scroll bars have settled.
    static void Settle(const TForm* form) {
        ASSERT_TRUE(QTest::qWaitFor([form] { return !form->AwaitingFirstPaint(); }));
        QTest::qWait(50);
    }
};

TEST_F(TopicWindowScroll, AMaximisedWindowOnThisScreenShowsTheWholeContentFromTheTop) {
    OpenTopicWindow();
    Settle(Tr);
    EXPECT_TRUE(Tr->isMaximized());
    EXPECT_EQ(Tr->ScrollExtent(), QSize(969, 569));
    EXPECT_GE(Tr->ScrollBox()->viewport()->height(), 569);
    EXPECT_FALSE(Bar()->isVisibleTo(Tr));
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Tr->Image1->mapTo(Tr->ScrollBox()->viewport(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(Tr->Image1->width(), Tr->ScrollBox()->viewport()->width());
}

// The design is stored scrolled down by 89 pixels: a client area lower than
// the content opens scrolled by that much at most, and the pupil's scrolling
// stays across hiding and showing. Windows of the restored size stand in for
// lower screens.
TEST_F(TopicWindowScroll, ALowerClientAreaOpensScrolledByAtMost89) {
    PutStartupFiles();
    const struct { int clientHeight; int scrolled; } cases[] = {{480, 89}, {400, 89}, {530, 39}, {569, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        CreateWindows();
        Tr->SetWindowState(TWindowState::wsNormal);
        Tr->SetBounds(13, 165, 1139, c.clientHeight + 34);
        Tr->Show();
        Settle(Tr);
        EXPECT_EQ(Tr->ScrollBox()->viewport()->height(), c.clientHeight);
        EXPECT_EQ(Bar()->isVisibleTo(Tr), c.scrolled > 0);
        EXPECT_EQ(Bar()->value(), c.scrolled);

        if (c.scrolled > 0) {
            Bar()->setValue(c.scrolled / 2);
            Tr->Close();
            Tr->Show();
            Settle(Tr);
            EXPECT_EQ(Bar()->value(), c.scrolled / 2);
        }
        Application->DestroyForms();
    }
}

} // namespace
