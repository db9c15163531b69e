// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/accessibility.h"

#include "framework/controls.h"

#include <QAccessibleWidget>

namespace {

// A caption as read aloud: blanks around it dropped, an "&" that marks an
// accelerator dropped ("&&" is one "&"), a carriage return a line break.
QString SpokenCaption(const QString& caption) {
    QString spoken;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == QLatin1Char('&') && at + 1 < caption.size()) ++at;
        spoken += caption[at] == QLatin1Char('\r') ? QLatin1Char('\n') : caption[at];
    }
    return spoken.trimmed();
}

// One interface for every kind of control, and for the windows, which Qt
// would otherwise offer as fillers too. The kind is asked each time rather
// than at creation: the interface may be made while the control's own
// constructor has not yet run.
class ControlInterface : public QAccessibleWidget {
public:
    explicit ControlInterface(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override {
        const QWidget* control = widget();
        if (dynamic_cast<const TForm*>(control)) return QAccessible::Window;
        if (dynamic_cast<const TSpeedButton*>(control)) return QAccessible::Button;
        if (dynamic_cast<const TLabel*>(control)) return QAccessible::StaticText;
        if (dynamic_cast<const TImage*>(control)) return QAccessible::Graphic;
        if (dynamic_cast<const TPanel*>(control)) return QAccessible::Separator;
        if (dynamic_cast<const TComboBox*>(control)) return QAccessible::Grouping;
        return QAccessible::Client;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        if (const auto* button = dynamic_cast<const TSpeedButton*>(widget())) return SpokenCaption(button->Caption());
        if (const auto* label = dynamic_cast<const TLabel*>(widget())) return SpokenCaption(label->Caption());
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Button()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && Button() && Button()->isEnabled()) Button()->Press();
        else QAccessibleWidget::doAction(action);
    }

private:
    TSpeedButton* Button() const { return dynamic_cast<TSpeedButton*>(widget()); }
};

QAccessibleInterface* ControlInterfaceFactory(const QString&, QObject* object) {
    if (auto* control = dynamic_cast<TControl*>(object)) return new ControlInterface(control);
    if (auto* form = dynamic_cast<TForm*>(object)) return new ControlInterface(form);
    return nullptr;
}

} // namespace

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterfaceFactory);
        return true;
    }();
    (void)installed;
}
