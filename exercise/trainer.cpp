// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/trainer.h"

#include "exercise/datafiles.h"

#include <charconv>
#include <stdexcept>
#include <tuple>
#include <utility>

// Runs a series of questions from three small state files and one position kept in memory.
// StartSeries writes the files, OpenSeries loads topic and position from them into TrainerSeries,
// and CheckAnswer then compares an answer and moves the position in memory, reading only the
// series length and the expected answer from disk. CheckAnswer and NextPicturePaths both take the
// next position from NextPosition, so the pictures foretold agree with the check that follows.
// OpenSeries must run before the first check, since the position texts start out empty.
const std::array<TTrainerTopic, 9> TrainerTopics = {{
    {1, "Простейшие тригонометрические уравнение", 12},
    {2, "Уравнения,приводимые к алгебраическим", 12},
    {3, "Уравнения,решаемые разложением на множители", 12},
    {4, "Однородные уравнения", 12},
    {5, "Уравнения,решаемые с помощью формул преобразования суммы двух тригонометрических функций в "
        "произведение и обратно", 12},
    {6, "Уравнения,решаемые с помощью формул понижения степени", 12},
    {7, "Универсальная тригонометрическая подстановка", 6},
    {8, "Уравнения вида aSinx+bCosx=c", 12},
    {9, "Уравнения смешанного типа", 12},
}};

TTrainerSeries TrainerSeries;

const std::string SeriesCompleteMessage = "Вы успешно решили все уравнения выбранного типа";

const std::string PositionFile = "data\\tests\\1.Ovipr";
const std::string SeriesLengthFile = "data\\tests\\k.Ovipr";
const std::string TopicFile = "data\\tests\\n.Ovipr";

ConvertError::ConvertError(const std::string& text)
    : Message("'" + text + "' is not a valid integer value") {}

namespace {

// Accepts only a text that is a number from end to end: from_chars skips no blanks and takes no
// leading plus, so "", " 5", "+5" and "12a" all throw, as does a value beyond 32 bits.
int32_t TextToInteger(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) throw ConvertError(text);
    return value;
}

// The decimal text of value + 1. The sum wraps at the 32-bit limit instead of
// overflowing; a position that large only comes from a hand-edited file.
std::string NextNumberText(int32_t value) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(value) + 1u));
}

// The position an answer moves to: a right one to variant 1 of the next
// question, a wrong one to the next variant (after "4" comes "1").
std::pair<std::string, std::string> NextPosition(const TTrainerSeries& series, bool correct) {
    if (correct) return {NextNumberText(TextToInteger(series.QuestionNo)), "1"};
    // Only the part that changes is converted, so a wrong answer at variant "4" converts nothing
    // and a right answer never looks at the variant text.
    return {series.QuestionNo, series.VariantNo == "4" ? "1" : NextNumberText(TextToInteger(series.VariantNo))};
}

} // namespace

std::string TopicFolderPart(int32_t topic) { return topic == 1 ? "" : "\\" + std::to_string(topic) + "\\"; }

std::string TopicPictureExt(int32_t topic) { return topic == 1 ? ".jpg" : ".bmp"; }

void StartSeries(int topic) {
    // Refused before the first write, so a bad number leaves the state files alone and topic - 1
    // stays a valid index.
    if (topic < 1 || topic > static_cast<int>(TrainerTopics.size()))
        throw std::out_of_range("no trainer topic " + std::to_string(topic));
    WriteTextFile(PositionFile, "1 1");
    WriteTextFile(SeriesLengthFile, std::to_string(TrainerTopics[topic - 1].Length));
    WriteTextFile(TopicFile, std::to_string(topic));
}

std::string OpenSeries() {
    const int32_t topic = ReadIntegers(TopicFile, 1)[0];
    TrainerSeries.TopicNo = topic;
    TrainerSeries.TopicFolder = TopicFolderPart(topic);
    TrainerSeries.PictureExt = TopicPictureExt(topic);

    const auto position = ReadIntegers(PositionFile, 2);
    TrainerSeries.QuestionNo = std::to_string(position[0]);
    TrainerSeries.VariantNo = std::to_string(position[1]);

    return TrainerItemPath(TrainerSeries.TopicFolder, TrainerSeries.QuestionNo, TrainerSeries.VariantNo,
                           TrainerSeries.PictureExt);
}

CheckResult CheckAnswer(const std::string& answerText) {
    TTrainerSeries& series = TrainerSeries;
    const int32_t seriesLength = ReadIntegers(SeriesLengthFile, 1)[0];
    const std::string expected =
        ReadFirstLine(TrainerItemPath(series.TopicFolder, series.QuestionNo, series.VariantNo, ".txt"));

    CheckResult result{};
    result.Correct = answerText == expected;
    // Comes after both file reads, and NextPosition builds its whole pair before tie assigns, so a
    // throw on the way leaves the old position in place.
    std::tie(series.QuestionNo, series.VariantNo) = NextPosition(series, result.Correct);

    // In a series of 12, a right answer to question 12 moves to "13", the text of 12 + 1, and
    // completes the series; the picture path below is then built for question 13 too.
    result.Complete = series.QuestionNo == NextNumberText(seriesLength);
    result.PicturePath = TrainerItemPath(series.TopicFolder, series.QuestionNo, series.VariantNo, series.PictureExt);
    return result;
}

std::vector<std::string> NextPicturePaths() {
    std::vector<std::string> paths;
    // Each case has its own try, so a text that fails to convert drops one path without losing the
    // other.
    for (const bool correct : {true, false}) {
        try {
            const auto [question, variant] = NextPosition(TrainerSeries, correct);
            paths.push_back(TrainerItemPath(TrainerSeries.TopicFolder, question, variant, TrainerSeries.PictureExt));
        } catch (const ConvertError&) {
        }
    }
    return paths;
}
