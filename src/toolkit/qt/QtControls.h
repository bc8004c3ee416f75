#pragma once

#include "toolkit/BackendCommon.h"
#include "toolkit/Toolkit.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::qt {

class FormImpl;

// Every control of this backend is drawn by one widget, owned by the widget
// of its container.
class WidgetHolder {
public:
    virtual ~WidgetHolder() = default;
    [[nodiscard]] virtual QWidget* Widget() const = 0;
    // Its place in its container, once the form has been fitted around its
    // texts.
    virtual void Place(const Bounds& b) { Widget()->setGeometry(b.left, b.top, b.width, b.height); }
};

template <typename Interface> class QtControl : public Interface, public WidgetHolder {
public:
    QtControl(const ControlDescription& description, QWidget* widget)
        : name_(description.name), kind_(description.kind), helpContext_(description.helpContext),
          widget_(widget) {
        widget_->setObjectName(QString::fromStdString(name_));
        const Bounds& b = description.bounds;
        widget_->setGeometry(b.left, b.top, b.width, b.height);
        SetEnabled(description.enabled);
    }

    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] ControlKind Kind() const override { return kind_; }
    // The control's own flag, as its container's state does not change it.
    [[nodiscard]] bool Enabled() const override {
        return !widget_->testAttribute(Qt::WA_ForceDisabled);
    }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
    [[nodiscard]] bool Focused() const override { return widget_->hasFocus(); }
    [[nodiscard]] int HelpContext() const override { return helpContext_; }
    void SetHelpContext(int context) override { helpContext_ = context; }
    [[nodiscard]] QWidget* Widget() const override { return widget_; }

private:
    std::string name_;
    ControlKind kind_;
    int helpContext_;
    QWidget* widget_;
};

// Pages stacked in one area; the program switches them itself.
class PageControlImpl final : public QtControl<PageControl> {
public:
    PageControlImpl(const ControlDescription& description, QWidget* parent);
    [[nodiscard]] TabSheet& ActivePage() const override;
    void SetActivePage(TabSheet& page) override;
    // Takes a page built on this control's widget, as its last page.
    void AddPage(TabSheet& page);

private:
    std::vector<TabSheet*> pages_;
};

// Builds the control and its widget on parent. A tab sheet's parent is the
// widget of its page control, which must take it with AddPage.
[[nodiscard]] std::unique_ptr<Control>
BuildControl(FormImpl& form, const ControlDescription& description, QWidget* parent);

} // namespace toolkit::qt
