// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-check FOLDER: checks the course in FOLDER (the folder that holds
// the folder named data) the way the program reads it, and prints one line
// per problem, in Russian or English as the system's language suggests.
// velmora-check --help, --version: the usage, the version.
//
// Exit status: 0 no errors (warnings allowed), 1 errors, 2 no such folder or
// a wrong command line.

#include "commandline/standardoptions.h"
#include "course/check/coursecheck.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The whole line, whatever bytes it holds.
void Say(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
}

// The folder named on the command line as the system names it: in Unicode on
// Windows (kept as UTF-8), as bytes elsewhere, where a name need not be UTF-8
// (a course folder named in Windows-1251, say).
std::string GivenFolder(char** argv) {
#ifdef _WIN32
    (void)argv;
    return QCoreApplication::arguments()[1].toStdString();
#else
    return argv[1];
#endif
}

// Makes the folder the working directory, as the program runs in it.
bool EnterFolder(const std::string& folder) {
#ifdef _WIN32
    return QDir::setCurrent(QString::fromStdString(folder));
#else
    return ::chdir(folder.c_str()) == 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
    const QCoreApplication application(argc, argv);  // arguments in Unicode on Windows
    const Language language = SystemLanguage();
    const bool russian = language == Language::Russian;
    const std::string usage = russian ? "как вызывать: velmora-check ПАПКА   (в ПАПКЕ лежит папка data)\n"
                                        "              velmora-check --help | --version"
                                      : "usage: velmora-check FOLDER   (FOLDER holds the folder named data)\n"
                                        "       velmora-check --help | --version";
    if (const std::optional<int> answered = AnswerStandardOption(argc, argv, "velmora-check", usage)) return *answered;
    if (QCoreApplication::arguments().size() != 2) {
        Say(stderr, usage);
        return 2;
    }
    const std::string folder = GivenFolder(argv);
    if (!EnterFolder(folder)) {
        Say(stderr, (russian ? "velmora-check: нет такой папки: " : "velmora-check: no such folder: ") + folder);
        return 2;
    }

    const std::vector<Finding> findings = CheckDataFolder();
    for (const Finding& finding : findings) Say(stdout, Describe(finding, language, folder));
    Say(stdout, Summary(findings, language, folder));
    const bool errors = std::any_of(findings.begin(), findings.end(),
                                    [](const Finding& finding) { return SeverityOf(finding.Kind) == Severity::Error; });
    return errors ? 1 : 0;
}
