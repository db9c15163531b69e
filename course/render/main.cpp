// velmora-course-render: checks the course source and renders it into a data
// folder. Nothing is written unless every check passes.
//
//   velmora-course-render SOURCE OUTPUT    writes OUTPUT/data
//   velmora-course-render --check SOURCE   checks only
//
// Exit status: 0 done, 1 the course has problems (one line each on the error
// stream), 2 the source cannot be read or the folder cannot be written.

#include "course/coursesource.h"
#include "course/render/datafolder.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: velmora-course-render SOURCE OUTPUT   (writes OUTPUT/data)\n"
                 "       velmora-course-render --check SOURCE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 3) return Usage();
    const std::filesystem::path source = checkOnly ? argv[2] : argv[1];
    const std::filesystem::path output = checkOnly ? std::filesystem::path() : argv[2];

    try {
        const Course course = ReadCourse(source);
        const std::vector<std::string> problems = CheckCourse(course);
        for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        if (!problems.empty()) {
            std::fprintf(stderr, "velmora-course-render: %zu problem(s); nothing written\n", problems.size());
            return 1;
        }
        if (checkOnly) return 0;

        // Pictures are drawn without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        std::filesystem::create_directories(output);
        std::filesystem::current_path(output);
        WriteDataFolder(course);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-course-render: %s\n", error.what());
        return 2;
    }
}
