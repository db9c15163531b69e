// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program built against a temporary data folder, driven the way a
// pupil drives it: windows created in the program's order, clicks and keys
// through QTest, error boxes and messages recorded instead of shown.
#pragma once

#include "support/recordingdialogs.h"
#include "support/systemtext.h"
#include "support/tempdatafolder.h"
#include "windows/Velmora_kontr.h"
#include "windows/Velmora_logo.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_mat.h"
#include "windows/Velmora_no.h"
#include "windows/Velmora_pros.h"
#include "windows/Velmora_spr.h"
#include "windows/Velmora_tr.h"

#include <QImage>

#include <functional>
#include <string>

class ProgramTest : public TempDataFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    // The files the windows read while they are created: the hint text (given
    // in UTF-8, stored in Windows-1251), the course banner, the hand cursor,
    // the splash, the reference sheet and the study guide.
    void PutStartupFiles(const std::string& hintText = "Привет\r\nВыберите раздел");

    // A picture whose width tells it apart: pictures are written as BMP, or
    // as JPEG for a ".jpg" path. Paths use forward slashes.
    static void PutPicture(const std::string& path, int width, int height = 20);
    static QSize SizeOf(const TImage* image) { return image->Picture.Size(); }

    // The question pictures and answer files of a trainer topic: question q in
    // variant v is a picture QuestionWidth(q, v) wide; answers[q - 1] is the
    // first line of every variant's answer file of question q.
    static void PutTrainerTopic(int topic, const std::vector<std::string>& answers);
    static int QuestionWidth(int question, int variant) { return 100 + 10 * question + variant; }

    // The five tasks of a control test variant: task t is TaskWidth(t) wide and
    // its answer file holds rightAnswers[t - 1].
    static void PutTestVariant(int variant, const std::vector<std::string>& rightAnswers);
    static int TaskWidth(int task) { return 200 + task; }

    // Creates the eight windows as the program does at start.
    void CreateWindows();
    // Shows the main window as the message loop does at start; the splash it
    // shows first is closed by a click as soon as it is up.
    void ShowMainWindow();

    // Runs action from the event loop once the current handler waits in a
    // modal window or dialog.
    static void Soon(std::function<void()> action);
    // Runs action from the event loop once form is on the screen and no modal
    // window blocks it.
    static void WhenUsable(const TForm* form, std::function<void()> action);
    static void Click(QWidget* control);
    // One notch of the mouse wheel turned towards the pupil, over control.
    static void TurnWheelDown(QWidget* control);

    // The error box text for a picture file that does not exist: its full
    // native path (path is relative to the working directory, with forward
    // slashes) and the system's description of the failure (Windows tells a
    // missing folder on the way from a missing file).
    static std::string CannotOpenText(const std::string& path, OpenFailure failure = OpenFailure::MissingFile);

    RecordingDialogs* dialogs = nullptr;
};
