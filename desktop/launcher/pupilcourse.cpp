// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/launcher/pupilcourse.h"

#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "exercise/trainer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

void Check(const fs::path& path, const std::error_code& code) {
    if (code) throw CourseCopyError(path, code);
}

std::optional<std::string> Edition(const fs::path& course) {
    std::ifstream file(course / EditionFileName);
    std::string line;
    if (!file || !std::getline(file, line)) return std::nullopt;
    return line;
}

// A path inside course as the program would open it, letter case aside.
fs::path InCourse(const fs::path& course, const std::string& composedPath) {
    return NativePath(course.string() + "/" + composedPath);
}

bool HoldsStateFiles(const fs::path& course) {
    for (const std::string* file : {&PositionFile, &SeriesLengthFile, &TopicFile, &TestVariantFile}) {
        std::error_code ignored;
        if (fs::exists(InCourse(course, *file), ignored)) return true;
    }
    return false;
}

// A hidden folder beside the copy, removed with everything in it when this
// object ends, unless it has been renamed away by then.
class TempFolder {
public:
    explicit TempFolder(const fs::path& copy) {
        std::string pattern = (copy.parent_path() / ("." + copy.filename().string() + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw CourseCopyError(copy.parent_path(), LastError());
        path_ = pattern;
    }
    TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// An open file whose every failure names it.
class OpenFile {
public:
    OpenFile(fs::path path, int flags) : path_(std::move(path)), handle_(::open(path_.c_str(), flags | O_CLOEXEC, 0666)) {
        if (handle_ < 0) throw CourseCopyError(path_, LastError());
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (handle_ >= 0) ::close(handle_);
    }

    // Bytes read into buffer; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t got = ::read(handle_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw CourseCopyError(path_, LastError());
        }
    }

    void Write(const char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t put = ::write(handle_, bytes, size);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) throw CourseCopyError(path_, LastError());
            bytes += put;
            size -= static_cast<std::size_t>(put);
        }
    }

    // Closes the file, telling a failure that a delayed write brings.
    void Close() {
        if (::close(std::exchange(handle_, -1)) != 0) throw CourseCopyError(path_, LastError());
    }

private:
    fs::path path_;
    int handle_;
};

// Copies a file's bytes into a new file, which gets the pupil's default
// permissions rather than the installed file's. Done by hand so that a full
// disk is told as such (the library's copy may report an I/O error instead).
void CopyFile(const fs::path& from, const fs::path& to) {
    OpenFile source(from, O_RDONLY);
    OpenFile target(to, O_WRONLY | O_CREAT | O_EXCL);
    char buffer[1 << 16];
    while (const std::size_t got = source.Read(buffer, sizeof buffer)) target.Write(buffer, got);
    target.Close();
}

// Copies the tree under from into the existing folder to. Folders are made
// anew and files written anew, so the copy is the pupil's to write in even
// when the installed course is read-only.
void CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code code;
    fs::recursive_directory_iterator entry(from, code);
    for (; !code && entry != fs::recursive_directory_iterator(); entry.increment(code)) {
        const fs::path target = to / entry->path().lexically_relative(from);
        const fs::file_status status = entry->status(code);
        if (fs::is_directory(status)) {
            fs::create_directory(target, code);
            Check(target, code);
        } else if (fs::is_regular_file(status)) {
            CopyFile(entry->path(), target);
        } else {
            throw CourseCopyError(entry->path(), code ? code : std::make_error_code(std::errc::not_supported));
        }
    }
    Check(from, code);
}

TempFolder CopyBeside(const fs::path& installed, const fs::path& copy) {
    TempFolder fresh(copy);
    CopyTree(installed, fresh.Path());
    return fresh;
}

}  // namespace

CourseCopyError::CourseCopyError(fs::path path, std::error_code code)
    : std::runtime_error(path.string() + ": " + code.message()), Path(std::move(path)), Code(code) {}

std::optional<fs::path> PupilCourseFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "velmora" / "demo";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "velmora" / "demo";
    return std::nullopt;
}

CopyOutcome ProvidePupilCopy(const fs::path& installed, const fs::path& copy) {
    std::error_code code;
    const fs::file_type existing = fs::symlink_status(copy, code).type();
    if (existing == fs::file_type::none) throw CourseCopyError(copy, code);

    if (existing == fs::file_type::not_found) {
        // Nothing is made for a copy of a course that is not there.
        if (!fs::is_directory(installed, code))
            throw CourseCopyError(installed, code ? code : std::make_error_code(std::errc::not_a_directory));
        fs::create_directories(copy.parent_path(), code);
        Check(copy.parent_path(), code);
        TempFolder fresh = CopyBeside(installed, copy);
        if (std::rename(fresh.Path().c_str(), copy.c_str()) == 0) return CopyOutcome::Made;
        if (errno == EEXIST || errno == ENOTEMPTY) return CopyOutcome::Kept;  // another start was first
        throw CourseCopyError(copy, LastError());
    }

    const std::optional<std::string> installedEdition = Edition(installed);
    const std::optional<std::string> copyEdition = Edition(copy);
    if (!installedEdition || !copyEdition || *installedEdition == *copyEdition) return CopyOutcome::Kept;
    if (HoldsStateFiles(copy)) return CopyOutcome::KeptProgress;

    // The fresh copy and the old one change places in one step; the old one
    // is then removed under the temporary name.
    TempFolder fresh = CopyBeside(installed, copy);
    if (renameat2(AT_FDCWD, fresh.Path().c_str(), AT_FDCWD, copy.c_str(), RENAME_EXCHANGE) == 0)
        return CopyOutcome::Refreshed;
    if (errno == EINVAL || errno == ENOSYS) return CopyOutcome::Kept;  // no exchange here: the old copy serves
    throw CourseCopyError(copy, LastError());
}

bool HoldsDataFolder(const fs::path& course) {
    std::error_code ignored;
    return fs::is_directory(InCourse(course, "data"), ignored);
}
