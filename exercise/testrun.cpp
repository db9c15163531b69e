// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/testrun.h"

#include "exercise/datafiles.h"

#include <stdexcept>

// Steps one shared run through the tasks of a variant. The chosen variant travels through a file,
// which starting a run reads back; each answer is then judged against the current task's file,
// until the last one yields the result text.
TTestRun TestRun;

const std::string TestVariantFile = "data\\kontr\\n.OviKontr";

void ChooseTestVariant(int n) {
    // Guarantees that '0' + n below is a single digit character.
    if (n < 1 || n > 5) throw std::out_of_range("no test variant " + std::to_string(n));
    WriteTextFile(TestVariantFile, std::string(1, static_cast<char>('0' + n)));
}

std::string BeginTestRun() {
    TestRun.TaskNo = 1;
    TestRun.SolvedCount = 0;
    TestRun.TestVariant = ReadIntegers(TestVariantFile, 1)[0];
    return TestItemPath(TestRun.TestVariant, 1, ".bmp");
}

AnswerResult AnswerTask(const std::string& answerText) {
    const int32_t rightAnswer = ReadIntegers(TestItemPath(TestRun.TestVariant, TestRun.TaskNo, ".txt"), 1)[0];
    // Compared as text, so "07" or "7 " does not match 7.
    if (answerText == std::to_string(rightAnswer)) TestRun.SolvedCount += 1;

    if (TestRun.TaskNo == TaskCount) return {true, "", TestResultMessage(TestRun.SolvedCount)};
    TestRun.TaskNo += 1;
    return {false, TestItemPath(TestRun.TestVariant, TestRun.TaskNo, ".bmp"), ""};
}

int TestMark(int solved) { return solved == 0 ? 1 : solved; }

std::string TestResultMessage(int solved) {
    return "Количество решённых заданий- " + std::to_string(solved) + " из 5 возможных" + "\r" +
           "Ваша оценка-" + std::to_string(TestMark(solved));
}
