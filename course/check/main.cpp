// velmora-check FOLDER: checks the course in FOLDER (the folder that holds
// the folder named data) the way the program reads it, and prints one line
// per problem, in Russian or English as the system's language suggests.
//
// Exit status: 0 no errors (warnings allowed), 1 errors, 2 no such folder or
// a wrong command line.

#include "course/check/coursecheck.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void Say(std::FILE* stream, const std::string& line) { std::fprintf(stream, "%s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
    const QCoreApplication application(argc, argv);  // arguments in Unicode on every system
    const Language language = SystemLanguage();
    const bool russian = language == Language::Russian;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        Say(stderr, russian ? "как вызывать: velmora-check ПАПКА   (в ПАПКЕ лежит папка data)"
                            : "usage: velmora-check FOLDER   (FOLDER holds the folder named data)");
        return 2;
    }
    const std::string folder = arguments[1].toStdString();
    if (!QDir::setCurrent(arguments[1])) {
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
