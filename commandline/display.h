// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window can be shown. Qt cannot tell a program that it has no
// display: a graphical application object that finds none aborts the program
// with a message of its own. So a program asks first, from the same variables
// Qt's platforms go by.
#pragma once

#include <string>

// True when every platform Qt would try needs a display that no variable
// names: xcb without DISPLAY, wayland without WAYLAND_DISPLAY. The platforms
// are those QT_QPA_PLATFORM lists (";" between them), or when it is unset or
// empty, Qt's own choice on Linux: wayland first in a Wayland session
// (XDG_SESSION_TYPE), then xcb. A platform that needs no display server
// (offscreen, minimal, the Windows one) or one this cannot judge counts as
// shown. A display named but out of reach is not found out here.
bool DisplayMissing();

// "<program>: no display found ..." in the system's language, one line.
std::string NoDisplayMessage(const std::string& program);
