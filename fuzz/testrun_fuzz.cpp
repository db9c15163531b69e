// SPDX-License-Identifier: GPL-3.0-or-later
// The test variant file and the five answer files of its variant written from
// any bytes, then a control test run begun and answered as the control test
// window does. Only IoError may come out, a failing answer changes nothing,
// and the run ends exactly at the fifth answer.
//
// The input is a row of texts, each ended by a backslash and one more byte
// ("\\" stands for a backslash): the test variant file, the five answer files,
// then the answers.
#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

auto Fields(const TTestRun& run) { return std::tie(run.TestVariant, run.TaskNo, run.SolvedCount); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    ClearDataFolder();
    TestRun = {};
    PutFile(TestVariantFile, input.ConsumeRandomLengthString());
    try {
        BeginTestRun();
    } catch (const IoError&) {
        // The control test window shows the error and the pupil may still answer.
    }
    for (int32_t task = 1; task <= TaskCount; ++task)
        PutFile(TestItemPath(TestRun.TestVariant, task, ".txt"), input.ConsumeRandomLengthString());

    for (int answer = 0; answer < TaskCount; ++answer) {
        const TTestRun before = TestRun;
        try {
            const AnswerResult result = AnswerTask(input.ConsumeRandomLengthString());
            Require(result.Finished == (before.TaskNo == TaskCount), "the run ends at the fifth answer");
            Require(TestRun.SolvedCount >= 0 && TestRun.SolvedCount <= TestRun.TaskNo, "no more solved than asked");
            if (result.Finished) break;
        } catch (const IoError&) {
            Require(Fields(TestRun) == Fields(before), "a failing answer changes nothing");
        }
    }
    return 0;
}
