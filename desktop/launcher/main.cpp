// SPDX-License-Identifier: GPL-3.0-or-later
// velmora [COURSE]: starts Velmora on a course. Without COURSE, on the pupil's
// own folder of the installed demo course, which holds the state files and
// links to the installed course (pupilcourse.h); with COURSE, on that folder
// in place, which holds the folder data. velmora --help, --version: the
// usage, the version.
// The program runs with the course folder as its working directory and keeps
// its own file name, so its title stays "Velmora".
//
// Exit status: the program's; 1 when the course cannot be made ready or the
// program cannot be started, said on the error stream and, where there is a
// display, in a dialog; 2 for a wrong command line.

#include "commandline/display.h"
#include "commandline/standardoptions.h"
#include "commandline/systemlanguage.h"
#include "desktop/launcher/pupilcourse.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace {

QString Words(const char* english, const char* russian) {
    return QString::fromUtf8(InSystemLanguage(english, russian));
}

QString Native(const fs::path& path) { return QString::fromStdString(path.string()); }

// Where the program and the demo course lie, relative to the launcher's own
// folder in the installed tree.
fs::path Installed(const char* relative) {
    std::error_code ignored;
    return (fs::read_symlink("/proc/self/exe", ignored).parent_path() / relative).lexically_normal();
}

// The message in a dialog titled as the program is. Only where someone can
// see it: with no display, or a display that cannot be reached, or on a
// platform that shows nothing, the error stream has said it all.
void ShowDialog(const QString& message) {
    if (DisplayMissing()) return;
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) platform = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    qputenv("QT_QPA_PLATFORM", platform + ";offscreen");
    int argc = 1;
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const QString shown = QGuiApplication::platformName();
    if (shown == QStringLiteral("offscreen") || shown == QStringLiteral("minimal")) return;
    QMessageBox::critical(nullptr, QStringLiteral("Velmora"), message);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "velmora: %s\n", qUtf8Printable(message));
    ShowDialog(message);
    return 1;
}

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::string Usage() {
    return InSystemLanguage("usage: velmora [COURSE]   (COURSE holds the folder named data; "
                            "without it, your own copy of the demo course)\n"
                            "       velmora --help | --version",
                            "как вызывать: velmora [КУРС]   (в папке КУРС лежит папка data; "
                            "без неё — ваша копия демонстрационного курса)\n"
                            "              velmora --help | --version");
}

// The pupil's folder of the demo course, made or brought up to date as
// needed; nothing when it cannot be had, after saying why.
std::optional<fs::path> PupilCourse() {
    const std::optional<fs::path> folder = PupilCourseFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) {
        Fail(Words("There is no home folder to keep your copy of the demo course in: neither HOME nor "
                   "XDG_DATA_HOME names one.",
                   "Нет домашней папки для вашей копии демонстрационного курса: её не называют ни HOME, "
                   "ни XDG_DATA_HOME."));
        return std::nullopt;
    }
    try {
        ProvidePupilFolder(Installed(VELMORA_DEMO_COURSE), *folder);
    } catch (const CourseCopyError& error) {
        Fail(Words("Could not make your copy of the demo course in %1 (%2).",
                   "Не удалось сделать вашу копию демонстрационного курса в %1 (%2).")
                 .arg(Native(*folder), QString::fromStdString(error.what())));
        return std::nullopt;
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the system's own words for file errors
    if (const std::optional<int> answered = AnswerStandardOption(argc, argv, "velmora", Usage())) return *answered;
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argc > 2 || argument.starts_with('-')) {
        std::fprintf(stderr, "%s\n", Usage().c_str());
        return 2;
    }

    std::error_code ignored;
    const std::optional<fs::path> course = argc == 2 ? fs::absolute(argument, ignored) : PupilCourse();
    if (!course) return 1;
    if (!HoldsDataFolder(*course))
        return Fail(Words("There is no data folder in %1.", "В папке %1 нет папки data.").arg(Native(*course)));
    if (chdir(course->c_str()) != 0) {
        const int error = errno;
        return Fail(Words("Could not open the folder %1: %2.", "Не удалось открыть папку %1: %2.")
                        .arg(Native(*course), SystemText(error)));
    }

    const fs::path program = Installed(VELMORA_PROGRAM);
    char* const programArguments[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), programArguments);
    const int error = errno;
    return Fail(Words("Could not start the program %1: %2.", "Не удалось запустить программу %1: %2.")
                    .arg(Native(program), SystemText(error)));
}
