// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's state files written from any bytes, then a series opened and
// its questions answered as the question window does, the current answer file
// written before each check. Only IoError and ConvertError may come out, and a
// check that fails leaves the series as it was.
//
// The input is a row of texts, each ended by a backslash and one more byte
// ("\\" stands for a backslash): the topic file, the position file, the series
// length file, then answer file and answer pairs.
#include "exercise/datafiles.h"
#include "exercise/trainer.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/textlines.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

auto Fields(const TTrainerSeries& series) {
    return std::tie(series.TopicNo, series.TopicFolder, series.PictureExt, series.QuestionNo, series.VariantNo);
}

std::string CurrentAnswerFile() {
    return TrainerItemPath(TrainerSeries.TopicFolder, TrainerSeries.QuestionNo, TrainerSeries.VariantNo, ".txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    ClearDataFolder();
    TrainerSeries = {};
    PutFile(TopicFile, input.ConsumeRandomLengthString());
    PutFile(PositionFile, input.ConsumeRandomLengthString());
    PutFile(SeriesLengthFile, input.ConsumeRandomLengthString());
    try {
        OpenSeries();
    } catch (const IoError&) {
        // The question window shows the error and the pupil may still answer.
    }

    constexpr int MaxChecks = 8;
    for (int check = 0; check < MaxChecks && input.remaining_bytes() > 0; ++check) {
        const std::string answerFile = input.ConsumeRandomLengthString();
        PutFile(CurrentAnswerFile(), answerFile);
        const TTrainerSeries before = TrainerSeries;
        try {
            const std::string answer = input.ConsumeRandomLengthString();
            Require(CheckAnswer(answer).Correct == (answer == FirstLine(answerFile)),
                    "an answer is right exactly when it is the whole first line");
        } catch (const IoError&) {
            Require(Fields(TrainerSeries) == Fields(before), "a failing check changes nothing");
        } catch (const ConvertError&) {
            Require(Fields(TrainerSeries) == Fields(before), "a failing check changes nothing");
        }
    }
    return 0;
}
