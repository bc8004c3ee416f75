// The messages a form's window answers itself.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/ReadableColor.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Form.h"
#include "toolkit/win32/Win32Text.h"

#include <algorithm>

namespace toolkit::win32 {
namespace {

Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The designed colour of a text, or the desktop's own text colour, made
// readable on the background it is drawn on: on a dark desktop the
// designer's maroon and navy would all but vanish.
COLORREF ReadableColorRef(Color color, COLORREF background) {
    const Rgb designed = FixedRgb(color).value_or(RgbOf(GetSysColor(COLOR_WINDOWTEXT)));
    const Rgb readable = ReadableOn(designed, RgbOf(background));
    return RGB(readable.red, readable.green, readable.blue);
}

} // namespace

void FormImpl::NextControl(std::uintptr_t wParam, std::intptr_t lParam) {
    HWND window = window_.get();
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = GetFocus();
        if (focus && !IsChild(window, focus))
            focus = nullptr;
        target = GetNextDlgTabItem(window, focus, wParam != 0);
    }
    if (!target)
        return;
    SetFocus(target);
    // As the system's dialogs do: a one-line box entered by the keyboard has
    // its text selected. A multi-line one keeps its place in the text; what
    // entering it does is its handler's business.
    const Control* control = ControlOf(target);
    if (control && control->Kind() == ControlKind::Edit)
        SendMessageA(target, EM_SETSEL, 0, -1);
}

void FormImpl::FocusFirst() {
    if (HWND first = GetNextDlgTabItem(window_.get(), nullptr, FALSE))
        NextControl(reinterpret_cast<std::uintptr_t>(first), TRUE);
}

std::intptr_t FormImpl::Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               bool& handled) {
    handled = true;
    switch (message) {
    case WM_COMMAND:
        // Without a control it is the keyboard handling's Enter or Escape:
        // no button is the default one, and Escape presses the cancel
        // button where the window has one, as a click would.
        if (WindowHolder* holder = HolderOf(reinterpret_cast<HWND>(lParam)))
            holder->Notified(HIWORD(wParam));
        else if (lParam == 0 && LOWORD(wParam) == IDCANCEL && cancelButton_ &&
                 IsWindowVisible(cancelButton_) && IsWindowEnabled(cancelButton_))
            SendMessageA(cancelButton_, BM_CLICK, 0, 0);
        return 0;
    case DM_GETDEFID:
        return 0;
    case WM_NEXTDLGCTL:
        NextControl(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        HWND child = reinterpret_cast<HWND>(lParam);
        const Control* control = ControlOf(child);
        if (!control)
            break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        const bool box =
            control->Kind() == ControlKind::Edit || control->Kind() == ControlKind::Memo;
        const Color color = HolderOf(child)->TextColor();
        const int background = box ? COLOR_WINDOW : COLOR_BTNFACE;
        if (color != Color::Inherit && IsWindowEnabled(child))
            SetTextColor(dc, ReadableColorRef(color, GetSysColor(background)));
        SetBkColor(dc, GetSysColor(background));
        // Labels stand on their container, a group box's frame included.
        if (!box)
            SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<std::intptr_t>(GetSysColorBrush(background));
    }
    case WM_HELP: {
        // Plain F1 only: with Shift or Ctrl the key means something else.
        if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0)
            return TRUE;
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        HWND from = info && info->iContextType == HELPINFO_WINDOW
                        ? static_cast<HWND>(info->hItemHandle)
                        : GetFocus();
        const int context = HelpContextAt(from);
        if (context != 0)
            Guarded([this, context] { application_.HelpCommand(HelpContextCommand, context); });
        return TRUE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            // The focus goes back to the control that had it last.
            HWND last =
                lastFocused_ ? dynamic_cast<WindowHolder&>(*lastFocused_).Window() : nullptr;
            if (last && IsWindowVisible(last) && IsWindowEnabled(last))
                SetFocus(last);
            else
                FocusFirst();
        }
        return 0;
    case WM_SIZE:
        Align(window_.get());
        break;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, frameSize_.cx);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, frameSize_.cy);
        return 0;
    }
    case AlignMessage:
        Align(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_CLOSE:
        CloseRequested();
        return 0;
    case WM_GETOBJECT: {
        std::intptr_t result = 0;
        if (windowAccessible_.role != 0 &&
            AnswerGetObject(window_.get(), wParam, lParam, windowAccessible_, result))
            return result;
        break;
    }
    default:
        break;
    }
    handled = false;
    return 0;
}

} // namespace toolkit::win32
