#include "support/win32/Win32GuiTest.h"

#include "toolkit/win32/Win32Access.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace win32test {
namespace {

// The actions waiting for their timers.
std::map<UINT_PTR, std::function<void()>>& Pending() {
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    auto& pending = Pending();
    const auto found = pending.find(timer);
    if (found == pending.end())
        return;
    const std::function<void()> action = std::move(found->second);
    pending.erase(found);
    action();
}

} // namespace

void Process(toolkit::Application& app) {
    toolkit::win32::ProcessMessages(app);
}

bool WaitFor(toolkit::Application& app, const std::function<bool()>& pred, int timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        Process(app);
        if (pred())
            return true;
        if (static_cast<int>(GetTickCount() - start) > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Later(std::function<void()> action, unsigned delayMs) {
    const UINT_PTR timer = SetTimer(nullptr, 0, delayMs, RunPending);
    ASSERT_NE(timer, 0u);
    Pending()[timer] = std::move(action);
}

void CancelLater() {
    for (const auto& [timer, action] : Pending())
        KillTimer(nullptr, timer);
    Pending().clear();
}

void WhenBox(const std::string& caption, std::function<void(HWND)> action, int timeoutMs) {
    const DWORD start = GetTickCount();
    const auto look = std::make_shared<std::function<void()>>();
    *look = [caption, action = std::move(action), start, timeoutMs, look] {
        HWND box = FindWindowA("#32770", caption.c_str());
        if (box && IsWindowVisible(box)) {
            action(box);
            *look = nullptr; // lets go of itself
            return;
        }
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) {
            ADD_FAILURE() << "no box \"" << caption << "\" opened";
            *look = nullptr;
            return;
        }
        Later(*look, 20);
    };
    Later(*look, 20);
}

void Key(toolkit::Application& app, WORD key, std::vector<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto press = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD m : modifiers)
        press(m, false);
    press(key, false);
    press(key, true);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        press(*m, true);
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    // The input reaches the queue through the window server: give it time,
    // then handle what it brought.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 60) {
        Process(app);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Process(app);
}

std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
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
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::string> StaticTexts(HWND box) {
    std::vector<std::string> texts;
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Static" && IsWindowVisible(w) && !TextOf(w).empty())
            texts.push_back(TextOf(w));
    return texts;
}

HICON IconOf(HWND box) {
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Static" && IsWindowVisible(w) && (StyleOf(w) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageA(w, STM_GETICON, 0, 0));
    return nullptr;
}

int ButtonsOf(HWND box) {
    int buttons = 0;
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (ClassOf(w) == "Button" && IsWindowVisible(w))
            ++buttons;
    return buttons;
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return "(clipboard not available)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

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

void TypeCharacters(toolkit::Application& app, std::wstring_view text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(unit);
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 100) {
        Process(app);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Process(app);
}

ClipboardHolder::ClipboardHolder(DWORD holdMs)
    : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      opened_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, holdMs] {
        HWND window = CreateWindowExA(0, "STATIC", "clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
        const bool open = window && OpenClipboard(window);
        held_ = open;
        SetEvent(opened_);
        if (open) {
            WaitForSingleObject(release_, holdMs);
            released_ = true;
            CloseClipboard();
        }
        if (window)
            DestroyWindow(window);
    });
    WaitForSingleObject(opened_, 5000);
}

ClipboardHolder::~ClipboardHolder() {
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
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(memory, nullptr);
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

int Scaled(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi, 96);
}

} // namespace win32test
