// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer: a series of questions of one topic, each in four variants.
// A topic button starts a series by writing the trainer's state files, the
// question window opens it from them, and every answer check moves the running
// position held in TrainerSeries. All operations throw IoError on a file
// failure and leave the state as it was at the failing step.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct TTrainerTopic {
    int Number;
    const char* Title;  // UTF-8, the topic button's caption without its trailing blanks
    int Length;         // questions in a series
};

// The nine topics; TrainerTopics[n - 1] is topic n.
extern const std::array<TTrainerTopic, 9> TrainerTopics;

// Where a topic keeps its items: the folder part between "data\tests\" and an
// item's base name (empty for topic 1, else "\<number>\"), and the extension
// of its question pictures (".jpg" for topic 1, else ".bmp"). Any number
// other than 1 takes the second form, also one from a damaged topic file.
std::string TopicFolderPart(int32_t topic);
std::string TopicPictureExt(int32_t topic);

// The running series. Question and variant are decimal texts, compared as texts.
struct TTrainerSeries {
    int32_t TopicNo = 0;
    std::string TopicFolder;
    std::string PictureExt;
    std::string QuestionNo;
    std::string VariantNo;
};

extern TTrainerSeries TrainerSeries;

struct CheckResult {
    bool Correct;             // the answer matched the answer file
    bool Complete;            // this check ended the series
    std::string PicturePath;  // the question picture of the new position
};

extern const std::string SeriesCompleteMessage;  // UTF-8

// The trainer's state files.
extern const std::string PositionFile;      // "data\tests\1.Ovipr"
extern const std::string SeriesLengthFile;  // "data\tests\k.Ovipr"
extern const std::string TopicFile;         // "data\tests\n.Ovipr"

// Writes position "1 1", the topic's series length and the topic digit, in
// this order; files written before a failure keep their new content.
// Touches no field of TrainerSeries. topic must be 1..9.
void StartSeries(int topic);

// Fills TrainerSeries from the topic file, then the position file, and gives
// the path of the current question picture.
std::string OpenSeries();

// Checks answerText (ANSI bytes, exactly as the answer box holds it) against the
// first line of the current answer file and moves the position: a right answer
// to variant 1 of the next question, a wrong one to the next variant (after "4"
// comes "1"). The series length file is read anew at every check. On a failure
// nothing changes.
CheckResult CheckAnswer(const std::string& answerText);

// The question pictures the next check can show: that of a right answer, then
// that of a wrong one, as CheckAnswer would give them now (a position that
// holds no number gives none). Touches no file and no field of TrainerSeries.
std::vector<std::string> NextPicturePaths();

// The failure of turning a text that holds no integer into one, as when the
// running position is still empty.
struct ConvertError : std::exception {
    std::string Message;
    explicit ConvertError(const std::string& text);
    const char* what() const noexcept override { return Message.c_str(); }
};
