#include "toolkit/qt/QtAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace toolkit::qt {
namespace {

constexpr const char* RoleProperty = "pricoryAccessibleRole";

QAccessible::Role QtRole(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::MainWindow:
        return QAccessible::Window; // a "frame" to AT-SPI
    case AccessibleRole::Dialog:
        return QAccessible::Dialog;
    case AccessibleRole::Panel:
        return QAccessible::Pane; // a "panel"
    }
    return QAccessible::Client;
}

QAccessibleInterface* MarkedWidgetFactory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant mark = widget->property(RoleProperty);
    if (!mark.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QtRole(static_cast<AccessibleRole>(mark.toInt())));
}

} // namespace

void SetAccessibleRole(QWidget* widget, AccessibleRole role) {
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

void InstallAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(MarkedWidgetFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit::qt
