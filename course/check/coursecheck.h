// SPDX-License-Identifier: GPL-3.0-or-later
// The course checker: whether a data folder holds a course the program can
// show, judged with the program's own readers (exercise/datafiles.h for the
// text files, the framework's picture and cursor loaders for the rest).
//
// CheckDataFolder looks at the folder `data` under the working directory, as
// the program does, and returns what it found as values; Describe turns one
// finding into a line of text in English or Russian.
#pragma once

#include "commandline/systemlanguage.h"

#include <string>
#include <vector>

enum class Severity {
    Error,    // the program would fail or show something wrong
    Warning,  // legal, but most likely not what the teacher meant
};

enum class Problem {
    NoDataFolder,            // no folder "data" at all
    MissingFolder,           // a folder the program reads from is missing
    MissingFile,
    PictureDoesNotLoad,      // Args: the loader's message
    PictureOfOtherFormat,    // Args: the format found, the format the name asks for
    NotACursor,
    FileUnreadable,          // Args: the I/O message
    TrainerAnswerNotAChoice, // Args: the first line (UTF-8)
    TestAnswerNotAnInteger,  // Args: the I/O message
    TestAnswerNotAChoice,    // Args: the integer read
    StateFileMalformed,      // Args: the I/O message
    StateValueUnusual,       // Args: what the file holds, what the program writes
    VariantsKeyedAlike,      // Args: the right answer, the question number
    SamePicture,             // Args: the other file, as a finding names it
    HintNotWindows1251,      // Args: the byte in hexadecimal, its offset
    HintByteOrderMark,
    HintLooksLikeUtf8,
    HintTooLong,             // Args: how many bytes the program reads
};

Severity SeverityOf(Problem problem);

struct Finding {
    Problem Kind;
    std::string File;  // relative to the course folder, in this system's form ("data/tests/3/12.bmp")
    std::vector<std::string> Args;
};

// Every problem of the data folder under the working directory, in the order
// the program meets its files: those read at start-up (hint text, course
// banner, splash, cursor, reference sheet, study guide), then trainer topics 1
// to 9 and the control test, each followed by its state files. A picture that
// repeats an earlier one is named where it repeats it; a question whose four
// variants share their answer, after its fourth variant.
std::vector<Finding> CheckDataFolder();

// "<file>: error: <what>" or "<file>: warning: <what>" (in Russian
// "ошибка"/"предупреждение"), the file prefixed with folder. folder is taken
// byte for byte, as the system names it, whatever its encoding; the rest is UTF-8.
std::string Describe(const Finding& finding, Language language, const std::string& folder);

// The closing line: how many errors and warnings, or that there are none.
std::string Summary(const std::vector<Finding>& findings, Language language, const std::string& folder);
