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

COLORREF ColorRefOf(Rgb c) {
    return RGB(c.red, c.green, c.blue);
}

SchemeColors SystemScheme() {
    return {RgbOf(GetSysColor(COLOR_WINDOW)), RgbOf(GetSysColor(COLOR_WINDOWTEXT)),
            RgbOf(GetSysColor(COLOR_BTNFACE)), RgbOf(GetSysColor(COLOR_BTNTEXT))};
}

// Handed on to every window below, as the system's own controls take their
// colours anew from it.
BOOL CALLBACK TellColorsChanged(HWND child, LPARAM) {
    SendMessageA(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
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
        const TextPlace place = box                                      ? TextPlace::TextBox
                                : control->Kind() == ControlKind::Button ? TextPlace::Button
                                                                         : TextPlace::Face;
        // Every text gets its colour here: the control's device context
        // starts black, which a dark scheme's face would swallow. A disabled
        // control greys its text itself, after this.
        const TextColors colors = ChosenColors(HolderOf(child)->TextColor(), place, SystemScheme());
        SetTextColor(dc, ColorRefOf(colors.text));
        SetBkColor(dc, ColorRefOf(colors.background));
        // Labels stand on their container, a group box's frame included.
        if (!box)
            SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<std::intptr_t>(
            GetSysColorBrush(box ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_SYSCOLORCHANGE:
        // The system's brushes are its own, remade with the new scheme; what
        // is on the screen is drawn again in it.
        EnumChildWindows(window_.get(), TellColorsChanged, 0);
        RedrawWindow(window_.get(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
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
