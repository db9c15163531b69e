// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the program's start-up as a process: a bare Qt program with
// eight windows that reads the files the program's start-up reads in the demo
// course once each (the pictures and the cursor decoded with QImageReader, the
// hint text read whole), then shows one window of the splash's size and runs
// until its first frame. Run in the demo course's folder.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::array<std::unique_ptr<QWidget>, 8> windows;
    for (auto& window : windows) window = std::make_unique<QWidget>();

    QFile hint(QStringLiteral("data/text/text.txt"));
    const QByteArray text = hint.open(QIODevice::ReadOnly) ? hint.readAll() : QByteArray();
    std::vector<QImage> held;
    for (const char* path : {"data/pict/velmora.jpg", "data/cur/cp_07han.cur", "data/pict/logo.jpg",
                             "data/spr/1.bmp", "data/Study/txt.bmp"}) {
        held.push_back(QImageReader(QString::fromLatin1(path)).read());
        if (held.back().isNull()) std::fprintf(stderr, "cannot read %s\n", path);
    }

    QWidget& splash = *windows[1];
    splash.setWindowFlag(Qt::FramelessWindowHint);
    splash.setGeometry(329, 208, 621, 607);
    splash.show();
    return application.exec();
}
