// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-course-render: checks the course source, reports how far it can be
// passed by guessing, and renders it into a data folder. Nothing is written
// unless every check passes.
//
//   velmora-course-render [--targets] SOURCE OUTPUT    writes OUTPUT/data
//   velmora-course-render --check [--targets] SOURCE   checks and reports only
//   velmora-course-render --help, --version                               the usage, the version
//
// The pupil sees each item's choices in an order drawn for it (shuffle.h);
// the answer files and pictures follow that order, the source's "right:" and
// the check's messages keep the source's. The guess report (on the order
// shown) and the form report go to the output stream; they fail nothing unless
// --targets asks for the demo course's targets, which the course must then
// meet: those of the report (guessreport.h), every choice in the course's
// form with no form line or form advice (seriesform.h), and every wrong choice
// of the trainer explained with the mistake it comes from, checked
// (coursesource.h).
//
// Exit status: 0 done, 1 the course has problems or misses a target asked for
// (one line each on the error stream), 2 the source cannot be read or the
// folder cannot be written.

#include "commandline/standardoptions.h"
#include "course/coursesource.h"
#include "course/guessreport.h"
#include "course/seriesform.h"
#include "course/shuffle.h"
#include "course/render/datafolder.h"
#include "pictures/drawing/picturedrawing.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char UsageText[] =
    "usage: velmora-course-render [--targets] SOURCE OUTPUT   (writes OUTPUT/data)\n"
    "       velmora-course-render --check [--targets] SOURCE\n"
    "       velmora-course-render --help | --version";

int Usage() {
    std::fprintf(stderr, "%s\n", UsageText);
    return 2;
}

// Prints the lines and a summary on the error stream; gives the exit status 1.
int Fail(const std::vector<std::string>& lines, const std::string& summary, bool checkOnly) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "velmora-course-render: %s%s\n", summary.c_str(), checkOnly ? "" : "; nothing written");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerStandardOption(argc, argv, "velmora-course-render", UsageText))
        return *answered;
    bool checkOnly = false;
    bool targets = false;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check") checkOnly = true;
        else if (argument == "--targets") targets = true;
        else if (argument.rfind("--", 0) == 0) return Usage();
        else folders.push_back(argument);
    }
    if (folders.size() != (checkOnly ? 1u : 2u)) return Usage();
    const std::filesystem::path source = folders[0];

    try {
        const Course course = ReadCourse(source);
        const std::vector<std::string> problems = CheckCourse(course);
        if (!problems.empty()) return Fail(problems, std::to_string(problems.size()) + " problem(s)", checkOnly);

        const Course shown = ShownCourse(course);
        const GuessReport report = ReportGuesses(shown);
        const FormFindings form = CheckCourseForm(course);
        std::fputs(FormatGuessReport(report).c_str(), stdout);
        for (const std::string& line : form.Failures) std::printf("form: %s\n", line.c_str());
        for (const std::string& line : form.Advice) std::printf("form advice: %s\n", line.c_str());
        const ExplanationTally explanations = TallyExplanations(course);
        std::printf("explanations: %d of %d wrong choices explained, %d checked against the mistake they name\n",
                    explanations.Explained, explanations.WrongChoices, explanations.Checked);
        std::fflush(stdout);
        std::vector<std::string> missed;
        if (targets) {
            missed = MissedTargets(report);
            if (!form.Failures.empty())
                missed.push_back(std::to_string(form.Failures.size()) + " right choice(s) not in the course's form");
            if (!form.Advice.empty())
                missed.push_back(std::to_string(form.Advice.size()) + " wrong choice(s) set apart by their form");
            if (explanations.Explained < explanations.WrongChoices)
                missed.push_back(std::to_string(explanations.WrongChoices - explanations.Explained) +
                                 " wrong choice(s) of the trainer without an explanation");
            if (explanations.Checked < explanations.Explained)
                missed.push_back(std::to_string(explanations.Explained - explanations.Checked) +
                                 " explanation(s) without the mistake they explain");
        }
        if (!missed.empty())
            return Fail(missed, "the course misses " + std::to_string(missed.size()) + " of its targets", checkOnly);
        if (checkOnly) return 0;

        pictures::DrawWithoutDisplay();
        QGuiApplication application(argc, argv);
        const std::filesystem::path output = folders[1];
        std::filesystem::create_directories(output);
        std::filesystem::current_path(output);
        WriteDataFolder(shown);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-course-render: %s\n", error.what());
        return 2;
    }
}
