// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzzsupport.h"

#include "exercise/datafiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Built on the first call, before EnterScratchFolder registers the exit handler, so it is
// destroyed only after that handler ran.
std::filesystem::path& ScratchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Memory where the system has it (Linux's /dev/shm): the targets write their
// files thousands of times a second, and on a disk every rewrite waits for it.
std::filesystem::path ScratchRoot() {
    // With an error code, a failed check counts as no directory instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

void RemoveScratchFolder() {
    std::error_code ignored;
    // Steps out first, as some systems refuse to remove the working directory.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

void EnterScratchFolder() {
    ScratchFolder() = ScratchRoot() / ("velmora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(ScratchFolder());
    std::filesystem::create_directories(ScratchFolder());
    std::filesystem::current_path(ScratchFolder());
    std::atexit(RemoveScratchFolder);
}

// The path is relative, so EnterScratchFolder must run first, or another folder's data is deleted.
void ClearDataFolder() { std::filesystem::remove_all("data"); }

void PutFile(const std::string& composedPath, std::string_view bytes) {
    const std::filesystem::path file(NativePath(composedPath));
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes as this statement ends, flushing the bytes before a reader opens
    // the file.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    // abort runs no atexit handlers, so RemoveScratchFolder is skipped.
    std::abort();
}
