// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's cursor table: windows and controls refer to a slot number,
// never to a cursor, so an empty slot shows the ordinary arrow everywhere.
#pragma once

#include <QCursor>

#include <map>

class TScreen {
public:
    std::map<int, QCursor> Cursors;

    // The cursor of a slot; the ordinary arrow for an empty one.
    QCursor CursorOf(int slot) const;
    bool HasCursor(int slot) const { return Cursors.count(slot) != 0; }
};

extern TScreen* Screen;

constexpr int crHandSlot = 1;
