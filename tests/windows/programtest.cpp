// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"

#include "exercise/testrun.h"
#include "exercise/trainer.h"
#include "framework/ansi.h"
#include "support/testpictures.h"
#include "windows/programwindows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

// Gives each test a fresh program in a temporary data folder, writes the files the program reads,
// and plays the user's clicks, keys and wheel turns. Application and Screen outlive a single test,
// so forms and cursors are cleared around each one. Actions that must happen inside a modal window
// go through zero-delay timers, queued before the call that blocks.
void ProgramTest::SetUp() {
    TempDataFolder::SetUp();
    dialogs = &RecordDialogs();
    Screen->Cursors.clear();
}

void ProgramTest::TearDown() {
    // The windows go first, while the data folder they were created from is still set up.
    Application->DestroyForms();
    Screen->Cursors.clear();
    TempDataFolder::TearDown();
}

void ProgramTest::PutPicture(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    // Only a lower-case .jpg ending after at least one other character selects JPEG; every other
    // path gets a bitmap.
    const bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
    const QByteArray bytes = jpeg ? EncodeJpeg(image, JpegSpace::YCbCr) : QtBitmap(image);
    Put(path, bytes.toStdString());
}

void ProgramTest::PutStartupFiles(const std::string& hintText) {
    Put("data/text/text.txt", Utf8ToAnsi(hintText));
    PutPicture("data/pict/velmora.jpg", 356, 80);
    PutPicture("data/pict/logo.jpg", 173, 168);
    PutPicture("data/spr/1.bmp", 409, 1432);
    PutPicture("data/Study/txt.bmp", 67, 594);
    Put("data/cur/cp_07han.cur", CursorFile({{Shape(32, BlackAndWhite), 1, {9, 1}}}).toStdString());
    std::filesystem::create_directories("data/tests");
    // The program writes the chosen variant into this folder, so it must exist even when a test
    // adds no tasks.
    std::filesystem::create_directories("data/kontr");
}

void ProgramTest::PutTrainerTopic(int topic, const std::vector<std::string>& answers) {
    // Topic 1 lies directly in data/tests as JPEG, the others in numbered subfolders as bitmaps.
    // Question 3 in variant 4 of topic 2 becomes data/tests/2/34.bmp, 134 pixels wide, with 34.txt
    // beside it.
    const std::string folder = topic == 1 ? "data/tests/" : "data/tests/" + std::to_string(topic) + "/";
    const std::string extension = topic == 1 ? ".jpg" : ".bmp";
    for (int q = 1; q <= static_cast<int>(answers.size()); ++q)
        for (int v = 1; v <= 4; ++v) {
            const std::string name = folder + std::to_string(q) + std::to_string(v);
            PutPicture(name + extension, QuestionWidth(q, v));
            Put(name + ".txt", answers[q - 1] + "\r\n");
        }
}

void ProgramTest::PutTestVariant(int variant, const std::vector<std::string>& rightAnswers) {
    const std::string folder = "data/kontr/" + std::to_string(variant) + "/";
    for (int t = 1; t <= static_cast<int>(rightAnswers.size()); ++t) {
        PutPicture(folder + std::to_string(t) + ".bmp", TaskWidth(t));
        Put(folder + std::to_string(t) + ".txt", rightAnswers[t - 1] + "\r\n");
    }
}

void ProgramTest::CreateWindows() { CreateProgramWindows(); }

void ProgramTest::ShowMainWindow() {
    // Queued before Show, which waits in the modal splash until this click closes it.
    Soon([] { Click(Logo->Image1); });
    Form1->Show();
}

// Whatever the action captures by reference must still exist when the event loop gets to it.
void ProgramTest::Soon(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

void ProgramTest::WhenUsable(const TForm* form, std::function<void()> action) {
    // Queues itself again until the form is usable, without any limit, so the caller needs a
    // timeout of its own.
    Soon([form, action] {
        if (form->isVisible() && !QApplication::activeModalWidget()) action();
        else WhenUsable(form, action);
    });
}

void ProgramTest::Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void ProgramTest::TurnWheelDown(QWidget* control) {
    const QPointF centre = QRectF(control->rect()).center();
    // Qt counts 120 as one notch, and a negative value turns the wheel towards the user.
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

void ProgramTest::ClickAndType(TComboBox* box, Spot spot, const QString& keys) {
    QLineEdit* line = box->Box()->lineEdit();
    const int y = line->height() / 2;
    int x = 1;
    if (spot == Spot::End) x = line->width() - 2;
    // Moves right until a click would put the caret behind the first character; with no text, x
    // ends at the line's full width.
    if (spot == Spot::Middle)
        while (x < line->width() && line->cursorPositionAt({x, y}) == 0) ++x;  // where the caret goes past it
    QTest::mouseClick(line, Qt::LeftButton, {}, {x, y});
    QTest::keyClicks(box->Box(), keys);  // the box holds the focus and hands keys on to its line
}

std::string ProgramTest::CannotOpenText(const std::string& path, OpenFailure failure) {
    const QString full = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString::fromStdString(path)));
    return "Cannot open file \"" + full.toStdString() + "\". " + SystemText(failure) + ".";
}
