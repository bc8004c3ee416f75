#pragma once

#include "toolkit/Toolkit.h"

#include <functional>
#include <stdexcept>

// What every backend does alike, whatever draws its windows.
namespace toolkit {

// Whether a control of this kind takes the focus, by the keyboard or the
// mouse; the others are only there to be seen or to hold controls.
[[nodiscard]] inline bool TakesFocus(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
        return true;
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::Label:
        break;
    }
    return false;
}

// Whether a control of this kind has a text that can name another control.
[[nodiscard]] inline bool HasNamingText(ControlKind kind) {
    switch (kind) {
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::Panel:
        return false;
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
        break;
    }
    return true;
}

// Whether controls may be placed in one of this kind.
[[nodiscard]] inline bool HoldsControls(ControlKind kind) {
    switch (kind) {
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::GroupBox:
    case ControlKind::Panel:
        return true;
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
        break;
    }
    return false;
}

// The order of a container's controls for the Tab key: by their tab order,
// those without a place (tab sheets, labels) after the others.
[[nodiscard]] inline bool ComesFirstInTabOrder(const ControlDescription& a,
                                               const ControlDescription& b) {
    const bool aNone = a.tabOrder < 0;
    const bool bNone = b.tabOrder < 0;
    if (aNone != bNone)
        return bNone;
    return a.tabOrder < b.tabOrder;
}

// Runs a handler the toolkit calls; an exception escaping it is shown in the
// application's error box, and goes no further: the loop goes on.
inline void RunGuarded(Application& application, const std::function<void()>& handler) noexcept {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            application.ShowException(error);
        } catch (...) {
            application.ShowException(std::runtime_error("An unexpected error occurred."));
        }
    } catch (...) {
        // Showing the error failed as well (out of memory): nothing more can
        // be told, and the loop must go on.
    }
}

} // namespace toolkit
