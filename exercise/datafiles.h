// SPDX-License-Identifier: GPL-3.0-or-later
// The course data logic: everything the program reads from and writes to the
// data folder, and the trainer series and control test run built on it.
// Nothing here knows about windows; handlers call these operations and the
// window framework reports any exception they throw.
//
// Paths are written as the program composes them, relative to the working
// directory, with backslashes ("data\tests\\5\124.bmp"). Text files are taken
// byte for byte (ANSI, Windows-1251 for this course); no conversion happens here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// The failure of a data-folder file operation. Code is the system's error code
// (2 missing file, 3 missing folder, 4 no handle left, 5 access denied, or the
// platform's own), or 106 for a token that is not an integer. Message is the
// text the error box shows for that code, without a final full stop.
struct IoError : std::exception {
    int Code;
    std::string Message;

    explicit IoError(int code);
    // A system error that none of the table's causes stands for: the general
    // message even where code happens to be a number of the table.
    static IoError General(int code);
    const char* what() const noexcept override { return Message.c_str(); }
};

// The message for an I/O error code: "File not found", "Invalid filename", ...
std::string IoErrorMessage(int code);

// Creates the file, or empties an existing one, and writes exactly the bytes of
// text with no line end. Throws IoError (code 3 when a folder on the way is
// missing); the file is closed on every path.
void WriteTextFile(const std::string& path, const std::string& text);

// How much of a text file the readers below read: the state and answer files
// hold a few bytes, the hint text a few hundred, and the main window's label
// shows far less than this of it. What lies beyond counts as the end of the
// file, so a huge file (4 GB of zeros, say) takes neither memory nor time.
constexpr std::size_t MaxTextFileBytes = 16 * 1024;

// Reads count integers one after another: blanks and control characters are
// skipped, the end of the file (or a byte 26) gives 0, a token holds at most 32
// characters, decimal or hexadecimal ($1F, x1F, 0x1F) with an optional sign,
// within signed 32 bits. Anything else throws IoError 106.
std::vector<int32_t> ReadIntegers(const std::string& path, int count);

// The first line of the file: up to an LF or CR LF, a lone CR dropped, a byte 26
// or the end of the file ending it. An empty file gives the empty text.
std::string ReadFirstLine(const std::string& path);

// Every line of the file by the same rule; a final line end adds no empty line,
// an empty file gives no lines.
std::vector<std::string> ReadLines(const std::string& path);

// The same lines handed to onLine one by one as they are read, so that what a
// failure interrupts keeps the lines read before it.
void ForEachLine(const std::string& path, const std::function<void(const std::string&)>& onLine);

// Maps a composed path to one this system opens: every backslash (a doubled one
// too) is one separator, and each name that does not exist as written is
// matched without regard to letter case in its folder. Names that match
// nothing are kept as written, so opening them fails as usual.
std::string NativePath(const std::string& path);

// The path of a trainer item: "data\tests\" + folder part + question + variant
// + extension, joined with nothing between.
std::string TrainerItemPath(const std::string& topicFolder, const std::string& questionNo,
                            const std::string& variantNo, const std::string& extension);

// The path of a control test item: "data\kontr\<variant>\<task><extension>".
std::string TestItemPath(int32_t variant, int32_t task, const std::string& extension);
