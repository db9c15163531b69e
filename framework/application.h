// SPDX-License-Identifier: GPL-3.0-or-later
// The window framework: the vocabulary the windows are written in (forms,
// speed buttons, images, labels, panels, combo boxes, a timer, the screen's
// cursor table and the application object), on top of Qt Widgets.
//
// Every handler the framework calls (creation, show, click, key press, mouse
// move, timer tick) runs under one guard: an exception stops the handler, the
// error box shows its message and the program goes on with its next event.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class TForm;

// Where the error box and the message dialog reach the pupil. The program uses
// the system's boxes; tests put a recorder in their place.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Stop icon, one "OK", the program title as caption.
    virtual void ErrorBox(const std::string& text) = 0;
    // No icon, one "OK" answering Enter and Esc, centred on the screen; a
    // carriage return in text starts a new line.
    virtual void MessageDialog(const std::string& text) = 0;
};

std::unique_ptr<TDialogs> MakeSystemDialogs();

// The program title for an executable path: its base name without the
// extension, the first character as stored and the rest in lower case.
std::string ProgramTitle(const std::string& executablePath);

// The text the error box shows for a failure: its message with a full stop
// added when the last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

class TApplication : public QObject {
public:
    // Sets up Qt, the program title, the look, the font substitutions and the
    // application icon. One instance, reachable as Application. The program
    // has no command-line options: Qt gets the program's name alone, so none
    // of its own options (-reverse, -stylesheet, -platform ...) takes effect.
    TApplication(int argc, char** argv);
    ~TApplication() override;

    std::string Title;
    TForm* MainForm = nullptr;

    // The icon of every window and of the taskbar button.
    void SetIcon(const char* resourcePath);

    // Builds a window from its design, hidden, assigns reference, then runs its
    // creation handler under the guard. The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T();
        Adopt(reference);
    }

    // Shows the main form and runs the message loop until the program ends.
    int Run();
    // Ends the message loop (and any loop nested in it) after the current event.
    void Terminate();

    // Runs handler under the guard: a std::exception becomes an error box.
    void Guard(const std::function<void()>& handler);
    void ShowException(const std::string& message);

    TDialogs& Dialogs() { return *dialogs_; }
    void SetDialogs(std::unique_ptr<TDialogs> dialogs) { dialogs_ = std::move(dialogs); }

    const std::vector<TForm*>& Forms() const { return forms_; }
    // Destroys every window, last created first (tests build the program anew).
    void DestroyForms();

private:
    void Adopt(TForm* form);

    // What Qt is given as its command line; it must outlive Qt.
    int qtArgc_ = 0;
    std::array<char*, 2> qtArgv_{};
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<TDialogs> dialogs_;
    std::vector<TForm*> forms_;
};

extern TApplication* Application;

// Runs task once the windows have drawn what has changed so far (it comes
// after the pending repaints in the event queue), unless owner is gone by then.
// task runs outside the guard, so it must not throw: it is for work done
// ahead, such as decoding pictures the pupil may ask for next.
void AfterDrawing(QObject* owner, std::function<void()> task);

// The message dialog with text (UTF-8); waits until the pupil closes it.
void ShowMessage(const std::string& text);
