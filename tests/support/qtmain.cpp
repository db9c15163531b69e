// GoogleTest main for tests that need the window system: one application
// object for the whole run, on the offscreen platform unless told otherwise,
// with the screen of a school monitor (1280 x 1024) that the window tests count on.
#include "framework/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELMORA_TEST_SCREEN, 1);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
