// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/systemtext.h"

#ifdef _WIN32
#include <windows.h>

#include <QString>
#else
#include <cerrno>
#include <cstring>
#endif

std::string SystemText(OpenFailure failure) {
#ifdef _WIN32
    // Windows tells a missing folder apart and refuses to open a folder.
    const DWORD code = failure == OpenFailure::MissingFile     ? ERROR_FILE_NOT_FOUND
                       : failure == OpenFailure::MissingFolder ? ERROR_PATH_NOT_FOUND
                                                               : ERROR_ACCESS_DENIED;
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, DWORD(std::size(text)), nullptr);
    // Without the full stop and line end that end the system's sentence.
    QString sentence = QString::fromWCharArray(text, length).trimmed();
    if (sentence.endsWith(u'.')) sentence.chop(1);
    return sentence.toStdString();
#else
    return std::strerror(failure == OpenFailure::Folder ? EISDIR : ENOENT);
#endif
}

std::string ReferencePictureAsNamed() {
#ifdef _WIN32
    return "Data/spr/1.bmp";
#else
    return "data/spr/1.bmp";
#endif
}

std::string OutputText(QByteArray output) { return output.replace("\r\n", "\n").toStdString(); }
