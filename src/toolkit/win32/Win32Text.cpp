// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/Win32Text.h"

#include <cstring>

namespace toolkit::win32 {

static_assert(AlignMessage == WM_APP + 1);

std::string TextOf(WindowHandle window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

void SetTextOf(WindowHandle window, std::string_view text) {
    const std::string terminated(text.substr(0, text.find('\0')));
    SetWindowTextA(window, terminated.c_str());
}

bool PutTextOnClipboard(WindowHandle owner, std::string_view text) {
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    bool put = false;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
            std::memcpy(bytes, text.data(), text.size());
            bytes[text.size()] = '\0';
            GlobalUnlock(memory);
            // The clipboard owns the memory once it took it.
            put = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        if (!put)
            GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

void WindowDeleter::operator()(WindowHandle window) const {
    // Nothing of ours answers its last messages.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void FontDeleter::operator()(FontHandle font) const {
    DeleteObject(font);
}

void DeviceContextDeleter::operator()(DeviceContext dc) const {
    DeleteDC(dc);
}

} // namespace toolkit::win32
