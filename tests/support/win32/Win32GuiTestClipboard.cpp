// The clipboard read and written, and held by another thread as another program would hold it.
#include "support/win32/Win32GuiTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace win32test {

std::string ClipboardText() {
    std::string text;
    // A clipboard that cannot be opened gives this phrase, which a test can tell from the empty
    // string of a clipboard without text.
    if (!OpenClipboard(nullptr))
        return "(clipboard not available)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            // Copied up to the first null while locked, because the memory belongs to the
            // clipboard and may not be used once that is closed.
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Nothing is also the answer when the clipboard cannot be opened; an empty text that is there
// comes back as an empty string.
std::optional<std::wstring> WideClipboardText() {
    std::optional<std::wstring> text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Both events are manual-reset and stay set, so a Release() that comes before the thread waits
// still ends that wait at once.
ClipboardHolder::ClipboardHolder(DWORD holdMs)
    : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      opened_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, holdMs] {
        HWND window = CreateWindowExA(0, "STATIC", "clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
        const bool open = window && OpenClipboard(window);
        held_ = open;
        // Set after held_ and whether or not opening worked: the constructor waits for it, up to 5
        // s, so Held() is settled once that wait is met.
        SetEvent(opened_);
        if (open) {
            WaitForSingleObject(release_, holdMs);
            released_ = true;
            CloseClipboard();
        }
        // A window can be destroyed only by the thread that made it.
        if (window)
            DestroyWindow(window);
    });
    WaitForSingleObject(opened_, 5000);
}

ClipboardHolder::~ClipboardHolder() {
    // Release first, or the join would last until holdMs is over. The handles are closed last,
    // since the thread uses them until it ends.
    Release();
    thread_.join();
    CloseHandle(release_);
    CloseHandle(opened_);
}

void ClipboardHolder::Release() {
    SetEvent(release_);
}

bool ClipboardHolder::Released() const {
    return released_;
}

void SetClipboardText(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes movable memory only, and CF_TEXT ends with a null: "abc" needs 4 bytes.
    // Once SetClipboardData succeeds the system owns the block, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(memory, nullptr);
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

} // namespace win32test
