#pragma once

#include "toolkit/BackendCommon.h"
#include "toolkit/Toolkit.h"
#include "toolkit/win32/Handles.h"

#include <memory>
#include <vector>

namespace toolkit::win32 {

class FormImpl;

// Every control of this backend is one window of the system, a child of the
// window of its container.
class WindowHolder {
public:
    virtual ~WindowHolder() = default;
    [[nodiscard]] virtual WindowHandle Window() const = 0;
    // A notification the control's window sent its container (BN_CLICKED,
    // EN_SETFOCUS, ...).
    virtual void Notified(int code) = 0;
    // The designed colour of its text; Inherit where it has none of its own
    // or from a container.
    [[nodiscard]] virtual Color TextColor() const = 0;
    // The focus came to it from another control of its window.
    virtual void Entered() {}
};

// What was made on a parent before a control: whether anything was, and
// whether the last of it is a radio button.
struct Siblings {
    bool none = true;
    bool lastIsRadio = false;
};
// Builds the control and its window on parent; color is the colour it
// inherits from its containers.
[[nodiscard]] std::unique_ptr<Control> BuildControl(FormImpl& form, const ControlDescription& d,
                                                    WindowHandle parent, int id, Color inherited,
                                                    const Siblings& before);
// Takes a tab sheet built on the page control's window, as its last page.
void AddPage(Control& pageControl, TabSheet& page);
// The pages take the page control's whole area again.
void FillWithPages(Control& pageControl);

// The window class of the containers that are not the system's own (pages,
// panels), and the subclass that makes a group box a container: both pass
// their children's notifications on to the form.
void RegisterContainerClass();
void UnregisterContainerClass();
// The child windows of a container, first to last. Each step from one to
// the next asks the system's window manager, so a pass over them that
// needs them more than once takes them from here.
[[nodiscard]] std::vector<WindowHandle> ChildrenOf(WindowHandle container);
// Makes the radio button among a container's children that is checked, or
// else its first one, the one stop of the Tab key among them.
void UpdateRadioStops(const FormImpl& form, const std::vector<WindowHandle>& children);
// Moves a child window to that place in its parent's client area; one that
// is there already is left alone, as a move that changes nothing still costs
// the system a round trip.
void MoveUnlessThere(WindowHandle window, int left, int top, int width, int height, bool repaint);
// Sets or clears the style bits; a window that has them so already is left
// alone, as every change costs it two messages and the system a round trip,
// which adds up to milliseconds over a window's controls at start.
void SetStyleBits(WindowHandle window, unsigned long bits, bool on);

} // namespace toolkit::win32
