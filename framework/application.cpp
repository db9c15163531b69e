// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/application.h"

#include "framework/forms.h"
#include "framework/graphics.h"
#include "framework/picturefile.h"
#include "pictures/pixelsfile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>

TApplication* Application = nullptr;

namespace {

QString DialogLines(const std::string& text) {
    QString lines = QString::fromStdString(text);
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

class SystemDialogs : public TDialogs {
public:
    void ErrorBox(const std::string& text) override { Show(QMessageBox::Critical, text); }
    void MessageDialog(const std::string& text) override { Show(QMessageBox::NoIcon, text); }

private:
    static void Show(QMessageBox::Icon icon, const std::string& text) {
        QMessageBox box(icon, QString::fromStdString(Application->Title), DialogLines(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    }
};

// The look of the windows on systems other than Windows: a light style with
// Windows' scroll bar width, which the window designs count on.
class DesignedLook : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return 17;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::unique_ptr<TDialogs> MakeSystemDialogs() { return std::make_unique<SystemDialogs>(); }

std::string ProgramTitle(const std::string& executablePath) {
    const QString name = QFileInfo(QString::fromStdString(executablePath)).completeBaseName();
    if (name.isEmpty()) return {};
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

TApplication::TApplication(int argc, char** argv) {
    if (!QApplication::instance()) {
        qtArgc_ = argc > 0 ? 1 : 0;
        qtArgv_[0] = argc > 0 ? argv[0] : nullptr;
        qt_ = std::make_unique<QApplication>(qtArgc_, qtArgv_.data());
    }
    Application = this;
    Title = ProgramTitle(QCoreApplication::applicationFilePath().toStdString());
    QApplication::setQuitOnLastWindowClosed(false);
#ifndef _WIN32
    auto* look = new DesignedLook(QStyleFactory::create("Fusion"));
    QApplication::setStyle(look);
    QApplication::setPalette(look->standardPalette());
#endif
    InstallFontSubstitutions();
    dialogs_ = MakeSystemDialogs();
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) Application = nullptr;
}

// The icon is the one picture read before the first window is drawn: kept as
// its bare pixels, since Qt, asked to read a PNG, would first load every
// picture format plug-in it has.
void TApplication::SetIcon(const char* resourcePath) {
    QFile file(QString::fromUtf8(resourcePath));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures::ReadPixelsFile(bytes, MaxPicturePixels))));
}

void TApplication::Adopt(TForm* form) {
    forms_.push_back(form);
    if (!MainForm) MainForm = form;
    if (form->OnCreate) Guard(form->OnCreate);
}

int TApplication::Run() {
    if (MainForm) MainForm->Show();
    return QApplication::exec();
}

// exit, not quit: quit first asks every window to close, and our windows answer a
// close request by hiding, which would cancel the end.
void TApplication::Terminate() { QCoreApplication::exit(0); }

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    }
}

void TApplication::ShowException(const std::string& message) { dialogs_->ErrorBox(ErrorBoxText(message)); }

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        delete forms_.back();
        forms_.pop_back();
    }
    MainForm = nullptr;
}

namespace {

// A task posted at the repaints' own low priority, so that it comes after them.
class DeferredTask : public QObject {
public:
    DeferredTask(QObject* owner, std::function<void()> task) : QObject(owner), task_(std::move(task)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        const auto task = std::move(task_);
        deleteLater();
        task();
        return true;
    }

private:
    std::function<void()> task_;
};

} // namespace

void AfterDrawing(QObject* owner, std::function<void()> task) {
    QCoreApplication::postEvent(new DeferredTask(owner, std::move(task)), new QEvent(QEvent::User), Qt::LowEventPriority);
}

void ShowMessage(const std::string& text) { Application->Dialogs().MessageDialog(text); }
