// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program by velmora-startup-process, never linked into one:
// at the first frame a Qt program hands to the screen (the first call of
// QBackingStore::flush, which Qt Widgets makes for every window system), it
// writes the monotonic clock in nanoseconds to file descriptor 3, which the
// benchmark opened for it, and ends the process. The program itself is
// unchanged and knows nothing of it.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr const char* FlushSymbol = "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint";
constexpr int ReportDescriptor = 3;

using Flush = void (*)(void* store, const void* region, void* window, const void* offset);

} // namespace

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&), by its linker name.
extern "C" [[gnu::visibility("default")]] void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(
    void* store, const void* region, void* window, const void* offset) {
    const auto real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, FlushSymbol));
    if (real) real(store, region, window, offset);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    const bool reported = write(ReportDescriptor, &nanoseconds, sizeof nanoseconds) == sizeof nanoseconds;
    _exit(reported ? 0 : 1);
}
