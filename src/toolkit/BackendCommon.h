#pragma once

#include "toolkit/Toolkit.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Throws std::invalid_argument where a description makes no window: a control
// without a name or with another's, a container not described before its
// controls or of a kind that holds none, a tab sheet anywhere but on a page
// control or anything else on one, a labelledBy or describedBy that is no
// control with a text of the window. Checked before anything is made.
void CheckDescription(const FormDescription& description);

// Each container's controls by the container's name ("" for the window),
// in the order of ComesFirstInTabOrder, equal ones as described.
using ControlsByContainer =
    std::map<std::string, std::vector<const ControlDescription*>, std::less<>>;
[[nodiscard]] ControlsByContainer
ChildrenInTabOrder(const std::vector<ControlDescription>& controls);

// A form's controls by their names.
using ControlsByName = std::map<std::string, Control*, std::less<>>;
// The control of that name; std::out_of_range, naming the form, if there is none.
[[nodiscard]] Control& FindControl(const ControlsByName& controls, const std::string& formName,
                                   std::string_view name);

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
