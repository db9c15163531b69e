// Reading a data file whole for the picture and cursor loaders.
#pragma once

#include <QByteArray>

#include <string>

// The content of the file at a native path (a composed data path resolved
// with NativePath), at most maxBytes of it. Throws PictureError with "Cannot
// open file \"<absolute native path>\". <system text>" when the file cannot be
// opened or read (a folder, for instance).
QByteArray ReadFileBytes(const std::string& nativePath, qsizetype maxBytes);
