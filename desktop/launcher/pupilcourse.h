// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's own copy of the demo course. The installed course lies in a
// system folder the pupil may not write, while the program writes its state
// files into the data folder it runs on; so the launcher runs it on a copy in
// the pupil's data folder, made on the first start.
//
// A course folder holds the folder data and, for the demo course, the file
// "edition": one line that names the rendered course, so that a later
// installation can tell whether the pupil's copy is of the same course.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

// Where the pupil's copy lives: $XDG_DATA_HOME/velmora/demo, or
// $HOME/.local/share/velmora/demo when XDG_DATA_HOME is unset, empty or not
// absolute. Nothing when neither gives an absolute folder. The arguments are
// the two variables' values, null when unset.
std::optional<std::filesystem::path> PupilCourseFolder(const char* xdgDataHome, const char* home);

enum class CopyOutcome {
    Made,          // there was no copy; now there is one
    Kept,          // the copy is of the installed course, or not one the launcher made, or this
                   // file system cannot exchange two folders in one step
    Refreshed,     // the installed course changed and the copy was still unused: replaced
    KeptProgress,  // the installed course changed, but the copy holds state files: left alone
};

// A copy that could not be made or replaced. Path is the file or folder whose
// operation failed, Code the system's reason.
struct CourseCopyError : std::runtime_error {
    std::filesystem::path Path;
    std::error_code Code;
    CourseCopyError(std::filesystem::path path, std::error_code code);
};

// Makes sure copy holds a copy of the course in installed. A copy is built in
// a temporary folder beside copy and renamed into place whole, so a failure
// (disk full, no permission) leaves no half copy behind, only what was there
// before. An existing copy is never written into: it is replaced only when its
// edition differs from the installed one and it holds none of the program's
// state files, by an atomic exchange (on a file system without one it stays).
// Copied files and folders are writable by the pupil whatever the installed
// ones' permissions. Throws CourseCopyError.
CopyOutcome ProvidePupilCopy(const std::filesystem::path& installed, const std::filesystem::path& copy);

// Whether course holds the folder data (letter case aside, as the program reads it).
bool HoldsDataFolder(const std::filesystem::path& course);

// The file in a course folder that names its edition.
inline constexpr char EditionFileName[] = "edition";
