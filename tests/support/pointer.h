// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the pointer over the windows under test.
#pragma once

#include <QPoint>

class QWidget;

// Moves the pointer onto control at pos (in control's coordinates) the way the
// window system reports a move: Qt finds the control under the pointer and
// sends the leave, enter and move events at once. (QTest::mouseMove on a
// widget moves the system's cursor instead, whose report comes later on a
// real display, or not at all under wine.)
void MovePointer(QWidget* control, QPoint pos);
