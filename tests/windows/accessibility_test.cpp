// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>

namespace {

// Reads the program's windows as a screen reader does, through Qt's accessibility interfaces:
// roles, names, descriptions and the press action. Each test puts its data files first, then
// creates the windows; the last two also show the main window and work their way from it to a
// question or a task. Where a window holds up the click that opens it, the reading is queued with
// Soon beforehand and kept in strings, which are compared once that window has closed.
class Accessibility : public ProgramTest {
protected:
    // Qt owns and caches the interface, so callers don't delete it. It is null for an object Qt
    // has no interface for, and Name() relies on there being one.
    static QAccessibleInterface* Face(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    static QString Name(QObject* object) { return Face(object)->text(QAccessible::Name); }
};

// The first cast that fits decides. What is left counts as a grouping, such as TComboBox, whose
// inner Box() carries the combo box role itself.
QAccessible::Role RoleOfKind(const TControl* control) {
    if (dynamic_cast<const TSpeedButton*>(control)) return QAccessible::Button;
    if (dynamic_cast<const TLabel*>(control)) return QAccessible::StaticText;
    if (dynamic_cast<const TImage*>(control)) return QAccessible::Graphic;
    if (dynamic_cast<const TPanel*>(control)) return QAccessible::Separator;
    return QAccessible::Grouping;
}

// A screen reader finds every control of every window with its role and a
// name to say; only a separator goes without one.
TEST_F(Accessibility, EveryControlOfEveryWindowHasItsRoleAndName) {
    PutStartupFiles();
    CreateWindows();
    for (TForm* form : Application->Forms()) {
        SCOPED_TRACE(form->Caption().toStdString());
        EXPECT_EQ(Face(form)->role(), QAccessible::Window);
        EXPECT_FALSE(Name(form).isEmpty());
        // Only direct children are walked, and those that are not a TControl are passed over.
        for (QObject* child : form->Client()->children()) {
            auto* control = dynamic_cast<TControl*>(child);
            if (!control) continue;
            SCOPED_TRACE(control->objectName().toStdString());
            QAccessibleInterface* face = Face(control);
            // Fatal, because the lines below dereference the interface.
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), RoleOfKind(control));
            // A hidden control still needs its role but may go without a name. Blanks alone do not
            // count as a name.
            if (face->role() != QAccessible::Separator && !control->isHidden()) {
                EXPECT_FALSE(Name(control).trimmed().isEmpty());
            }
        }
    }
}

TEST_F(Accessibility, NamesAreWhatThePupilSeesOrWhatTheControlDoes) {
    // The text breaks its line with CR LF, while Label1's name is expected to have a lone LF.
    PutStartupFiles("Привет\r\nВыберите раздел");
    CreateWindows();
    // These names are compared exactly, blanks included, and the separator's must be empty.
    const struct { QObject* control; QAccessible::Role role; QString name; } cases[] = {
        {Form1->SpeedButton2, QAccessible::Button, "Учебное пособие"},  // blanks around the caption dropped
        {Form1->SpeedButton5, QAccessible::Button, "Выход"},
        {Form1->Label1, QAccessible::StaticText, "Привет\nВыберите раздел"},
        {Form1->Image1, QAccessible::Graphic, "Тригонометрия"},
        {Form1->Panel1, QAccessible::Separator, ""},
        {Tr->SpeedButton9, QAccessible::Button, "Универсальная тригонометрическая подстановка"},
        {Pros->SpeedButton1, QAccessible::Button, "Далее"},  // a glyph only: what it does
        {Pros->SpeedButton3, QAccessible::Button, "Другой тест"},
        {Pros->La, QAccessible::StaticText, "Введите номер варианта ответа"},
        {Pros->ComboBox1, QAccessible::Grouping, "Номер варианта ответа"},

        {Kontr->SpeedButton1, QAccessible::Button, "Проверить ответ"},
        {OK->SpeedButton1, QAccessible::Button, "OK"},
        {OK->Image1, QAccessible::Graphic, "Неверный ответ! Попробуйте ещё раз"},
        {Spr->Image2, QAccessible::Graphic, "Справочник"},
        {Mat->Image2, QAccessible::Graphic, "Учебное пособие"},
    };
    // The answer box itself: its text is its name on Linux, its purpose also
    // its description.
    for (TComboBox* box : {Pros->ComboBox1, Kontr->ComboBox1}) {
        EXPECT_EQ(Face(box->Box())->role(), QAccessible::ComboBox);
        EXPECT_EQ(Face(box->Box())->text(QAccessible::Description), "Номер варианта ответа");
    }
    for (const auto& c : cases) {
        // Several windows have a SpeedButton1 or an Image2, so the trace adds the window's name to
        // the control's.
        SCOPED_TRACE(c.control->objectName().toStdString() + " of " + Face(c.control)->parent()->text(QAccessible::Name).toStdString());
        EXPECT_EQ(Face(c.control)->role(), c.role);
        EXPECT_EQ(Name(c.control), c.name);
    }
}

// A screen reader presses a button without the mouse, and learns which
// question is shown, in words where its answer file gives them, and what the
// wrong-answer dialog explains.
TEST_F(Accessibility, AScreenReaderPressesButtonsAndReadsQuestionAndExplanation) {
    PutTrainerTopic(7, {"2", "1", "3", "4", "1", "2"});
    // The first line is the right answer, 2. The words after 0|| join the picture's name, and
    // those on the line beginning with 3 explain the wrong answer 3; &#960; must arrive as π in
    // both.
    Put("data/tests/7/11.txt", "2\r\n" + Utf8ToAnsi("0||Решите уравнение sin x = 1/2. Варианты ответа: 1) x = &#960;n.\r\n"
                                                    "3|1|Неверный период. Возьмите 2&#960;.\r\n"));
    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();

    // An ASSERT needs a function returning void and leaves only this lambda, not the test.
    const auto press = [](QObject* button) {
        QAccessibleActionInterface* actions = Face(button)->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    press(Form1->SpeedButton3);
    ASSERT_TRUE(Tr->isVisible());
    press(Tr->SpeedButton9);
    ASSERT_TRUE(Pros->isVisible());
    EXPECT_EQ(Name(Pros->Image1),
              "Уравнение, вопрос 1, вариант 1. Решите уравнение sin x = 1/2. Варианты ответа: 1) x = πn.");

    Pros->ComboBox1->SetText("3");
    QString label, description;
    // Queued before the press, which returns only after the wrong-answer dialog is closed by the
    // click in here.
    Soon([&] {
        label = Name(OK->Label1);
        description = Face(OK)->text(QAccessible::Description);
        Click(OK->SpeedButton1);
    });
    press(Pros->SpeedButton1);
    const QString explanation = "Неверный период. Возьмите 2π.\n\n"
                                "Перечитайте раздел «Простейшие тригонометрические уравнение» учебного пособия.";
    EXPECT_EQ(label, explanation);
    EXPECT_EQ(description, explanation);
    // No words were put for variant 2, so the name stops at the numbers.
    EXPECT_EQ(Name(Pros->Image1), "Уравнение, вопрос 1, вариант 2");
    EXPECT_TRUE(dialogs->Shown.empty());
}

// A control test task is read in words too, where its answer file gives them.
TEST_F(Accessibility, AScreenReaderReadsTheTaskInWords) {
    PutTestVariant(2, {"1", "2", "3", "4", "1"});
    // Put after PutTestVariant so that this version of task 1's answer file stands: right answer
    // 1, then the task's words.
    Put("data/kontr/2/1.txt", "1\r\n" + Utf8ToAnsi("0||Решите уравнение cos x = 0.\r\n"));
    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();
    Click(Form1->SpeedButton4);
    QString first, second;
    Soon([&] {
        first = Name(Kontr->Image2);
        // The answer moves the run to task 2, which has no words, so the second name is the
        // general one alone.
        Kontr->ComboBox1->SetText("1");
        Click(Kontr->SpeedButton1);
        second = Name(Kontr->Image2);
        Kontr->Close();
    });
    Click(Form1->SpeedButton6);  // variant 2
    EXPECT_EQ(first, "Задание контрольного теста. Решите уравнение cos x = 0.");
    EXPECT_EQ(second, "Задание контрольного теста");
}

} // namespace
