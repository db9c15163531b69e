// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows share: the order in which the program creates them.
#pragma once

// Creates the eight windows in the program's order, each from its design and
// then its creation handler: Form1 (the main window), Logo, Spr, Tr, Pros, OK,
// Kontr, Mat.
void CreateProgramWindows();
