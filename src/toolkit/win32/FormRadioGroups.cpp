// The radio buttons of a form grouped as the system's keyboard and exclusion need.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Form.h"

namespace toolkit::win32 {

// The system's radio buttons exclude the others of their group, and the
// arrow keys move within one: a group starts with a container's first
// control and wherever radio buttons start or end. Ours exclude every other
// of their container: of those described checked, the last one made stays.
void FormImpl::MarkGroups(const std::vector<WindowHandle>& children) {
    bool first = true;
    bool previousRadio = false;
    HWND checked = nullptr;
    for (HWND w : children) {
        const Control* control = ControlOf(w);
        const bool radio = control && control->Kind() == ControlKind::RadioButton;
        SetStyleBits(w, WS_GROUP, first || radio != previousRadio);
        first = false;
        previousRadio = radio;
        if (radio && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            if (checked)
                SendMessageA(checked, BM_SETCHECK, BST_UNCHECKED, 0);
            checked = w;
        }
    }
    UpdateRadioStops(*this, children);
}

} // namespace toolkit::win32
