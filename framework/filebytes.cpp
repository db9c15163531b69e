// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/filebytes.h"

#include "framework/picturefile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using Handle = HANDLE;
using ErrorCode = DWORD;
const Handle NoHandle = INVALID_HANDLE_VALUE;

ErrorCode LastError() { return GetLastError(); }

// Only files open: a device in a picture's place ("NUL", "COM1", which any
// folder holds) is refused as not to be read.
Handle OpenForReading(const std::string& native) {
    const Handle handle = CreateFileA(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != NoHandle && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_ACCESS_DENIED);
        return NoHandle;
    }
    return handle;
}

qint64 SizeOf(Handle handle) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle, &size) ? size.QuadPart : 0;
}

// Bytes read, 0 at the end of the file, -1 on failure.
qint64 ReadSome(Handle handle, char* into, qsizetype count) {
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(count, 1 << 30));
    return ReadFile(handle, into, chunk, &done, nullptr) ? qint64(done) : -1;
}

void Close(Handle handle) { CloseHandle(handle); }

// The system's text for an error, in the user's language, without the final
// full stop and line end FormatMessage puts there.
QString SystemText(ErrorCode error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    LocalFree(text);
    while (!message.isEmpty() && (message.back().isSpace() || message.back() == u'.')) message.chop(1);
    return message;
}

QString WorkingFolder() { return QDir::currentPath(); }
#else
using Handle = int;
using ErrorCode = int;
constexpr Handle NoHandle = -1;

ErrorCode LastError() { return errno; }

// Without waiting: a pipe or a device in a picture's place must not hold the
// program up. Only files and folders open; a folder then fails to be read.
Handle OpenForReading(const std::string& native) {
    const Handle handle = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (handle != NoHandle && (::fstat(handle, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))) {
        ::close(handle);
        errno = EACCES;
        return NoHandle;
    }
    return handle;
}

qint64 SizeOf(Handle handle) {
    struct stat info {};
    return ::fstat(handle, &info) == 0 ? qint64(info.st_size) : 0;
}

qint64 ReadSome(Handle handle, char* into, qsizetype count) {
    for (;;) {
        const ssize_t done = ::read(handle, into, static_cast<size_t>(count));
        if (done >= 0 || errno != EINTR) return done;
    }
}

void Close(Handle handle) { ::close(handle); }

QString SystemText(ErrorCode error) { return QString::fromLocal8Bit(std::strerror(error)); }

// getcwd with a buffer that grows, since the name may be longer than PATH_MAX,
// where Qt's own look-up gives up.
QString WorkingFolder() {
    std::vector<char> name(PATH_MAX);
    while (::getcwd(name.data(), name.size()) == nullptr) {
        if (errno != ERANGE) return {};
        name.resize(name.size() * 2);
    }
    return QFile::decodeName(name.data());
}
#endif

// The file's full path as the system shows it: from the working directory's
// name as far as that can be had (else the path as given), separators doubled
// by the composed path made single, native separators.
QString AbsoluteNativePath(const std::string& native) {
    const QString path = QDir::fromNativeSeparators(QFile::decodeName(QByteArray::fromStdString(native)));
    const QString folder = WorkingFolder();
    const QString full = folder.isEmpty() || QDir::isAbsolutePath(path) ? path : folder + u'/' + path;
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

[[noreturn]] void FailToOpen(const std::string& native, ErrorCode error) {
    const QString message = QStringLiteral("Cannot open file \"%1\". %2").arg(AbsoluteNativePath(native), SystemText(error));
    throw CannotOpenFile(message.toStdString());
}

// Reads into `into` until count bytes are read or the file ends; gives how many.
qsizetype ReadFully(Handle handle, const std::string& native, char* into, qsizetype count) {
    qsizetype filled = 0;
    while (filled < count) {
        const qint64 done = ReadSome(handle, into + filled, count - filled);
        if (done < 0) FailToOpen(native, LastError());
        if (done == 0) break;
        filled += static_cast<qsizetype>(done);
    }
    return filled;
}

}  // namespace

FileReader::FileReader(const std::string& nativePath) : native_(nativePath), handle_(OpenForReading(nativePath)) {
    if (handle_ == NoHandle) FailToOpen(native_, LastError());
}

FileReader::~FileReader() { Close(handle_); }

qsizetype FileReader::Read(char* into, qsizetype count) { return ReadFully(handle_, native_, into, count); }

void FileReader::ReadOn(QByteArray& bytes, qsizetype limit) {
    // One byte of room past the expected size, so the end of the file shows
    // without growing the buffer.
    qsizetype filled = bytes.size();
    bytes.resize(std::clamp<qint64>(SizeOf(handle_) + 1, filled, limit));
    while (filled < limit) {
        if (filled == bytes.size()) bytes.resize(std::min<qint64>(qint64(bytes.size()) * 2 + 4096, limit));
        const qsizetype done = Read(bytes.data() + filled, bytes.size() - filled);
        filled += done;
        if (filled < bytes.size()) break;  // the end of the file
    }
    bytes.truncate(filled);
}

QByteArray ReadFileBytes(const std::string& native, qsizetype maxBytes, const HeadJudge& judge) {
    FileReader file(native);
    QByteArray bytes;
    if (judge) {
        file.ReadOn(bytes, std::min(judge.HeadBytes, maxBytes));
        if (bytes.size() < judge.HeadBytes) return bytes;  // the whole file, or all that may be read
        maxBytes = std::min(maxBytes, judge.BytesWanted(bytes));
        if (bytes.size() >= maxBytes) return bytes.first(maxBytes);
    }
    file.ReadOn(bytes, maxBytes);
    return bytes;
}

#ifdef _WIN32
// Opened for its attributes alone, which a program holding the file open
// without sharing does not forbid.
std::optional<FileIdentity> IdentityOf(const std::string& nativePath) {
    const Handle handle = CreateFileA(nativePath.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == NoHandle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool known = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                       GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
                       !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    if (!known) return std::nullopt;
    const auto joined = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    return FileIdentity{info.dwVolumeSerialNumber, joined(info.nFileIndexHigh, info.nFileIndexLow),
                        qint64(joined(info.nFileSizeHigh, info.nFileSizeLow)),
                        qint64(joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
                        qint64(basic.ChangeTime.QuadPart)};
}
#else
std::optional<FileIdentity> IdentityOf(const std::string& nativePath) {
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto nanoseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
                        nanoseconds(info.st_ctim)};
}
#endif
