// Reading a data file whole for the picture and cursor loaders.
#pragma once

#include <QByteArray>

#include <functional>
#include <string>

// Judges a file by its first HeadBytes bytes: BytesWanted gives how many bytes
// of the file are wanted in all, or throws PictureError to refuse the file
// before more of it is read.
struct HeadJudge {
    qsizetype HeadBytes = 0;
    std::function<qsizetype(const QByteArray& head)> BytesWanted;

    explicit operator bool() const { return bool(BytesWanted); }
};

// The content of the file at a native path (a composed data path resolved
// with NativePath), at most maxBytes of it, or of what judge wants of it when
// the file holds more than judge's head. Throws PictureError with "Cannot open
// file \"<absolute native path>\". <system text>" when the file cannot be
// opened or read (a folder, for instance).
QByteArray ReadFileBytes(const std::string& nativePath, qsizetype maxBytes, const HeadJudge& judge = {});
