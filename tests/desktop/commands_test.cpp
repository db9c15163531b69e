// SPDX-License-Identifier: GPL-3.0-or-later
// The commands as a user calls them: each answers --help and --version alike,
// and the program started without a display or without a thread to draw with
// says so in the system's language instead of Qt's abort or a wait for ever.
#include "support/refusethreads.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs program with arguments in the caller's environment less the display's
// and the language's variables, then with language as LANG and the platform
// if one is given; child, if given, runs in the child before the program.
Outcome RunWith(const char* program, const QStringList& arguments, const char* language,
                const char* platform = nullptr, const std::function<void()>& child = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LC_ALL",
                             "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
    if (platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (child) process.setChildProcessModifier(child);
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(60000)) return {-1, "", "did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(Commands, AnswerHelpAndVersion) {
    const struct {
        const char* program;
        const char* command;
        const char* language;
        const char* usage;  // how --help starts
    } commands[] = {
        {VELMORA_CHECK, "velmora-check", "C", "usage: velmora-check FOLDER"},
        {VELMORA_CHECK, "velmora-check", "ru_RU.UTF-8", "как вызывать: velmora-check ПАПКА"},
        {VELMORA_COURSE_RENDER, "velmora-course-render", "C", "usage: velmora-course-render [--targets] SOURCE OUTPUT"},
        {VELMORA_LAUNCHER, "velmora", "C", "usage: velmora [COURSE]"},
        {VELMORA_LAUNCHER, "velmora", "ru_RU.UTF-8", "как вызывать: velmora [КУРС]"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(std::string(c.command) + " in " + c.language);
        for (const char* help : {"--help", "-h"}) {
            const Outcome run = RunWith(c.program, {QString::fromLatin1(help)}, c.language);
            EXPECT_EQ(run.exitCode, 0) << help;
            EXPECT_EQ(run.out.substr(0, std::string(c.usage).size()), c.usage) << help;
            EXPECT_NE(run.out.find(std::string(c.command) + " --help | --version\n"), std::string::npos) << run.out;
            EXPECT_EQ(run.err, "");
        }
        const Outcome version = RunWith(c.program, {QStringLiteral("--version")}, c.language);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, std::string(c.command) + " (Velmora) " VELMORA_VERSION "\n");
        EXPECT_EQ(version.err, "");
        // Either option answers wherever it stands, before anything is done.
        const Outcome late = RunWith(c.program, {QStringLiteral("no such folder"), QStringLiteral("--version")}, c.language);
        EXPECT_EQ(late.exitCode, 0);
        EXPECT_EQ(late.out, version.out);
    }
}

// The program ended with status 1 and said why in one line starting with
// message, on the error stream alone.
void ExpectRefusal(const Outcome& run, const std::string& message) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.substr(0, message.size()), message) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(Commands, ProgramWithoutDisplaySaysSoInTheSystemsLanguage) {
    const struct {
        const char* language;
        const char* message;
    } cases[] = {
        {"C", "Velmora: no display found; the program needs a graphical session to show its windows"},
        {"en_GB.UTF-8", "Velmora: no display found; the program needs a graphical session to show its windows"},
        {"ru_RU.UTF-8", "Velmora: не найден дисплей; программе нужен графический сеанс, чтобы показать свои окна"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Outcome run = RunWith(VELMORA_PROGRAM, {}, c.language);
        ExpectRefusal(run, c.message);
    }
}

// Where the system refuses every thread, Qt's drawing of the first window
// would wait for ever for threads of its own: the program says so and ends.
TEST(Commands, ProgramWithoutAThreadSaysSoInTheSystemsLanguage) {
    const struct {
        const char* language;
        const char* message;
    } cases[] = {
        {"C", "Velmora: the system gives the program no thread to draw its windows with"},
        {"ru_RU.UTF-8", "Velmora: система не даёт программе потоков, чтобы нарисовать окна"},
    };
    // In a sanitized build the leak check at the end starts a thread of its
    // own, which the limit refuses too.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "detect_leaks=0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Outcome run = RunWith(VELMORA_PROGRAM, {}, c.language, "offscreen", RefuseThreads);
        ExpectRefusal(run, c.message);
    }
    if (sanitizerOptions.isNull()) qunsetenv("ASAN_OPTIONS");
    else qputenv("ASAN_OPTIONS", sanitizerOptions);
}

}  // namespace
