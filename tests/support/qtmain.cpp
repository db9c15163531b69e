// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest main for tests that need the window system: one application
// object for the whole run, on the offscreen platform unless told otherwise,
// with the screen of a school monitor (1280 x 1024) that the window tests count on.
// A Qt without the offscreen platform (the static Windows build, which has no
// FreeType) runs them on its own platform, on a screen of that size.
#include "framework/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef VELMORA_TEST_SCREEN
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELMORA_TEST_SCREEN);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
