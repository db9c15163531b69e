// SPDX-License-Identifier: GPL-3.0-or-later
// The program body: sets up the application, creates the eight windows in
// order and runs the message loop until the main window closes.
#include "commandline/display.h"
#include "commandline/threads.h"
#include "framework/application.h"
#include "pictures/pictures.h"
#include "windows/programwindows.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Without a display Qt would end the program with a message of its own.
    if (DisplayMissing()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("Velmora").c_str());
        return 1;
    }
    // Without a thread Qt would wait for ever to draw the first window.
    if (ThreadsRefused()) {
        std::fprintf(stderr, "%s\n", NoThreadMessage("Velmora").c_str());
        return 1;
    }
    TApplication application(argc, argv);
    application.SetIcon(pictures::Icon);
    // The menu entry the desktop knows the windows by (on Wayland, their app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    CreateProgramWindows();
    return application.Run();
}
