// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks offscreen and, after Google Benchmark's own report,
// prints each program figure beside its floor: medians and their ratio.
#include "benchsupport.h"
#include "framework/application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Runs the registered benchmarks and ends with a table that pairs program and floor times by name.
// ReportRuns gathers one time for each benchmark in times_ as results come in, and Finalize
// matches them once all are there, leaving out a program figure that has no floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // With repetitions only the median is kept, without them the single run. The time is
            // in the benchmark's own unit, so the table's "ms" relies on each being registered in
            // milliseconds.
            if (median || single) times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "figure", "program ms", "floor ms", "ratio");
        for (const auto& [name, time] : times_) {
            const auto cut = name.find("_Program");
            if (cut == std::string::npos) continue;
            // 8 is the length of "_Program": "AnswerStep_Program/2" looks for
            // "AnswerStep_Floor/2", so the arguments have to match as well.
            const std::string floorName = name.substr(0, cut) + "_Floor" + name.substr(cut + 8);
            const auto floor = times_.find(floorName);
            if (floor == times_.end()) continue;
            std::printf("%-32s %12.2f %12.2f %8.2f\n", (name.substr(0, cut) + name.substr(cut + 8)).c_str(), time,
                        floor->second, time / floor->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    UseOffscreenScreen();
    // Takes the benchmark flags out of argv before the application sees it.
    benchmark::Initialize(&argc, argv);
    TApplication application(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
