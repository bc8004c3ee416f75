#pragma once

#include "support/Driver.h"
#include "toolkit/Toolkit.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// The widget of a control by its name in the window of that name. Windows
// may reuse a control's name (both have a "ButtonHelp").
template <typename T = QWidget> T* WidgetIn(const char* window, const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != window)
            continue;
        if (top->objectName() == name)
            return qobject_cast<T*>(top);
        return top->findChild<T*>(QString::fromUtf8(name));
    }
    return nullptr;
}

// The widget of a name that only one window has, or a window by its name.
template <typename T = QWidget> T* Widget(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            if (auto* w = qobject_cast<T*>(top))
                return w;
        if (auto* w = top->findChild<T*>(QString::fromUtf8(name)))
            return w;
    }
    return nullptr;
}

// What a widget shows as its caption or text.
[[nodiscard]] std::string TextOf(QWidget* widget);

// Runs action once the next modal window is open (message box, dialog,
// chooser), from inside its own loop, as a user answering it would.
void WhenModal(std::function<void(QWidget*)> action);
// The same, for the first modal window for which action returns true.
void WhenModalWindow(std::function<bool(QWidget*)> action);

// The message box that is open now, if any.
[[nodiscard]] QMessageBox* OpenMessageBox();

// Waits until pred holds, up to timeoutMs, keeping the event loop going.
[[nodiscard]] bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000);

} // namespace testsupport
