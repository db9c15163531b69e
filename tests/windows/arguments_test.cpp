// SPDX-License-Identifier: GPL-3.0-or-later
// The program has no command-line options. This test program is started with
// options that Qt would otherwise take for its own (see CMakeLists.txt): they
// must neither mirror the windows nor restyle them.
#include "programtest.h"

#include <QApplication>

namespace {

using ProgramArguments = ProgramTest;

TEST_F(ProgramArguments, QtSeesNoArgumentButTheProgramName) {
    EXPECT_EQ(QCoreApplication::arguments().size(), 1) << QCoreApplication::arguments().join(' ').toStdString();
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(qApp->styleSheet().isEmpty()) << qApp->styleSheet().toStdString();

    PutStartupFiles();
    CreateWindows();
    ShowMainWindow();
    for (const TForm* form : Application->Forms()) {
        SCOPED_TRACE(form->metaObject()->className());
        EXPECT_EQ(form->layoutDirection(), Qt::LeftToRight);
    }
    EXPECT_EQ(Form1->SpeedButton1->geometry(), QRect(8, 296, 201, 73)) << "placed as designed, not mirrored";
}

} // namespace
