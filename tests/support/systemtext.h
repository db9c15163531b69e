// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tests' expectations depend on the system: what it says about a
// file that cannot be opened, how paths are named, how programs end lines.
#pragma once

#include <QByteArray>

#include <string>

// What the system says about a file that cannot be opened, as the picture
// messages quote it ("Cannot open file \"...\". <system text>"): Linux's
// strerror text, or Windows's own text, in the language of the system.
enum class OpenFailure {
    MissingFile,    // the folder is there, the file is not
    MissingFolder,  // a folder on the way is missing
    Folder,         // the path names a folder
};

std::string SystemText(OpenFailure failure);

// The reference picture's path as messages and findings name it, with forward
// slashes: as the program composes it ("Data\spr\1.bmp") on Windows, whose
// file system takes any letter case; by the data folder's own name on Linux,
// where the path is matched to the folder that is there.
std::string ReferencePictureAsNamed();

// A program's output with the system's line ends as "\n" (on Windows a
// program writes its text output with "\r\n").
std::string OutputText(QByteArray output);
