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

// The same pictures in the same order as the program's right answers show:
// questions 2 to the last, each in variant 1, over and over.
void AnswerStep_Floor(benchmark::State& state) {
    const int topic = int(state.range(0));
    EnterDemoCourse();
    const int length = TrainerTopics[topic - 1].Length;
    int question = 1;
    for (auto _ : state) {
        question = question % length + 1;
        if (question == 1) question = 2;
        const std::string name = std::to_string(question) + "1";
        benchmark::DoNotOptimize(topic == 1 ? PlainJpeg("data/tests/" + name + ".jpg")
                                            : PlainBmp("data/tests/" + std::to_string(topic) + "/" + name + ".bmp"));
    }
}

} // namespace

// Topic 1 has JPEG questions, topic 2 bitmaps.
BENCHMARK(AnswerStep_Program)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnswerStep_Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
