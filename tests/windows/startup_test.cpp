// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtest.h"
#include "support/refusethreads.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Startup = ProgramTest;

TEST_F(Startup, CreatesTheEightWindowsInOrderAndShowsTheMainOneMaximisedAfterTheSplash) {
    PutStartupFiles();
    CreateWindows();
    const std::vector<TForm*> order{Form1, Logo, Spr, Tr, Pros, OK, Kontr, Mat};
    EXPECT_EQ(Application->Forms(), order);
    EXPECT_EQ(Application->MainForm, Form1);
    for (const TForm* form : order) EXPECT_FALSE(form->isVisible()) << form->Caption().toStdString();
    EXPECT_TRUE(dialogs->Shown.empty());

    bool mainVisibleDuringSplash = true;
    Soon([&] {
        mainVisibleDuringSplash = Form1->isVisible();
        EXPECT_TRUE(Logo->isVisible());
        Click(Logo->Image1);
    });
    Form1->Show();
    EXPECT_FALSE(mainVisibleDuringSplash) << "the splash comes before the main window";
    EXPECT_FALSE(Logo->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->isMaximized());
}

TEST_F(Startup, ClosingTheMainWindowEndsTheProgramAndWritesNothing) {
    PutStartupFiles();
    CreateWindows();
    const auto listing = [] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("data"))
            files.insert(entry.path().string() + " " + std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
        return files;
    };
    const auto before = listing();

    Soon([] { Click(Logo->Image1); });
    WhenUsable(Form1, [] {
        Tr->Show();
        Mat->Show();
        Click(Form1->SpeedButton5);
    });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(Application->Run(), 0);

    EXPECT_EQ(listing(), before);
}


// Where the system refuses the program every thread, each window's creation
// decodes its picture itself: none waits for a decoding that never begins.
TEST_F(Startup, TheWindowsAreCreatedWhenNoThreadCanBeStarted) {
#ifdef _WIN32
    GTEST_SKIP() << "process limits are Linux's";
#else
    PutStartupFiles();
    GTEST_FLAG_SET(death_test_style, "fast");  // the child creates the windows in this test's data folder
    EXPECT_EXIT(
        {
            ::alarm(60);  // a start-up that waits for ever ends here
            RefuseThreads();
            CreateWindows();
            std::_Exit(dialogs->Shown.empty() && SizeOf(Form1->Image1) == QSize(356, 80) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
