// The Win32 driver: the accessibility layer's names and roles, as a screen reader hears them.
#include "support/win32/Win32Driving.h"
#include "text/Text.h"

#include <oleacc.h>

namespace testsupport::win32driving {

namespace {

// The system's accessible object for the window's client area, as a screen
// reader asks for it; nothing (and a test failure) where there is none.
IAccessible* AccessibleOf(HWND w) {
    // Once for the thread; the layer's objects are COM objects.
    static const bool comReady = SUCCEEDED(CoInitialize(nullptr));
    if (!comReady)
        ADD_FAILURE() << "COM could not be started";
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible) {
        ADD_FAILURE() << "no accessible object for " << win32test::ClassOf(w);
        return nullptr;
    }
    return accessible;
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A text the layer tells of the window: its name or its description.
std::string AccessibleTextOf(HWND w, bool utf8,
                             HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    IAccessible* accessible = AccessibleOf(w);
    if (!accessible)
        return "";
    BSTR text = nullptr;
    const HRESULT got = (accessible->*get)(Self(), &text);
    accessible->Release();
    if (got != S_OK || !text)
        return "";
    std::string narrow = Narrowed(std::wstring_view{text, SysStringLen(text)}, utf8);
    SysFreeString(text);
    return narrow;
}

// The name a screen reader announces for the control, asked of the
// system's accessibility layer as a reader asks it; empty for none.
std::string AccessibleNameOf(HWND w, bool utf8) {
    return AccessibleTextOf(w, utf8, &IAccessible::get_accName);
}

} // namespace

// What the layer says the window is. A top-level window's client area is a
// plain client on this system: that is the program's own window.
AccessibleRole AccessibleRoleOf(HWND w) {
    IAccessible* accessible = AccessibleOf(w);
    if (!accessible)
        return AccessibleRole::Other;
    VARIANT role;
    VariantInit(&role);
    const HRESULT got = accessible->get_accRole(Self(), &role);
    accessible->Release();
    if (got != S_OK || role.vt != VT_I4)
        return AccessibleRole::Other;
    switch (role.lVal) {
    case ROLE_SYSTEM_CLIENT:
        return GetParent(w) ? AccessibleRole::Other : AccessibleRole::Window;
    case ROLE_SYSTEM_DIALOG:
        return AccessibleRole::Dialog;
    case ROLE_SYSTEM_PANE:
        return AccessibleRole::Panel;
    case ROLE_SYSTEM_GROUPING:
        return AccessibleRole::Grouping;
    default:
        return AccessibleRole::Other;
    }
}

// As a screen reader names a control on this system, through the system's
// rules: a button, a check box or a group box by its caption, a text box by
// the label made right before it. The label told is that one, where it is
// one of the window's controls.
void ScreenReading(toolkit::Form& form, HWND w, toolkit::ControlKind kind, ControlState& state) {
    using toolkit::ControlKind;
    // Read out without the blanks around it.
    state.accessibleName = std::string{text::Trim(AccessibleNameOf(w, Utf8Texts(form)))};
    state.accessibleDescription = std::string{
        text::Trim(AccessibleTextOf(w, Utf8Texts(form), &IAccessible::get_accDescription))};
    state.accessibleRole = AccessibleRoleOf(w);
    if (kind == ControlKind::Edit || kind == ControlKind::Memo) {
        HWND before = GetWindow(w, GW_HWNDPREV);
        toolkit::Control* label = before ? ControlOfWindow(form, before) : nullptr;
        if (label && label->Kind() == ControlKind::Label)
            state.accessibleLabel = label->Name();
    }
}

} // namespace testsupport::win32driving
