// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char CtrlZ = 26;
constexpr int InvalidNumericInput = 106;

#ifdef _WIN32
using Handle = HANDLE;
const Handle NoHandle = INVALID_HANDLE_VALUE;

int LastErrorCode() { return static_cast<int>(GetLastError()); }
#else
using Handle = int;
constexpr Handle NoHandle = -1;

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A data file is a file; a folder fails when it is read, with the system's
// own code. Anything else (a pipe, a device) is refused as not to be read.
bool RegularFileOrFolder(int handle) {
    struct stat info {};
    return ::fstat(handle, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Translates errno into the codes of the I/O message table; nothing for an
// error that none of the table's causes stands for.
std::optional<int> CodeFromErrno(int error, const std::string& nativePath) {
    switch (error) {
    case ENOENT: return IsDirectory(ParentOf(nativePath)) ? 2 : 3;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;  // a folder opened as a file, which Windows denies as well
    default: return std::nullopt;
    }
}
#endif

// One open data file. Opens in the constructor, closes in the destructor, so a
// failure anywhere still closes the file; reads through a small buffer.
class DataFile {
public:
    enum class Mode { Read, Replace };

    DataFile(const std::string& path, Mode mode) : native_(NativePath(path)) {
#ifdef _WIN32
        handle_ = mode == Mode::Read
            ? CreateFileA(native_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
            : CreateFileA(native_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // A data file is a file; a device ("NUL", "CON", which any folder
        // holds) is refused as not to be read or written.
        if (handle_ != NoHandle && GetFileType(handle_) != FILE_TYPE_DISK) {
            CloseHandleQuietly();
            SetLastError(ERROR_ACCESS_DENIED);
        }
#else
        // Without waiting: a pipe or a device in a file's place must not hold
        // the program up; it is refused below.
        const int flags = mode == Mode::Read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        do {
            handle_ = ::open(native_.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
        } while (handle_ == NoHandle && errno == EINTR);
        if (handle_ != NoHandle && !RegularFileOrFolder(handle_)) {
            CloseHandleQuietly();
            errno = EACCES;
        }
#endif
        if (handle_ == NoHandle) Fail();
    }

    ~DataFile() {
        if (handle_ != NoHandle) CloseHandleQuietly();
    }

    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The next byte without taking it; nothing at the end of the file, or past
    // its first MaxTextFileBytes bytes.
    std::optional<char> Peek() {
        if (left_ == 0 || (next_ == filled_ && !Refill())) return std::nullopt;
        return buffer_[next_];
    }

    // Takes the byte Peek gave.
    void Skip() {
        ++next_;
        --left_;
    }

    void Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
#ifdef _WIN32
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
            if (!WriteFile(handle_, text.data() + done, chunk, &written, nullptr)) Fail();
#else
            const ssize_t written = ::write(handle_, text.data() + done, text.size() - done);
            if (written < 0) {
                if (errno == EINTR) continue;
                Fail();
            }
#endif
            done += static_cast<std::size_t>(written);
        }
    }

    // Closes now and reports a failure of the close itself (data that could
    // not reach the disk).
    void Close() {
        const Handle handle = std::exchange(handle_, NoHandle);
#ifdef _WIN32
        if (!CloseHandle(handle)) Fail();
#else
        if (::close(handle) != 0 && errno != EINTR) Fail();
#endif
    }

private:
    bool Refill() {
#ifdef _WIN32
        DWORD got = 0;
        if (!ReadFile(handle_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr)) Fail();
#else
        ssize_t got;
        do {
            got = ::read(handle_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) Fail();
#endif
        next_ = 0;
        filled_ = static_cast<std::size_t>(got);
        return filled_ > 0;
    }

    [[noreturn]] void Fail() const {
#ifdef _WIN32
        throw IoError(LastErrorCode());
#else
        // Any other error keeps its own number in the general form, also
        // where that number is a code of the table (EIO is 5).
        const int error = errno;
        const std::optional<int> code = CodeFromErrno(error, native_);
        throw code ? IoError(*code) : IoError::General(error);
#endif
    }

    void CloseHandleQuietly() {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        ::close(handle_);
#endif
        handle_ = NoHandle;
    }

    std::string native_;
    Handle handle_ = NoHandle;
    std::array<char, 64 * 1024> buffer_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::size_t left_ = MaxTextFileBytes;  // bytes that may still be taken
};

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

// The next byte of text, treating a byte 26 as the end of the file.
std::optional<char> PeekText(DataFile& file) {
    const auto c = file.Peek();
    if (c && *c == CtrlZ) return std::nullopt;
    return c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Converts one token: optional sign, then decimal digits, or hexadecimal ones
// after "$", "x" or "0x". The value must fit signed 32 bits.
int32_t TokenToInteger(const std::string& token) {
    std::size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';

    int base = 10;
    if (at < token.size() && (token[at] == '$' || token[at] == 'x' || token[at] == 'X')) {
        base = 16;
        at += 1;
    } else if (at + 1 < token.size() && token[at] == '0' && (token[at + 1] == 'x' || token[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (at == token.size()) throw IoError(InvalidNumericInput);

    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    for (; at < token.size(); ++at) {
        const int digit = HexDigit(token[at]);
        if (digit < 0 || digit >= base) throw IoError(InvalidNumericInput);
        value = value * base + digit;
        if (value > limit) throw IoError(InvalidNumericInput);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t ReadInteger(DataFile& file) {
    std::optional<char> c;
    while ((c = PeekText(file)) && IsBlankOrControl(*c)) file.Skip();
    if (!c) return 0;

    constexpr std::size_t MaxTokenLength = 32;
    std::string token;
    while (token.size() < MaxTokenLength && (c = PeekText(file)) && !IsBlankOrControl(*c)) {
        token += *c;
        file.Skip();
    }
    return TokenToInteger(token);
}

// Reads up to the next LF, taking the LF; CRs are dropped, so a CR LF pair
// ends the line as well and a lone CR vanishes.
std::string ReadLine(DataFile& file) {
    std::string line;
    while (const auto c = PeekText(file)) {
        file.Skip();
        if (*c == '\n') break;
        if (*c != '\r') line += *c;
    }
    return line;
}

#ifndef _WIN32
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The name in folder that equals name without regard to case: the exact name
// first, else the first of the matches in sorted order (so the choice is stable).
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
    const std::string candidate = folder.empty() ? name : folder + "/" + name;
    struct stat info {};
    if (::lstat(candidate.c_str(), &info) == 0) return name;

    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> found;
    for (const auto& entry : entries) {
        const std::string entryName = entry.path().filename().string();
        if (SameIgnoringCase(entryName, name) && (!found || entryName < *found)) found = entryName;
    }
    return found;
}
#endif

// The message of every code outside the table.
std::string GeneralMessage(int code) { return "I/O error " + std::to_string(code); }

} // namespace

std::string IoErrorMessage(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return GeneralMessage(code);
    }
}

IoError::IoError(int code) : Code(code), Message(IoErrorMessage(code)) {}

IoError IoError::General(int code) {
    IoError error(code);
    error.Message = GeneralMessage(code);
    return error;
}

void WriteTextFile(const std::string& path, const std::string& text) {
    DataFile file(path, DataFile::Mode::Replace);
    file.Write(text);
    file.Close();
}

std::vector<int32_t> ReadIntegers(const std::string& path, int count) {
    DataFile file(path, DataFile::Mode::Read);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(ReadInteger(file));
    return values;
}

std::string ReadFirstLine(const std::string& path) {
    DataFile file(path, DataFile::Mode::Read);
    return ReadLine(file);
}

void ForEachLine(const std::string& path, const std::function<void(const std::string&)>& onLine) {
    DataFile file(path, DataFile::Mode::Read);
    while (PeekText(file)) onLine(ReadLine(file));
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    ForEachLine(path, [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}

std::string NativePath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string native = !path.empty() && (path[0] == '\\' || path[0] == '/') ? "/" : "";
    bool matching = true;  // stops at the first name that matches nothing
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;

        std::string folder = native;
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        std::string resolved = name;
        if (matching) {
            const auto found = FindIgnoringCase(folder, name);
            matching = found.has_value();
            if (found) resolved = *found;
        }
        if (!native.empty() && native.back() != '/') native += '/';
        native += resolved;
    }
    return native;
#endif
}

std::string TrainerItemPath(const std::string& topicFolder, const std::string& questionNo,
                            const std::string& variantNo, const std::string& extension) {
    return "data\\tests\\" + topicFolder + questionNo + variantNo + extension;
}

std::string TestItemPath(int32_t variant, int32_t task, const std::string& extension) {
    return "data\\kontr\\" + std::to_string(variant) + "\\" + std::to_string(task) + extension;
}
