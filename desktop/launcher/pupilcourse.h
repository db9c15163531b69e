// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's own folder for the demo course. The installed course lies in a
// system folder the pupil may not write, while the program writes its four
// state files into the data folder it runs on. So the launcher runs it on a
// folder of the pupil's that holds those state files as real files and
// reaches everything else through symbolic links into the installed course:
// the folders that hold a state file (data, data/tests, data/kontr) are real
// and hold links to the installed entries beside them; every other entry is
// a link. The program's case-insensitive lookup sees the links as the files.
//
// A course folder holds the folder data and, for the demo course, the file
// "edition": one line that names the rendered course, so that a later start
// can tell whether the pupil's links are of the installed course.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

// Where the pupil's folder lives: $XDG_DATA_HOME/velmora/demo, or
// $HOME/.local/share/velmora/demo when XDG_DATA_HOME is unset, empty or not
// absolute. Nothing when neither gives an absolute folder. The arguments are
// the two variables' values, null when unset.
std::optional<std::filesystem::path> PupilCourseFolder(const char* xdgDataHome, const char* home);

enum class FolderOutcome {
    Made,     // there was no folder; now there is one
    Kept,     // the folder's links are of the installed edition
    Updated,  // links added, replaced or removed (a new edition, or a full copy an
              // earlier launcher made); the state files and the folder itself stay
};

// A folder that could not be made or updated. Path is the file or folder
// whose operation failed, Code the system's reason.
struct CourseCopyError : std::runtime_error {
    std::filesystem::path Path;
    std::error_code Code;
    CourseCopyError(std::filesystem::path path, std::error_code code);
};

// Makes sure folder is the pupil's folder of the course in installed, whose
// links name installed as given (an absolute path).
//
// Starts are serialised by a lock on the file "<folder>.lock" beside it, held
// while preparing: a second start waits and finds the folder ready. Under the
// lock, hidden leftovers ".<folder>-*" of a start that was cut off are removed.
// A new folder is built in such a hidden sibling and renamed into place whole.
// An existing folder is never removed or renamed, since the program may be
// running in it: each entry is brought up to date on its own in one atomic
// step (a link renamed over a link or a file, exchanged with a folder), so a
// start cut off half-way leaves a folder that works and that the next start
// finishes. State files are never touched. An installed entry that is itself
// a link is reached through it; one that leads nowhere is refused. Throws
// CourseCopyError.
FolderOutcome ProvidePupilFolder(const std::filesystem::path& installed, const std::filesystem::path& folder);

// Whether course holds the folder data (letter case aside, as the program reads it).
bool HoldsDataFolder(const std::filesystem::path& course);

// The file in a course folder that names its edition.
inline constexpr char EditionFileName[] = "edition";
// The file in the pupil's folder that names the edition its links are of.
inline constexpr char LinkedEditionFileName[] = ".linked-edition";
