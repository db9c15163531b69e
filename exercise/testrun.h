// SPDX-License-Identifier: GPL-3.0-or-later
// The control test: five tasks of one of five variants, each answered once
// without feedback, ending with the count solved and a mark. A variant button
// chooses the variant through the test variant file; the control test window
// begins a run each time it is shown. Operations throw IoError on a file
// failure and change nothing after the failing step.
#pragma once

#include <cstdint>
#include <string>

struct TTestRun {
    int32_t TestVariant = 0;  // names the folder of the tasks
    int32_t TaskNo = 0;       // 1..5 during a run
    int32_t SolvedCount = 0;  // tasks of this run answered right so far
};

extern TTestRun TestRun;

constexpr int32_t TaskCount = 5;

extern const std::string TestVariantFile;  // "data\kontr\n.OviKontr"

// Rewrites the test variant file to hold the single digit n (1..5).
void ChooseTestVariant(int n);

// Starts a run at task 1 with nothing solved, reads the variant from the test
// variant file and gives the path of task 1's picture. When the file cannot be
// read, TaskNo and SolvedCount are already reset and TestVariant keeps its value.
std::string BeginTestRun();

struct AnswerResult {
    bool Finished;            // the fifth task was answered
    std::string PicturePath;  // the next task's picture while the run goes on
    std::string Message;      // the result text once the run is finished (UTF-8)
};

// Judges answerText (ANSI bytes, exactly as the answer box holds it) against the
// decimal text of the first integer of the current task's answer file and moves
// to the next task. On a failure nothing changes.
AnswerResult AnswerTask(const std::string& answerText);

// The mark for a count of solved tasks: the count itself, except that 0 gives 1.
int TestMark(int solved);

// "Количество решённых заданий- N из 5 возможных" CR "Ваша оценка-M" in UTF-8,
// with a lone carriage return between the two lines.
std::string TestResultMessage(int solved);
