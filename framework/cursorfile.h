// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a Windows cursor file (.cur) the way LoadImageA does with
// IMAGE_CURSOR, LR_LOADFROMFILE and LR_DEFAULTSIZE: the picture of the entry
// nearest the default cursor size, with its hot spot, brought to that size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

#include <optional>
#include <string>

struct CursorPicture {
    QImage Image;    // Format_ARGB32, defaultSize x defaultSize
    QPoint HotSpot;  // inside Image
};

// Loads the cursor file at a composed data path (backslashes, letter case of
// the names aside). The directory entry nearest defaultSize x defaultSize is
// taken (the larger one when two are as near), with its hot spot from the
// directory; its picture is decoded (a DIB of 1, 4, 8, 24 or 32 bits with its
// AND mask, the mask's set bits transparent, or a 32-bit alpha channel when it
// has one; or a PNG), then scaled to defaultSize x defaultSize, the hot spot
// scaled alike. Gives nothing for a missing or unreadable file and for
// anything that is not a complete cursor file: an icon, truncated data,
// garbage. On Windows the system's LoadImageA reads the file instead.
std::optional<CursorPicture> LoadCursorFile(const std::string& composedPath, int defaultSize = 32);

// The same on a cursor file's bytes in memory.
std::optional<CursorPicture> DecodeCursor(const QByteArray& bytes, int defaultSize = 32);
