// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the eight windows created from their designs with every picture
// their creation handlers load, and the main window drawn on the screen (the
// splash left out), against eight empty Qt windows with one shown plus the
// same start-up files decoded with plain libjpeg and plain reads.
#include "benchsupport.h"
#include "floors.h"
#include "windows/Velmora_main.h"
#include "windows/programwindows.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The measured start, a function of its own so a profiler can single it out
// (valgrind --tool=callgrind --toggle-collect='*StartProgram*').
[[gnu::noinline]] void StartProgram() {
    CreateProgramWindows();
    Form1->OnShow = nullptr;  // the splash is not part of the figure
    PaintWatch drawn(Form1->Client());
    Form1->Show();
    drawn.Wait();
}

void Startup_Program(benchmark::State& state) {
    EnterDemoCourse();
    for (auto _ : state) {
        StartProgram();

        state.PauseTiming();
        Application->DestroyForms();
        Screen->Cursors.clear();
        state.ResumeTiming();
    }
}

void Startup_Floor(benchmark::State& state) {
    EnterDemoCourse();
    const std::string referenceSheet = TrueColourCopy("data/spr/1.bmp");
    const std::string studyGuide = TrueColourCopy("data/Study/txt.bmp");
    for (auto _ : state) {
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < 8; ++i) windows.push_back(std::make_unique<QWidget>());
        windows[0]->resize(1164, 648);
        PaintWatch drawn(windows[0].get());
        windows[0]->showMaximized();
        drawn.Wait();

        benchmark::DoNotOptimize(PlainRead("data/text/text.txt"));
        for (int reads = 0; reads < 3; ++reads) benchmark::DoNotOptimize(PlainJpeg("data/pict/velmora.jpg"));
        benchmark::DoNotOptimize(PlainRead("data/cur/cp_07han.cur"));
        benchmark::DoNotOptimize(PlainJpeg("data/pict/logo.jpg"));
        benchmark::DoNotOptimize(PlainBmp(referenceSheet));
        benchmark::DoNotOptimize(PlainBmp(studyGuide));

        state.PauseTiming();
        windows.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(Startup_Program)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Startup_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
