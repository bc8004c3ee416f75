// The system's windows read through their messages: texts, classes, styles, places, box parts.
#include "support/win32/Win32GuiTest.h"

#include <algorithm>

namespace win32test {

std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One more than the length for the null the system writes: "OK" has length 2, takes a buffer
    // of 3 and is cut back to 2. The length told beforehand may be larger than the text, so the
    // count really copied decides.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

std::wstring WideTextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

std::string ClassOf(HWND window) {
    // A class name has at most 256 characters.
    std::string name(257, '\0');
    name.resize(static_cast<std::size_t>(
        std::max(GetClassNameA(window, name.data(), static_cast<int>(name.size())), 0)));
    return name;
}

LONG StyleOf(HWND window) {
    return GetWindowLongA(window, GWL_STYLE);
}

RECT PlaceOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // Maps the rectangle's two corners from the screen to the parent's client area in one call.
    // With no parent the target is the screen, and the coordinates stay as they are.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::string> StaticTexts(HWND box) {
    std::vector<std::string> texts;
    // Walks the direct children from the top of the Z order down; hidden and empty statics are
    // left out.
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Static" && IsWindowVisible(w) && !TextOf(w).empty())
            texts.push_back(TextOf(w));
    return texts;
}

HICON IconOf(HWND box) {
    // The type of a static is a number in its low style bits, not a flag, so it is masked out and
    // compared whole; a mere bit test for SS_ICON (3) would also match SS_CENTER (1).
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Static" && IsWindowVisible(w) && (StyleOf(w) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageA(w, STM_GETICON, 0, 0));
    return nullptr;
}

int ButtonsOf(HWND box) {
    int buttons = 0;
    // Hidden buttons are not counted, since a dialog may hold some that it does not show.
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Button" && IsWindowVisible(w))
            ++buttons;
    return buttons;
}

int Scaled(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // MulDiv rounds to the nearest whole pixel: at 120 dots per inch, 3 gives 3.75 and so 4; at 96
    // the value is unchanged.
    return MulDiv(pixels, dpi, 96);
}

} // namespace win32test
