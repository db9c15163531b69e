// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: the demo course as working directory, waiting
// for a window or control to be drawn, and a report of each program figure
// beside its floor.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

// Unless told otherwise, the benchmarks run offscreen on a screen of a school
// monitor's size (1280 x 1024, as the tests do); with a Qt that has no
// offscreen platform, on its own. Call before Qt starts.
void UseOffscreenScreen();

// Makes the rendered demo course the working directory.
void EnterDemoCourse();

// Processes events until widget has been painted once more.
class PaintWatch {
public:
    explicit PaintWatch(QWidget* widget);
    ~PaintWatch();
    void Wait();

private:
    class Filter;
    QPointer<QWidget> widget_;
    Filter* filter_;
};
