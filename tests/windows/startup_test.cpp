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

// The banner (a third of its width shows in a window) and the splash are
// decoded only as large as they are drawn: one banner serves the three
// windows that load it; a window grown wider than it decodes its banner again
// larger. The study guide's banner, built into the program, is decoded as
// large as it is drawn when it is first drawn.
TEST_F(Startup, TheBannerAndTheSplashAreDecodedAsLargeAsTheyAreDrawn) {
    PutStartupFiles();
    PutPicture("data/pict/velmora.jpg", 3564, 799);
    PutPicture("data/pict/logo.jpg", 1731, 1688);
    CreateWindows();
    const auto covers = [](const TImage* image) {
        return image->Area().CoveredBy(image->Picture.Image().size(), image->Picture.Size());
    };
    for (const TImage* banner : {Form1->Image1, Spr->Image1, Kontr->Image1}) {
        SCOPED_TRACE(banner->window()->windowTitle().toStdString());
        EXPECT_EQ(SizeOf(banner), QSize(3564, 799));
        EXPECT_EQ(banner->Picture.Image().cacheKey(), Form1->Image1->Picture.Image().cacheKey());
        EXPECT_LT(banner->Picture.Image().width(), 3564 / 2);
        EXPECT_TRUE(covers(banner));
    }
    Mat->Image1->grab();
    EXPECT_LT(Mat->Image1->Picture.Image().width(), SizeOf(Mat->Image1).width() / 2);
    EXPECT_TRUE(covers(Mat->Image1));
    EXPECT_EQ(SizeOf(Logo->Image1), QSize(1731, 1688));
    EXPECT_LT(Logo->Image1->Picture.Image().width(), 1731 / 2);
    EXPECT_TRUE(covers(Logo->Image1));

    Form1->resize(2400, Form1->height());
    Form1->Image1->grab();
    EXPECT_EQ(Form1->Image1->width(), 2400);
    EXPECT_TRUE(covers(Form1->Image1));
    EXPECT_LT(Spr->Image1->Picture.Image().width(), 3564 / 2) << "the other windows keep theirs";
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
