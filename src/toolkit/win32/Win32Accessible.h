#pragma once

#include "toolkit/win32/Handles.h"

#include <cstdint>
#include <optional>
#include <string>

// What a screen reader is told of a window beyond what the system's own
// accessible object for it says: a dialog is otherwise a plain "client", a
// panel nameless, a radio button without the question it answers.
namespace toolkit::win32 {

struct AccessibleOverride {
    long role = 0; // a ROLE_SYSTEM_ value; 0 keeps the system's
    std::optional<std::wstring> name;
    std::optional<std::wstring> description;
};

// Answers WM_GETOBJECT for the window's client object with the system's own
// object, told what the override says. False where the message is not for
// the client object or the system's layer cannot be had: the window then
// answers as it would anyway.
[[nodiscard]] bool AnswerGetObject(WindowHandle window, std::uintptr_t wParam, std::intptr_t lParam,
                                   const AccessibleOverride& override, std::intptr_t& result);

// For a control's window: makes it answer WM_GETOBJECT so. The window must
// live no longer than the override.
void OverrideAccessible(WindowHandle window, const AccessibleOverride* override);

} // namespace toolkit::win32
