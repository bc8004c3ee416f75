// The forms' window classes, and their procedure that hands a message to its form.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/FormClass.h"

#include "toolkit/win32/Win32Form.h"

#include <string_view>

namespace toolkit::win32 {
namespace {

// One procedure for both classes; a wide window's messages go on to the
// wide default procedure, which keeps its texts as they were given.
template <bool Wide>
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The same field in the wide form of the structure.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<FormImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form) {
        // Nothing may be thrown through the system's code.
        try {
            bool handled = false;
            const LRESULT result = form->Handle(message, wParam, lParam, handled);
            if (handled)
                return result;
        } catch (...) {
        }
    }
    return Wide ? DefWindowProcW(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterFormClass() {
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = FormProc<false>;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // The program's own icon, resource 1 of every exe the project builds
    // (cmake/PricoryWindowsResources.cmake), so the frame and the task bar
    // show what Explorer shows; an exe without one gets the system's.
    c.hIcon = LoadIconA(c.hInstance, MAKEINTRESOURCEA(1));
    if (c.hIcon == nullptr)
        c.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = FormClass;
    RegisterClassExA(&c);
    WNDCLASSEXW w{};
    w.cbSize = sizeof w;
    w.lpfnWndProc = FormProc<true>;
    w.hInstance = c.hInstance;
    w.hCursor = c.hCursor;
    w.hIcon = c.hIcon;
    w.hbrBackground = c.hbrBackground;
    w.lpszClassName = WideFormClass;
    RegisterClassExW(&w);
}

void UnregisterFormClass() {
    UnregisterClassW(WideFormClass, GetModuleHandleA(nullptr));
    UnregisterClassA(FormClass, GetModuleHandleA(nullptr));
}

Form* FormOfWindow(WindowHandle window) {
    // Room for the longer name and one more character, so that a longer
    // name of another class does not pass for ours cut short.
    char name[sizeof WideFormClassName + 1] = {};
    if (!window || !GetClassNameA(window, name, sizeof name) ||
        (std::string_view{name} != FormClass && std::string_view{name} != WideFormClassName))
        return nullptr;
    return reinterpret_cast<FormImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

} // namespace toolkit::win32
