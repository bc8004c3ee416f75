// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/Win32Text.h"

#include "toolkit/win32/WideText.h"

#include <cstring>

namespace toolkit::win32 {

static_assert(AlignMessage == WM_APP + 1);

std::wstring WideTextOf(WindowHandle window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

std::string TextOf(WindowHandle window, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return Utf8FromWide(WideTextOf(window));
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

void SetTextOf(WindowHandle window, std::string_view text, TextEncoding encoding) {
    const std::string terminated(text.substr(0, text.find('\0')));
    if (encoding == TextEncoding::Utf8)
        SetWindowTextW(window, WideFromUtf8(terminated).c_str());
    else
        SetWindowTextA(window, terminated.c_str());
}

namespace {

// The bytes of one clipboard format, ended by a NUL of its own width.
bool PutOnClipboard(UINT format, const void* bytes, std::size_t size, std::size_t nulSize) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + nulSize);
    if (!memory)
        return false;
    bool put = false;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it took it.
        put = SetClipboardData(format, memory) != nullptr;
    }
    if (!put)
        GlobalFree(memory);
    return put;
}

} // namespace

bool PutTextOnClipboard(WindowHandle owner, std::string_view text, TextEncoding encoding) {
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    bool put = false;
    if (encoding == TextEncoding::Utf8) {
        // The system makes the ANSI form from it for programs that ask.
        const std::wstring wide = WideFromUtf8(text);
        put = PutOnClipboard(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t),
                             sizeof(wchar_t));
    } else {
        put = PutOnClipboard(CF_TEXT, text.data(), text.size(), 1);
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
