// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as the pupil feels it: the built program is started on the demo
// course as a fresh process, again and again, and timed from the start of the
// process to its first frame on the screen (the splash); beside it the floor,
// a bare Qt program started the same way (startup_floor.cpp). The first frame
// is seen by a preloaded library (firstframe.cpp) that ends the process there;
// its peak resident memory up to that frame comes from wait4. Rounds are
// interleaved (program and floor, offscreen and under Xvfb, taking turns) so
// that a load on the machine weighs on both alike; medians are printed with
// the median of each round's ratio, and the processor time each took.
//   velmora-startup-process [--cold] PROGRAM FLOOR PRELOAD DEMO_FOLDER SCREEN_CONFIG [ROUNDS]
// With --cold, every file of the course (DEMO_FOLDER/data) is dropped from the
// page cache before each start, as at a pupil's first start of the day: both
// read the course's files from the disk.
// With --launcher, the installed launcher's first start (which makes the
// pupil's folder of the demo course) beside its second (which finds it made),
// offscreen, each round in a fresh data home:
//   velmora-startup-process --launcher LAUNCHER PRELOAD SCREEN_CONFIG [ROUNDS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        CloseWrite();
        if (read >= 0) close(read);
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// Reads up to size bytes from fd, waiting at most timeoutMs for each part;
// gives how many came.
std::size_t ReadWithin(int fd, char* into, std::size_t size, int timeoutMs) {
    std::size_t got = 0;
    while (got < size) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) <= 0) break;
        const ssize_t done = ::read(fd, into + got, size - got);
        if (done <= 0) break;
        got += std::size_t(done);
    }
    return got;
}

// Starts a process with argv and the given environment in folder, fd 3 being
// report's write end, its output discarded.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& folder, int report) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report, 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args, env;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const auto& variable : environment) env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failure));
    return pid;
}

// This process's environment without what chooses a window system or preloads.
std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "LD_PRELOAD")
            environment.push_back(entry);
    }
    return environment;
}

struct Sample {
    double Milliseconds;
    double CpuMilliseconds;  // user and system time of all its threads
    double PeakMiB;
};

// Drops every file under folder from the page cache, so that the next start
// reads them from the disk.
void EvictFiles(const std::string& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open " + entry.path().string());
        const int failure = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
        if (failure != 0) throw std::runtime_error("cannot evict " + entry.path().string() + ": " + std::strerror(failure));
    }
}

// One start of executable to its first frame.
Sample StartOnce(const std::string& executable, std::vector<std::string> environment, const std::string& folder) {
    Pipe report;
    const std::int64_t started = Now();
    const pid_t pid = Spawn({executable}, environment, folder, report.write);
    report.CloseWrite();
    std::int64_t firstFrame = 0;
    const bool framed = ReadWithin(report.read, reinterpret_cast<char*>(&firstFrame), sizeof firstFrame, 30000) ==
                        sizeof firstFrame;
    if (!framed) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(executable + " ended before its first frame");
    const auto milliseconds = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
    return {double(firstFrame - started) / 1e6, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
            double(usage.ru_maxrss) / 1024};
}

// A virtual X display of a school monitor's size, for as long as the object lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        Pipe number;
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, BaseEnvironment(),
                     "", number.write);
        number.CloseWrite();
        char text[32] = {};
        ReadWithin(number.read, text, sizeof text - 1, 10000);
        if (!std::strchr(text, '\n')) {
            Stop();
            throw std::runtime_error("Xvfb did not start");
        }
        name_ = ":" + std::string(text, std::strcspn(text, "\n"));
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& Name() const { return name_; }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
    std::string name_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1) + 0.5)];
}

// Absolute, since the programs start in another folder.
std::string Absolute(const char* path) {
    char* const resolved = realpath(path, nullptr);
    if (!resolved) throw std::runtime_error(std::string("no such file: ") + path);
    const std::string name = resolved;
    std::free(resolved);
    return name;
}

std::string Cell(const std::vector<double>& values, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s (%.1f-%.1f)", Median(values), unit, Quantile(values, 0.25),
                  Quantile(values, 0.75));
    return text;
}

// The launcher's first start beside its second, in a fresh data home each round.
int LauncherFirstAndSecond(const std::string& launcher, const std::string& preload, const std::string& screenConfig,
                           int rounds) {
    std::vector<double> first, second, ratios;
    for (int round = 0; round < rounds; ++round) {
        std::string home = std::filesystem::temp_directory_path() / "velmora-launcher-XXXXXX";
        if (!mkdtemp(home.data())) throw std::runtime_error("cannot make a data home");
        std::vector<std::string> environment = BaseEnvironment();
        environment.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screenConfig);
        environment.push_back("LD_PRELOAD=" + preload);
        environment.push_back("XDG_DATA_HOME=" + home);
        const double made = StartOnce(launcher, environment, "").Milliseconds;
        const double found = StartOnce(launcher, environment, "").Milliseconds;
        std::filesystem::remove_all(home);
        first.push_back(made);
        second.push_back(found);
        ratios.push_back(made / found);
        std::fprintf(stderr, "\rround %d of %d", round + 1, rounds);
    }
    std::fprintf(stderr, "\n");
    std::printf("The launcher's start to the program's first frame, offscreen: medians of %d rounds, the\n"
                "25th to 75th percentile in brackets; the ratio is the median of the rounds' ratios.\n\n",
                rounds);
    std::printf("%-24s %27s %27s %17s\n", "figure", "first start", "second start", "ratio");
    std::printf("%-24s %27s %27s %5.2f (%.2f-%.2f)\n", "start-up, offscreen", Cell(first, "ms").c_str(),
                Cell(second, "ms").c_str(), Median(ratios), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
    return 0;
}

} // namespace

int main(int argc, char** argv) try {
    if (argc >= 5 && std::string(argv[1]) == "--launcher")
        return LauncherFirstAndSecond(Absolute(argv[2]), Absolute(argv[3]), Absolute(argv[4]),
                                      argc > 5 ? std::atoi(argv[5]) : 21);
    const bool cold = argc > 1 && std::string(argv[1]) == "--cold";
    if (cold) {
        --argc;
        ++argv;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s [--cold] PROGRAM FLOOR PRELOAD DEMO_FOLDER SCREEN_CONFIG [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::map<std::string, std::string> executables{{"program", Absolute(argv[1])}, {"floor", Absolute(argv[2])}};
    const std::string preload = Absolute(argv[3]), folder = Absolute(argv[4]), screenConfig = Absolute(argv[5]);
    const int rounds = argc > 6 ? std::atoi(argv[6]) : 21;
    constexpr int WarmUpRounds = 2;

    const VirtualDisplay display;
    std::map<std::string, std::vector<std::string>> environments;
    environments["offscreen"] = BaseEnvironment();
    environments["offscreen"].push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screenConfig);
    environments["xcb"] = BaseEnvironment();
    environments["xcb"].push_back("QT_QPA_PLATFORM=xcb");
    environments["xcb"].push_back("DISPLAY=" + display.Name());
    for (auto& [platform, environment] : environments) environment.push_back("LD_PRELOAD=" + preload);

    // samples[platform][program or floor]
    std::map<std::string, std::map<std::string, std::vector<Sample>>> samples;
    const std::vector<std::string> platforms{"offscreen", "xcb"};
    for (int round = 0; round < WarmUpRounds + rounds; ++round) {
        for (const std::string& platform : platforms) {
            // Who goes first alternates, so neither always starts on a warmer cache.
            const std::vector<std::string> order =
                round % 2 ? std::vector<std::string>{"floor", "program"} : std::vector<std::string>{"program", "floor"};
            for (const std::string& which : order) {
                if (cold) EvictFiles(folder + "/data");
                const Sample sample = StartOnce(executables.at(which), environments[platform], folder);
                if (round >= WarmUpRounds) samples[platform][which].push_back(sample);
            }
        }
        std::fprintf(stderr, "\rround %d of %d", round + 1, WarmUpRounds + rounds);
    }
    std::fprintf(stderr, "\n");

    std::printf("Start-up as a fresh process to its first frame%s: medians of %d interleaved rounds, the\n"
                "25th to 75th percentile in brackets; the ratio is the median of the rounds' ratios.\n\n",
                cold ? ", the course's files read from the disk" : "", rounds);
    std::printf("%-24s %27s %27s %17s\n", "figure", "program", "floor", "ratio");
    const auto row = [&](const std::string& figure, const std::string& platform, double Sample::*field,
                         const char* unit) {
        const auto& program = samples[platform]["program"];
        const auto& floor = samples[platform]["floor"];
        std::vector<double> programValues, floorValues, ratios;
        for (std::size_t i = 0; i < program.size(); ++i) {
            programValues.push_back(program[i].*field);
            floorValues.push_back(floor[i].*field);
            ratios.push_back(program[i].*field / floor[i].*field);
        }
        std::printf("%-24s %27s %27s %5.2f (%.2f-%.2f)\n", figure.c_str(), Cell(programValues, unit).c_str(),
                    Cell(floorValues, unit).c_str(), Median(ratios), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
    };
    row("start-up, offscreen", "offscreen", &Sample::Milliseconds, "ms");
    row("start-up, Xvfb", "xcb", &Sample::Milliseconds, "ms");
    row("peak memory, offscreen", "offscreen", &Sample::PeakMiB, "MiB");
    row("peak memory, Xvfb", "xcb", &Sample::PeakMiB, "MiB");
    row("CPU time, offscreen", "offscreen", &Sample::CpuMilliseconds, "ms");
    row("CPU time, Xvfb", "xcb", &Sample::CpuMilliseconds, "ms");
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "\n%s\n", failure.what());
    return 1;
}
