// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a scratch working folder of their own, data
// files written into it, and a check that ends the run when a reader breaks a
// promise of its header.
#pragma once

#include <string>
#include <string_view>

// Makes a fresh folder of this process the working directory, so the readers'
// relative data paths land in it: in memory where the system has that, else in
// the temporary folder. It is removed when the process ends normally; a crash
// leaves it for a look.
void EnterScratchFolder();

// Removes the data folder of the scratch folder, so every input starts from
// nothing.
void ClearDataFolder();

// The file the text readers' targets read.
inline const std::string InputFile = "data\\input.txt";

// Writes bytes to the file at a composed data path ("data\tests\n.Ovipr"),
// making the folders on the way.
void PutFile(const std::string& composedPath, std::string_view bytes);

// Aborts with the promise's text when it does not hold; libFuzzer keeps the
// input that did it.
void Require(bool holds, const char* promise);
