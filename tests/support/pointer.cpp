// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pointer.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

// Maps pos to window coordinates and sends the move to the native window, which must already
// exist.
void MovePointer(QWidget* control, QPoint pos) {
    QWidget* const window = control->window();
    QTest::mouseMove(window->windowHandle(), control->mapTo(window, pos));
}
