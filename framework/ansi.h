// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the program's UTF-8 text and the single-byte ANSI text
// of the data files: the system's ANSI code page on Windows, Windows-1251 (the
// Russian course's code page) elsewhere.
#pragma once

#include <string>
#include <string_view>

// ANSI bytes as UTF-8. A byte the code page leaves undefined becomes '?'.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 text as ANSI bytes. A character without an ANSI form, and a byte that
// is not valid UTF-8, becomes '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// The same two conversions for Windows-1251 whatever the system's code page:
// the course tools write and check the Russian course's files in it.
std::string Windows1251ToUtf8(std::string_view text);
std::string Utf8ToWindows1251(std::string_view utf8);
