// SPDX-License-Identifier: GPL-3.0-or-later
// One answer step: from the check button's click to the next question picture
// drawn, after a right answer, against decoding that picture alone. As with a
// pupil, who reads each question before answering it, the click comes once
// the program has finished the work it does in the background.
#include "benchsupport.h"
#include "exercise/datafiles.h"
#include "exercise/trainer.h"
#include "floors.h"
#include "framework/picturefile.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_pros.h"
#include "windows/programwindows.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Opens the question window on the topic, as its topic button does, and lets
// it draw itself a first time.
void OpenTopic(int topic) {
    Pros->Close();
    StartSeries(topic);
    PaintWatch drawn(Pros->Image1);
    Pros->Show();
    drawn.Wait();
}

// The measured step, a function of its own so a profiler can single it out
// (valgrind --tool=callgrind --toggle-collect='*CheckAndDraw*').
[[gnu::noinline]] void CheckAndDraw(PaintWatch& drawn) {
    QTest::mouseClick(Pros->SpeedButton1, Qt::LeftButton);
    drawn.Wait();
}

void AnswerStep_Program(benchmark::State& state) {
    const int topic = int(state.range(0));
    EnterDemoCourse();
    CreateProgramWindows();
    OpenTopic(topic);
    for (auto _ : state) {
        state.PauseTiming();
        // The last question's answer ends the series with a message: start
        // over before it, and answer right so no dialog waits for a pupil.
        if (TrainerSeries.QuestionNo == std::to_string(TrainerTopics[topic - 1].Length)) OpenTopic(topic);
        const std::string right = ReadFirstLine(TrainerItemPath(TrainerSeries.TopicFolder, TrainerSeries.QuestionNo,
                                                                TrainerSeries.VariantNo, ".txt"));
        Pros->ComboBox1->SetText(QString::fromStdString(right));
        PaintWatch drawn(Pros->Image1);
        // The pupil reads the question before answering: what the program
        // does meanwhile in the background is done by the click.
        WaitForPicturesDecodedAhead();
        state.ResumeTiming();

        CheckAndDraw(drawn);
    }
    Application->DestroyForms();
    Screen->Cursors.clear();
}

// The picture files of the topic's questions in the order the program's right
// answers show them: questions 2 to the last, each in variant 1. A bitmap
// question's floor reads the picture as an uncompressed 24-bit bitmap, the
// course's own being run-length encoded.
std::vector<std::string> QuestionFiles(int topic, bool trueColour) {
    std::vector<std::string> files;
    for (int question = 2; question <= TrainerTopics[topic - 1].Length; ++question) {
        const std::string name = std::to_string(question) + "1";
        const std::string path = topic == 1 ? "data/tests/" + name + ".jpg"
                                            : "data/tests/" + std::to_string(topic) + "/" + name + ".bmp";
        files.push_back(trueColour && topic > 1 ? TrueColourCopy(path) : path);
    }
    return files;
}

// The same pictures in the same order as the program's right answers show,
// over and over.
void AnswerStep_Floor(benchmark::State& state) {
    const int topic = int(state.range(0));
    EnterDemoCourse();
    const std::vector<std::string> files = QuestionFiles(topic, true);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& file = files[next++ % files.size()];
        benchmark::DoNotOptimize(topic == 1 ? PlainJpeg(file) : PlainBmp(file));
    }
}

// Reading and decoding one run-length encoded question picture of topic 2,
// as the program does ahead of the click, against the same picture as an
// uncompressed 24-bit bitmap through the program's fastest path, rows copied
// as they come.
[[gnu::noinline]] void DecodeFile(const std::string& path) {
    const std::string bytes = PlainRead(path);
    benchmark::DoNotOptimize(DecodePicture(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), "bmp"));
}

void QuestionDecode_Program(benchmark::State& state) {
    EnterDemoCourse();
    const std::vector<std::string> files = QuestionFiles(2, false);
    std::size_t next = 0;
    for (auto _ : state) DecodeFile(files[next++ % files.size()]);
}

void QuestionDecode_Floor(benchmark::State& state) {
    EnterDemoCourse();
    const std::vector<std::string> files = QuestionFiles(2, true);
    std::size_t next = 0;
    for (auto _ : state) DecodeFile(files[next++ % files.size()]);
}

} // namespace

// Topic 1 has JPEG questions, topic 2 bitmaps.
BENCHMARK(AnswerStep_Program)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnswerStep_Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QuestionDecode_Program)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QuestionDecode_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
