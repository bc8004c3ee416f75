// Where a form and its controls stand: on the screen, and aligned in their containers.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/WindowPlace.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Form.h"

#include <algorithm>

namespace toolkit::win32 {
namespace {

// The work area of the monitor that holds most of the rectangle, or is
// nearest to it: the screen less the task bar.
RECT WorkAreaFor(const RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

const Bounds& FormImpl::PlaceOf(const ControlDescription& control) const {
    return fittedPlaces_.at(control.name);
}

void FormImpl::Align(WindowHandle container) {
    if (Control* control = ControlOf(container);
        control && control->Kind() == ControlKind::PageControl)
        FillWithPages(*control);
    const auto found = aligned_.find(container);
    if (found == aligned_.end())
        return;
    RECT free;
    GetClientRect(container, &free);
    for (HWND w : found->second.first) {
        RECT r;
        GetWindowRect(w, &r);
        const int height = r.bottom - r.top;
        MoveUnlessThere(w, free.left, free.bottom - height, free.right - free.left, height, true);
        free.bottom -= height;
    }
    if (HWND client = found->second.second)
        MoveUnlessThere(client, free.left, free.top, free.right - free.left,
                        std::max<LONG>(0, free.bottom - free.top), true);
}

FormImpl::Corner FormImpl::FrameCorner(int width, int height) const {
    // The monitor the designed corner falls on; a centred window goes on
    // the primary one.
    const int x = placement_ == Placement::Designed ? Scale(left_) : 0;
    const int y = placement_ == Placement::Designed ? Scale(top_) : 0;
    const RECT area = WorkAreaFor(RECT{x, y, x + std::max(width, 1), y + std::max(height, 1)});
    const ScreenPoint place =
        PlaceFrame(placement_, {x, y}, width, height,
                   {area.left, area.top, area.right - area.left, area.bottom - area.top});
    return {place.x, place.y};
}

void FormImpl::Place() {
    HWND window = window_.get();
    RECT frame;
    GetWindowRect(window, &frame);
    const Corner place = FrameCorner(frame.right - frame.left, frame.bottom - frame.top);
    // Made there, as it mostly is: a move that changes nothing still costs a
    // round trip.
    if (place.x != frame.left || place.y != frame.top)
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace toolkit::win32
