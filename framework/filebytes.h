// SPDX-License-Identifier: GPL-3.0-or-later
// Reading data files for the picture and cursor loaders.
#pragma once

#include "framework/picturefile.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>

// Judges a file by its first HeadBytes bytes: BytesWanted gives how many bytes
// of the file are wanted in all, or throws PictureError to refuse the file
// before more of it is read.
struct HeadJudge {
    qsizetype HeadBytes = 0;
    std::function<qsizetype(const QByteArray& head)> BytesWanted;

    explicit operator bool() const { return bool(BytesWanted); }
};

// The failure to open or read a file, as opposed to a file read that holds no
// valid picture: "Cannot open file \"<absolute native path>\". <system text>".
struct CannotOpenFile : PictureError {
    using PictureError::PictureError;
};

// A data file at a native path (a composed data path resolved with
// NativePath), opened for reading from its start and closed when destroyed.
// Failing to open or read it throws CannotOpenFile (a folder fails at the
// first read).
class FileReader {
public:
    explicit FileReader(const std::string& nativePath);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Reads the next bytes into `into` until count are read or the file ends;
    // gives how many were read.
    qsizetype Read(char* into, qsizetype count);
    // Appends the next bytes to bytes until it holds limit bytes or the file ends.
    void ReadOn(QByteArray& bytes, qsizetype limit);

private:
    std::string native_;
#ifdef _WIN32
    void* handle_;
#else
    int handle_;
#endif
};

// The content of the file at a native path (a composed data path resolved
// with NativePath), at most maxBytes of it, or of what judge wants of it when
// the file holds more than judge's head. Throws PictureError with "Cannot open
// file \"<absolute native path>\". <system text>" when the file cannot be
// opened or read (a folder, for instance).
QByteArray ReadFileBytes(const std::string& nativePath, qsizetype maxBytes, const HeadJudge& judge = {});

// What tells a file apart from another file, and from itself before a change:
// the file the system knows (its volume and number), its size, the time it
// was last written and the time anything about it last changed. A file moved
// over another under its name is another file number; one rewritten in place
// gets a new change time, which the system sets on every change and which
// cannot be set back, unlike the time it was written. (Linux: st_dev, st_ino,
// st_size, st_mtim, st_ctim; Windows: the volume serial number, the file
// index, the size, the last write time and the change time.)
struct FileIdentity {
    quint64 Volume = 0;
    quint64 Number = 0;
    qint64 Size = 0;
    qint64 Written = 0;
    qint64 Changed = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at a native path now; nothing when there is no
// file there (nothing at all, a folder, a device) or it cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::string& nativePath);
