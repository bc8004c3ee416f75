#include "toolkit/qt/QtAccessibility.h"

#include "toolkit/qt/QtForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVariant>
#include <QWidget>

namespace toolkit::qt {
namespace {

constexpr const char* RoleProperty = "pricoryAccessibleRole";
constexpr const char* GroupLabelProperty = "pricoryGroupLabel";

QAccessible::Role QtRole(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::MainWindow:
        return QAccessible::Window; // a "frame" to AT-SPI
    case AccessibleRole::Dialog:
        return QAccessible::Dialog;
    case AccessibleRole::Panel:
        return QAccessible::Pane; // a "panel"
    case AccessibleRole::Layout:
        return QAccessible::Client; // a "filler"
    case AccessibleRole::RadioButton:
        return QAccessible::RadioButton;
    }
    return QAccessible::Client;
}

QWidget* GroupLabelOf(const QWidget* widget) {
    return qobject_cast<QWidget*>(widget->property(GroupLabelProperty).value<QObject*>());
}

// Qt's own radio button as a reader meets it (its text, checked state and
// toggle action), except for the label of its group: a reader names the
// group after the first label it is given, which Qt makes the group box
// around the button. A button with a group label of its own is labelled by
// that label alone.
class RadioButtonAccessible final : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // Qt's widget would take the group box's title for a name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return CaptionAsShown(Button()->text());
        // The question is said as the group's name, before the button's;
        // as its description too, a reader would say it twice.
        if (t == QAccessible::Description && GroupLabelOf(Button()))
            return {};
        return QAccessibleWidget::text(t);
    }

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        QWidget* label = GroupLabelOf(Button());
        if (!label || !(match & QAccessible::Label))
            return relations;
        relations.removeIf(
            [](const auto& relation) { return relation.second & QAccessible::Label; });
        if (QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(label))
            relations.prepend({labelInterface, QAccessible::Label});
        return relations;
    }

    [[nodiscard]] QStringList actionNames() const override {
        QStringList names;
        if (Button()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (!Button()->isEnabled())
            return;
        if (action == toggleAction() || action == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    [[nodiscard]] QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// The stack of pages as a plain container, its pages in their own order
// (Qt's container would list them in the order they were made its
// children).
class PageStackAccessible final : public QAccessibleWidget {
public:
    explicit PageStackAccessible(QStackedWidget* stack)
        : QAccessibleWidget(stack, QAccessible::Client) {}

    [[nodiscard]] int childCount() const override { return Stack()->count(); }

    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        QWidget* page = Stack()->widget(index);
        return page ? QAccessible::queryAccessibleInterface(page) : nullptr;
    }

    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        auto* page = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        return page ? Stack()->indexOf(page) : -1;
    }

private:
    [[nodiscard]] QStackedWidget* Stack() const { return static_cast<QStackedWidget*>(widget()); }
};

QAccessibleInterface* MarkedWidgetFactory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant mark = widget->property(RoleProperty);
    if (!mark.isValid())
        return nullptr;
    const auto role = static_cast<AccessibleRole>(mark.toInt());
    if (role == AccessibleRole::RadioButton) {
        auto* button = qobject_cast<QRadioButton*>(widget);
        return button ? new RadioButtonAccessible(button) : nullptr;
    }
    if (role == AccessibleRole::Layout) {
        if (auto* stack = qobject_cast<QStackedWidget*>(widget))
            return new PageStackAccessible(stack);
    }
    return new QAccessibleWidget(widget, QtRole(role));
}

// A box that is not shown tells a reader nothing of its text, caret or
// selection. A reader takes such news up only when it gets to it, and by
// then the program may have put the keyboard in the box (Next fills and
// selects the code box on a hidden page, then shows it): it would take them
// for the user's own moves and read the whole text out before the box is
// even announced. What the box holds is asked of it when it is reached.
bool TellsOfHiddenText(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        break;
    default:
        return false;
    }
    QObject* object = event->object();
    if (!object) {
        QAccessibleInterface* iface = event->accessibleInterface();
        object = iface ? iface->object() : nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && !widget->isVisible();
}

QAccessible::UpdateHandler platformHandler = nullptr;

void PassOnShownNews(QAccessibleEvent* event) {
    if (TellsOfHiddenText(event))
        return;
    // Qt gives the news to the platform's bridge only when no handler is
    // installed: for a moment, none is.
    QAccessible::installUpdateHandler(platformHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnShownNews);
}

} // namespace

void SetAccessibleRole(QWidget* widget, AccessibleRole role) {
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

void SetGroupLabel(QWidget* radioButton, QWidget* label) {
    radioButton->setProperty(GroupLabelProperty, QVariant::fromValue<QObject*>(label));
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(MarkedWidgetFactory);
        platformHandler = QAccessible::installUpdateHandler(PassOnShownNews);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit::qt
