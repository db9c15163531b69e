// One answer step: from the check button's click to the next question picture
// drawn, after a right answer, against decoding that picture alone.
#include "benchsupport.h"
#include "exercise/datafiles.h"
#include "exercise/trainer.h"
#include "floors.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_pros.h"
#include "windows/programwindows.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Opens the question window on the topic, as its topic button does.
void OpenTopic(int topic) {
    Pros->Close();
    StartSeries(topic);
    Pros->Show();
}

void AnswerStep_Program(benchmark::State& state) {
    const int topic = int(state.range(0));
    EnterDemoCourse();
    CreateProgramWindows();
    OpenTopic(topic);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string right = ReadFirstLine(TrainerItemPath(TrainerSeries.TopicFolder, TrainerSeries.QuestionNo,
                                                                TrainerSeries.VariantNo, ".txt"));
        Pros->ComboBox1->SetText(QString::fromStdString(right));
        if (TrainerSeries.QuestionNo == std::to_string(TrainerTopics[topic - 1].Length)) OpenTopic(topic);
        PaintWatch drawn(Pros->Image1);
        state.ResumeTiming();

        QTest::mouseClick(Pros->SpeedButton1, Qt::LeftButton);
        drawn.Wait();
    }
    Application->DestroyForms();
    Screen->Cursors.clear();
}

void AnswerStep_Floor(benchmark::State& state) {
    const int topic = int(state.range(0));
    EnterDemoCourse();
    const std::string picture = topic == 1 ? "data/tests/21.jpg" : "data/tests/" + std::to_string(topic) + "/21.bmp";
    for (auto _ : state) benchmark::DoNotOptimize(topic == 1 ? PlainJpeg(picture) : PlainBmp(picture));
}

} // namespace

// Topic 1 has JPEG questions, topic 2 bitmaps.
BENCHMARK(AnswerStep_Program)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnswerStep_Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
