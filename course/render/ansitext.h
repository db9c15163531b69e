// Text for the data folder's ANSI files: the course is Russian, so its hint
// text is stored in Windows-1251.
#pragma once

#include <stdexcept>
#include <string>

// The Windows-1251 bytes of UTF-8 text. Throws std::runtime_error when the
// text holds a character that Windows-1251 lacks or is no valid UTF-8.
std::string Utf8ToWindows1251(const std::string& text);
