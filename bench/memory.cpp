// SPDX-License-Identifier: GPL-3.0-or-later
// Peak resident memory after start-up: the program on the demo course (the
// eight windows created, the main window drawn, the splash left out), or its
// floor: a bare Qt program with eight empty windows, one shown, plus memory of
// the decoded size of every picture the windows hold after start-up.
//   velmora-memory program|floor    prints the peak in KiB
#include "benchsupport.h"
#include "framework/application.h"
#include "exercise/datafiles.h"
#include "windows/Velmora_main.h"
#include "windows/programwindows.h"

#include <QImageReader>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

long PeakKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

void Program() {
    CreateProgramWindows();
    Form1->OnShow = nullptr;
    PaintWatch drawn(Form1->Client());
    Form1->Show();
    drawn.Wait();
}

// The pictures the windows hold after start-up: the course banner in the main,
// reference and control test windows, the splash, the reference sheet and the
// study guide, each decoded to 32 bits a pixel.
std::vector<std::string> HeldPictures() {
    return {"data\\pict\\velmora.jpg", "data\\pict\\velmora.jpg", "data\\pict\\velmora.jpg",
            "data\\pict\\logo.jpg",    "Data\\spr\\1.bmp",        "data\\Study\\txt.bmp"};
}

void Floor(std::vector<std::unique_ptr<QWidget>>& windows, std::vector<std::vector<char>>& held) {
    for (int i = 0; i < 8; ++i) windows.push_back(std::make_unique<QWidget>());
    PaintWatch drawn(windows[0].get());
    windows[0]->showMaximized();
    drawn.Wait();
    for (const std::string& path : HeldPictures()) {
        const QSize size = QImageReader(QString::fromStdString(NativePath(path))).size();  // reads the header only
        held.emplace_back(std::size_t(size.width()) * size.height() * 4, '\1');
    }
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenScreen();
    const bool floor = argc > 1 && std::strcmp(argv[1], "floor") == 0;
    TApplication application(argc, argv);
    EnterDemoCourse();
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::vector<char>> held;
    if (floor) Floor(windows, held);
    else Program();
    std::printf("%ld\n", PeakKiB());
}
