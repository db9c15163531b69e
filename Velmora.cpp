// The program body: sets up the application, creates the eight windows in
// order and runs the message loop until the main window closes.
#include "framework/application.h"
#include "pictures/pictures.h"
#include "windows/programwindows.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetIcon(pictures::Icon);
    CreateProgramWindows();
    return application.Run();
}
