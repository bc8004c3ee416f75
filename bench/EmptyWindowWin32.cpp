// The yardstick for the wizard's start on Windows: a bare Win32 window of the
// same client size and frame, with the same manifest (so the same common
// controls), doing nothing else.
//
// empty_window --text shows one line of text in the wizard's font as well,
// under the title TextWindow: what the system takes to show any text at all,
// which the wizard cannot do without.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstring>

namespace {

// The wizard's main window (toolkit/win32/Win32Form.cpp): a fixed frame with
// minimise and maximise boxes.
constexpr DWORD Style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 688; // designed pixels, at 96 dots per inch
constexpr int ClientHeight = 452;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const bool withText = std::strcmp(commandLine, "--text") == 0;
    // The wizard's backend starts the common controls for its subclassed
    // controls; without this the window would not load them at all.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "EmptyWindow";
    RegisterClassExA(&windowClass);

    RECT frame{0, 0, MulDiv(ClientWidth, dpi, 96), MulDiv(ClientHeight, dpi, 96)};
    AdjustWindowRectEx(&frame, Style, FALSE, ExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // In the middle of the work area, as the wizard is placed.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int x = std::max<int>(area.left, area.left + (area.right - area.left - width) / 2);
    const int y = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2);
    HWND window = CreateWindowExA(ExStyle, "EmptyWindow", withText ? "TextWindow" : "EmptyWindow",
                                  Style, x, y, width, height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    HFONT font = nullptr;
    if (withText) {
        // "MS Sans Serif" 8 point, asked for as the wizard asks.
        font = CreateFontA(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
        HWND label = CreateWindowExA(0, "STATIC", "Build Your Comparison Shopper",
                                     WS_CHILD | WS_VISIBLE | SS_LEFT, MulDiv(20, dpi, 96),
                                     MulDiv(20, dpi, 96), MulDiv(300, dpi, 96), MulDiv(16, dpi, 96),
                                     window, nullptr, instance, nullptr);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (font)
        DeleteObject(font);
    return 0;
}
