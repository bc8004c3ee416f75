#pragma once

// clang-format off
// The standard library may have named it already, when included first.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format on

#include "toolkit/Toolkit.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Drives the Win32 backend's windows from inside the test's own process, as
// a user would: keys through the system's input, boxes found by their class
// and caption, everything else through the windows' messages.
namespace win32test {

// Runs every action that is due, as the message loop would, until none is
// left.
void Process(toolkit::Application& app);
// Keeps the messages going until pred holds, up to timeoutMs.
[[nodiscard]] bool WaitFor(toolkit::Application& app, const std::function<bool()>& pred,
                           int timeoutMs = 5000);
// Runs action from inside the next message loop that runs (a modal run, a
// message box, the file chooser), after delayMs.
void Later(std::function<void()> action, unsigned delayMs = 20);
// Drops every action still waiting for its timer: one left from a test that
// is over would run in the next and act on windows that are not its own.
void CancelLater();
// Runs action once a dialog box of that caption is open, from inside its own
// loop; gives up (with a failure) after timeoutMs.
void WhenBox(const std::string& caption, std::function<void(HWND)> action, int timeoutMs = 5000);

// A key pressed and let go, with the modifiers held (VK_MENU, VK_SHIFT,
// VK_CONTROL), through the system's input; the messages are then handled.
void Key(toolkit::Application& app, WORD key, std::vector<WORD> modifiers = {});

[[nodiscard]] std::string TextOf(HWND window);
// The text of a window as the system's characters, through the wide
// functions.
[[nodiscard]] std::wstring WideTextOf(HWND window);
[[nodiscard]] std::string ClassOf(HWND window);
[[nodiscard]] LONG StyleOf(HWND window);
// Where a child window stands in its parent's client area, and its size.
[[nodiscard]] RECT PlaceOf(HWND window);
// The texts of a dialog box's static controls.
[[nodiscard]] std::vector<std::string> StaticTexts(HWND box);
// The icon a message box shows; none when it shows none.
[[nodiscard]] HICON IconOf(HWND box);
// The number of push buttons a box shows.
[[nodiscard]] int ButtonsOf(HWND box);
// What the clipboard holds as plain text.
[[nodiscard]] std::string ClipboardText();
// What it holds as the system's characters (CF_UNICODETEXT); nothing when
// it holds no such form.
[[nodiscard]] std::optional<std::wstring> WideClipboardText();
void SetClipboardText(const std::string& text);

// Characters typed through the system's input, each as its own key
// (KEYEVENTF_UNICODE), to whatever has the keyboard; the messages are then
// handled.
void TypeCharacters(toolkit::Application& app, std::wstring_view text);

// The clipboard opened by a window of another thread, as another program
// would hold it, from the moment this is made until Release() or the end of
// holdMs, whichever is first; the next OpenClipboard of this thread fails
// till then.
class ClipboardHolder {
public:
    explicit ClipboardHolder(DWORD holdMs);
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    ~ClipboardHolder();
    void Release();
    // Whether the clipboard was had at all.
    [[nodiscard]] bool Held() const { return held_; }
    // Whether the clipboard has been let go.
    [[nodiscard]] bool Released() const;

private:
    HANDLE release_;
    HANDLE opened_;
    std::atomic<bool> held_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// Designed pixels at 96 dots per inch, on this screen.
[[nodiscard]] int Scaled(int pixels);

} // namespace win32test
