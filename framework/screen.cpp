// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/screen.h"

namespace {
TScreen TheScreen;
}

TScreen* Screen = &TheScreen;

QCursor TScreen::CursorOf(int slot) const {
    // find adds no entry for an empty slot, so HasCursor still reports it empty.
    const auto found = Cursors.find(slot);
    return found == Cursors.end() ? QCursor(Qt::ArrowCursor) : found->second;
}
