// SPDX-License-Identifier: GPL-3.0-or-later
// A short driver for the installed program: a Qt generic plugin that the
// program loads when started with
//   QT_PLUGIN_PATH=<folder holding generic/> QT_QPA_GENERIC_PLUGINS=velmoradriver:<topic button>
// It closes the splash, opens the trainer from the main window, presses the
// named topic button ("SpeedButton9" is topic 7) and, once the question window
// is up, closes the main window, which ends the program. It says where the
// program runs and each step on standard output. An error box, or a step
// that does not come within 30 s, ends the program with status 3.
#include <QApplication>
#include <QDir>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

QWidget* VisibleWindow(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == caption) return window;
    return nullptr;
}

void Say(const QString& text) {
    std::printf("velmora-driver: %s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

[[noreturn]] void GiveUp(const QString& why) {
    Say(why);
    _exit(3);
}

class Driver : public QObject {
public:
    explicit Driver(QString topicButton) : topicButton_(std::move(topicButton)) {
        connect(&tick_, &QTimer::timeout, this, &Driver::Step);
        tick_.start(100);
        QTimer::singleShot(30000, this, [this] { GiveUp(QStringLiteral("gave up waiting at step %1").arg(step_)); });
    }

private:
    void Click(QWidget* window, const char* control) {
        QWidget* widget = window->findChild<QWidget*>(QString::fromUtf8(control));
        if (!widget) GiveUp(QStringLiteral("%1 has no %2").arg(window->windowTitle(), QString::fromUtf8(control)));
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    void Step() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                GiveUp(QStringLiteral("error box: ") + box->text());

        if (step_ == 0) {
            Say(QStringLiteral("%1 runs in %2")
                    .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QDir::currentPath()));
            ++step_;
        }
        QWidget* logo = VisibleWindow(QStringLiteral("Logo"));
        QWidget* main = VisibleWindow(QStringLiteral("Тригонометрия"));
        if (step_ == 1 && (logo || main)) {
            if (logo) Click(logo, "Image1");  // else its timer has closed it
            ++step_;
        } else if (step_ == 2 && main && !logo && !QApplication::activeModalWidget()) {
            Click(main, "SpeedButton3");  // Тренажёр
            ++step_;
        } else if (QWidget* trainer = VisibleWindow(QStringLiteral("Тренажёр")); step_ == 3 && trainer) {
            Say(QStringLiteral("pressing %1").arg(topicButton_));
            Click(trainer, qUtf8Printable(topicButton_));
            ++step_;
        } else if (step_ == 4 && main && VisibleWindow(QStringLiteral("Pros"))) {
            Say(QStringLiteral("the question window is open"));
            ++step_;
            main->close();
        }
    }

    QString topicButton_;
    QTimer tick_;
    int step_ = 0;
};

}  // namespace

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "velmoradriver.json")

public:
    QObject* create(const QString& key, const QString& options) override {
        if (key.compare(QStringLiteral("velmoradriver"), Qt::CaseInsensitive) != 0) return nullptr;
        return new Driver(options);
    }
};

#include "velmoradriver.moc"
