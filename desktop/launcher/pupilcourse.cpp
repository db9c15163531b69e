// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/launcher/pupilcourse.h"

#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "exercise/trainer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

void Check(const fs::path& path, const std::error_code& code) {
    if (code) throw CourseCopyError(path, code);
}

std::optional<std::string> FirstLine(const fs::path& file) {
    std::ifstream stream(file);
    std::string line;
    if (!stream || !std::getline(stream, line)) return std::nullopt;
    return line;
}

// A path inside course as the program would open it, letter case aside.
fs::path InCourse(const fs::path& course, const std::string& composedPath) {
    return NativePath(course.string() + "/" + composedPath);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The state files relative to a course, in lower case, as "data/tests/1.ovipr".
const std::vector<fs::path>& StateFiles() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> paths;
        for (std::string file : {PositionFile, SeriesLengthFile, TopicFile, TestVariantFile}) {
            std::replace(file.begin(), file.end(), '\\', '/');
            paths.emplace_back(Lower(file));
        }
        return paths;
    }();
    return files;
}

// What an entry of the course (relative to it, letter case aside) is in the
// pupil's folder: a state file of the program's, a real folder on the way to
// one, or a link to the installed entry.
enum class Role { StateFile, Folder, Link };

Role RoleOf(const fs::path& relative) {
    const fs::path lower = Lower(relative.string());
    for (const fs::path& file : StateFiles()) {
        if (lower == file) return Role::StateFile;
        if (std::mismatch(lower.begin(), lower.end(), file.begin(), file.end()).first == lower.end())
            return Role::Folder;
    }
    return Role::Link;
}

// The name of a new entry that is made beside the one it replaces; under the
// lock only one start uses it, and one left by a start cut off is removed.
constexpr char NewEntryName[] = ".velmora-new";

// Puts fresh (a new link or folder) in the place of at in one step: renamed
// over a link or file, exchanged with a folder, which is then removed (the
// program never works inside one of these folders, only opens files through
// them). False when this file system cannot exchange: at then stays.
bool PutInPlace(const fs::path& fresh, const fs::path& at, bool atIsFolder) {
    const bool exchange = atIsFolder || fs::is_directory(fs::symlink_status(fresh));
    if (exchange ? renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, at.c_str(), RENAME_EXCHANGE) == 0
                 : std::rename(fresh.c_str(), at.c_str()) == 0) {
        std::error_code ignored;  // an old folder that stays only costs room
        if (exchange) fs::remove_all(fresh, ignored);
        return true;
    }
    const std::error_code failure = LastError();
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    if (exchange && (failure.value() == EINVAL || failure.value() == ENOSYS)) return false;
    throw CourseCopyError(at, failure);
}

// Makes at a link to target unless it is one; whether it changed.
bool EnsureLink(const fs::path& at, const fs::path& target) {
    std::error_code code;
    const fs::file_status now = fs::symlink_status(at, code);
    if (fs::is_symlink(now) && fs::read_symlink(at, code) == target) return false;
    if (!fs::exists(now)) {
        fs::create_symlink(target, at, code);
        Check(at, code);
        return true;
    }
    const fs::path fresh = at.parent_path() / NewEntryName;
    fs::remove_all(fresh, code);
    fs::create_symlink(target, fresh, code);
    Check(fresh, code);
    return PutInPlace(fresh, at, fs::is_directory(now));
}

bool SyncFolder(const fs::path& installed, const fs::path& pupil, const fs::path& relative);

// Removes a file, link or folder, also where a start cut off left a folder
// that may not be written.
void RemoveTree(const fs::path& root) {
    std::error_code code;
    const auto writable = [&code](const fs::path& path) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, code);
    };
    if (fs::is_directory(fs::symlink_status(root, code))) {
        writable(root);
        for (fs::recursive_directory_iterator entry(root, code), end; !code && entry != end; entry.increment(code))
            if (fs::is_directory(entry->symlink_status(code))) writable(entry->path());
    }
    fs::remove_all(root, code);
    Check(root, code);
}

// Makes at a real folder of the pupil's that mirrors installed (filled before
// it takes the place of a link); whether anything changed.
bool EnsureFolder(const fs::path& installed, const fs::path& at, const fs::path& relative) {
    std::error_code code;
    const fs::file_status now = fs::symlink_status(at, code);
    if (fs::is_directory(now)) return SyncFolder(installed, at, relative);
    const bool replacing = fs::exists(now);
    const fs::path fresh = replacing ? at.parent_path() / NewEntryName : at;
    if (replacing) fs::remove_all(fresh, code);
    fs::create_directory(fresh, code);
    Check(fresh, code);
    SyncFolder(installed, fresh, relative);
    if (replacing) PutInPlace(fresh, at, false);
    return true;
}

// Brings the pupil's real folder pupil in line with the installed folder
// installed (the course's folder relative): a link to each installed entry,
// a real folder where a state file lies below, and besides them only the
// state files (and, at the top, the edition of the links). Whether anything changed.
bool SyncFolder(const fs::path& installed, const fs::path& pupil, const fs::path& relative) {
    bool changed = false;
    std::set<std::string> placed;
    std::error_code code;
    fs::directory_iterator entry(installed, code);
    for (; !code && entry != fs::directory_iterator(); entry.increment(code)) {
        const std::string name = entry->path().filename().string();
        const fs::path at = pupil / name;
        placed.insert(name);
        // Followed through links, so that one leading nowhere is told here,
        // not by the program as a missing file.
        const fs::file_status status = entry->status(code);
        if (!fs::exists(status))
            throw CourseCopyError(entry->path(), code ? code : std::make_error_code(std::errc::no_such_file_or_directory));
        switch (RoleOf(relative / name)) {
        case Role::StateFile:  // the pupil's, never the installed course's
            break;
        case Role::Folder:
            if (fs::is_directory(status)) {
                changed |= EnsureFolder(entry->path(), at, relative / name);
                break;
            }
            [[fallthrough]];
        case Role::Link:
            changed |= EnsureLink(at, entry->path());
            break;
        }
    }
    Check(installed, code);

    std::vector<fs::path> stale;
    for (fs::directory_iterator own(pupil, code); !code && own != fs::directory_iterator(); own.increment(code)) {
        const std::string name = own->path().filename().string();
        const bool kept = placed.contains(name) || RoleOf(relative / name) == Role::StateFile ||
                          (relative.empty() && name == LinkedEditionFileName);
        if (!kept) stale.push_back(own->path());
    }
    Check(pupil, code);
    for (const fs::path& path : stale) RemoveTree(path);
    return changed || !stale.empty();
}

// Writes the edition the links are of, whole or not at all.
void WriteLinkedEdition(const fs::path& folder, const std::optional<std::string>& edition) {
    const fs::path marker = folder / LinkedEditionFileName;
    std::error_code code;
    if (!edition) {
        fs::remove(marker, code);
        Check(marker, code);
        return;
    }
    const fs::path fresh = folder / NewEntryName;
    fs::remove_all(fresh, code);
    {
        errno = 0;
        std::ofstream file(fresh);
        file << *edition << '\n';
        file.close();
        if (!file) throw CourseCopyError(fresh, errno ? LastError() : std::make_error_code(std::errc::io_error));
    }
    if (std::rename(fresh.c_str(), marker.c_str()) != 0) throw CourseCopyError(marker, LastError());
}

// A lock on the file "<folder>.lock", waited for and held while this object
// lives. Not passed on to the program.
class PreparationLock {
public:
    explicit PreparationLock(const fs::path& folder) : path_(folder.string() + ".lock") {
        handle_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (handle_ < 0) throw CourseCopyError(path_, LastError());
        while (::flock(handle_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const std::error_code failure = LastError();
            ::close(handle_);
            throw CourseCopyError(path_, failure);
        }
    }
    PreparationLock(const PreparationLock&) = delete;
    PreparationLock& operator=(const PreparationLock&) = delete;
    ~PreparationLock() { ::close(handle_); }

private:
    fs::path path_;
    int handle_;
};

// The prefix of the hidden folders a new pupil's folder is built in.
std::string LeftoverPrefix(const fs::path& folder) { return "." + folder.filename().string() + "-"; }

// Removes the hidden folders that starts cut off left beside folder; under the
// lock no start is building one.
void RemoveLeftovers(const fs::path& folder) {
    const std::string prefix = LeftoverPrefix(folder);
    std::vector<fs::path> leftovers;
    std::error_code code;
    for (fs::directory_iterator entry(folder.parent_path(), code); !code && entry != fs::directory_iterator();
         entry.increment(code))
        if (entry->path().filename().string().starts_with(prefix)) leftovers.push_back(entry->path());
    Check(folder.parent_path(), code);
    for (const fs::path& leftover : leftovers) RemoveTree(leftover);
}

// A hidden folder beside the pupil's folder, removed with everything in it
// when this object ends, unless it has been renamed away by then.
class TempFolder {
public:
    explicit TempFolder(const fs::path& folder) {
        std::string pattern = (folder.parent_path() / (LeftoverPrefix(folder) + "XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw CourseCopyError(folder.parent_path(), LastError());
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

CourseCopyError::CourseCopyError(fs::path path, std::error_code code)
    : std::runtime_error(path.string() + ": " + code.message()), Path(std::move(path)), Code(code) {}

std::optional<fs::path> PupilCourseFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "velmora" / "demo";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "velmora" / "demo";
    return std::nullopt;
}

FolderOutcome ProvidePupilFolder(const fs::path& installed, const fs::path& folder) {
    std::error_code code;
    // Nothing is made for a course that is not there.
    if (!fs::is_directory(installed, code))
        throw CourseCopyError(installed, code ? code : std::make_error_code(std::errc::not_a_directory));
    fs::create_directories(folder.parent_path(), code);
    Check(folder.parent_path(), code);

    const PreparationLock lock(folder);
    RemoveLeftovers(folder);
    const std::optional<std::string> edition = FirstLine(installed / EditionFileName);
    const fs::file_status existing = fs::status(folder, code);
    if (existing.type() == fs::file_type::none) throw CourseCopyError(folder, code);
    if (!fs::exists(existing)) {
        const TempFolder fresh(folder);
        SyncFolder(installed, fresh.Path(), {});
        WriteLinkedEdition(fresh.Path(), edition);
        if (std::rename(fresh.Path().c_str(), folder.c_str()) != 0) throw CourseCopyError(folder, LastError());
        return FolderOutcome::Made;
    }
    if (!fs::is_directory(existing))
        throw CourseCopyError(folder, code ? code : std::make_error_code(std::errc::not_a_directory));
    if (edition && FirstLine(folder / LinkedEditionFileName) == edition) return FolderOutcome::Kept;
    const bool changed = SyncFolder(installed, folder, {});
    WriteLinkedEdition(folder, edition);
    return changed ? FolderOutcome::Updated : FolderOutcome::Kept;
}

bool HoldsDataFolder(const fs::path& course) {
    std::error_code ignored;
    return fs::is_directory(InCourse(course, "data"), ignored);
}
