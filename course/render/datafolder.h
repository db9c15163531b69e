// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the demo course as the data folder the program reads, with the
// program's own paths and file operations.
#pragma once

#include "course/coursesource.h"

// Writes every file of the data folder "data" under the working directory:
// the question pictures and answer files of the nine topics, the task pictures
// and answer files of the control test, the hint text in Windows-1251, the
// splash picture, the course banner, the reference sheet, the study guide and
// the hand cursor. Folders are created as needed; existing files are replaced.
// Throws std::runtime_error before writing anything when a hint line holds a
// character that Windows-1251 lacks; IoError or std::runtime_error when a file
// cannot be written.
void WriteDataFolder(const Course& course);
