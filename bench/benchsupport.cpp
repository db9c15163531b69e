// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <filesystem>
#include <stdexcept>

// Points Qt at its offscreen platform, enters the demo folder and waits for widgets to draw. A
// PaintWatch puts an event filter on its widget when it is made, the filter raises a flag at a
// paint event, and Wait runs the event loop until it finds the flag raised.
void UseOffscreenScreen() {
#ifdef VELMORA_SCREEN_CONFIG
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELMORA_SCREEN_CONFIG);
#endif
}

void EnterDemoCourse() {
    std::filesystem::current_path(VELMORA_DEMO_DIR);
    if (!std::filesystem::exists("data")) throw std::runtime_error("the demo course is not rendered");
}

class PaintWatch::Filter : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        // False passes the event on, so the widget still draws itself.
        return false;
    }
};

PaintWatch::PaintWatch(QWidget* widget) : widget_(widget), filter_(new Filter) { widget->installEventFilter(filter_); }

PaintWatch::~PaintWatch() {
    if (widget_) widget_->removeEventFilter(filter_);
    delete filter_;
}

// The paint event is delivered inside processEvents, so once the flag is set
// the drawing is done.
void PaintWatch::Wait() {
    QElapsedTimer clock;
    clock.start();
    // A paint since construction counts too: Wait then returns at once.
    while (!filter_->painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 10000) throw std::runtime_error("the window was not drawn");
    }
    filter_->painted = false;
}
