// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog seam for tests: every error box and message is recorded in order
// and closed at once, so nothing waits on a person.
#pragma once

#include "framework/application.h"

#include <functional>
#include <string>
#include <vector>

struct RecordedDialog {
    enum Kind { Error, Message } kind;
    std::string text;

    bool operator==(const RecordedDialog&) const = default;
};

class RecordingDialogs : public TDialogs {
public:
    std::vector<RecordedDialog> Shown;
    // Runs while a dialog is "up", as the pupil's part (may be empty).
    std::function<void(const RecordedDialog&)> WhileShown;

    void ErrorBox(const std::string& text) override { Record({RecordedDialog::Error, text}); }
    void MessageDialog(const std::string& text) override { Record({RecordedDialog::Message, text}); }

private:
    void Record(const RecordedDialog& dialog) {
        Shown.push_back(dialog);
        if (WhileShown) WhileShown(dialog);
    }
};

// Installs a recorder into the application and gives it.
inline RecordingDialogs& RecordDialogs() {
    auto recorder = std::make_unique<RecordingDialogs>();
    RecordingDialogs& handle = *recorder;
    Application->SetDialogs(std::move(recorder));
    return handle;
}

inline std::ostream& operator<<(std::ostream& out, const RecordedDialog& dialog) {
    return out << (dialog.kind == RecordedDialog::Error ? "error box: " : "message: ") << dialog.text;
}
