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

// Another program may hold the clipboard for a moment, as clipboard
// managers do after every change: it is asked again for about a second.
bool OpenClipboardWhenFree(WindowHandle owner) {
    constexpr int Tries = 100;
    constexpr DWORD PauseMs = 10;
    for (int i = 0; i < Tries; ++i) {
        if (OpenClipboard(owner))
            return true;
        Sleep(PauseMs);
    }
    return false;
}

} // namespace

bool PutTextOnClipboard(WindowHandle owner, std::string_view text, TextEncoding encoding) {
    // Both forms are put, so that a program reading either gets the text as
    // it was meant: the system would make the one missing with the code page
    // of the moment the other is read.
    const bool utf8 = encoding == TextEncoding::Utf8;
    const std::wstring wide = utf8 ? WideFromUtf8(text) : WideFromAnsi(text);
    const std::string ansi = utf8 ? AnsiFromWide(wide) : std::string{text};
    if (!OpenClipboardWhenFree(owner))
        return false;
    bool put = EmptyClipboard() != FALSE;
    put = put && PutOnClipboard(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t),
                                sizeof(wchar_t));
    put = put && PutOnClipboard(CF_TEXT, ansi.data(), ansi.size(), 1);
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
