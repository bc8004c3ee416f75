#pragma once

// clang-format off
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// clang-format on

#include "support/RunProgram.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Drives a program of another process as a user would, through the system's
// window functions only: its windows found by class and caption, its controls
// by their captions and the labels made before them, buttons pressed, boxes
// typed into, the focus and the clipboard read. Nothing here knows the
// program's code, so it serves for any installed exe (the installer's tests
// too). Every wait is bounded and every message sent gives up on a hung
// window, so a program that hangs fails the test instead of stopping it.
namespace outside {

// A program started as a process of its own and not waited for. A program
// still running when the object goes is ended, so a failed test leaves none
// behind on the shared Wine server.
class StartedProgram {
public:
    // exe with no arguments; env changes this process's environment for it;
    // workingDir empty: this process's.
    explicit StartedProgram(const std::string& exe, const testsupport::EnvironmentChanges& env = {},
                            const std::string& workingDir = {});
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    [[nodiscard]] DWORD Id() const { return id_; }
    [[nodiscard]] HANDLE Process() const { return process_; }
    // The exit status once the program has ended, waiting up to timeoutMs;
    // nothing while it still runs.
    [[nodiscard]] std::optional<DWORD> WaitForExit(int timeoutMs);

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// Asks pred again and again until it holds or timeoutMs have gone by.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 10000);

// The visible top-level windows of the process pid, with that window class
// and caption (an empty one matches any).
[[nodiscard]] std::vector<HWND> TopWindows(DWORD pid, std::string_view windowClass = {},
                                           std::string_view caption = {});
// The first such window once one is visible; nullptr after timeoutMs.
[[nodiscard]] HWND WaitForWindow(DWORD pid, std::string_view windowClass, std::string_view caption,
                                 int timeoutMs = 15000);
// What a program that shows its first window does: its main window is there
// and visible, and its thread waits for input.
[[nodiscard]] HWND WaitForMainWindow(const StartedProgram& program, std::string_view windowClass,
                                     std::string_view caption, int timeoutMs = 30000);

// Every window below top, depth first in the order their parents hold them
// (for the system's own controls, the order they were made).
[[nodiscard]] std::vector<HWND> Descendants(HWND top);
[[nodiscard]] std::string ClassOf(HWND window);
// The window's text as the window itself gives it (WM_GETTEXT): the live text
// of a box, not a copy kept by the system.
[[nodiscard]] std::string TextOf(HWND window);
// The control below top of that class ("Button", "Edit", "Static") whose
// text is text; nullptr when there is none.
[[nodiscard]] HWND FindControl(HWND top, std::string_view windowClass, std::string_view text);
// The control made right after the label with that text: the box it
// describes, as a screen reader pairs them.
[[nodiscard]] HWND ControlLabelledBy(HWND top, std::string_view label);
// The first multi-line box below top.
[[nodiscard]] HWND FindMultiLineEdit(HWND top);

// A click of the mouse on a button, check box or radio button. Posted, so a
// click that opens a modal window does not hold the caller.
void Click(HWND button);
// Replaces the text of a box, as typing it would.
[[nodiscard]] bool SetText(HWND box, const std::string& text);
[[nodiscard]] bool IsChecked(HWND button);
// The close box of a top-level window's title bar.
void PressCloseBox(HWND top);
// The window that has the keyboard focus in the thread that owns window.
[[nodiscard]] HWND FocusIn(HWND window);
// The icon a message box shows; nullptr when it shows none.
[[nodiscard]] HICON IconOf(HWND box);
// The texts of a box's static controls that show text.
[[nodiscard]] std::vector<std::string> StaticTexts(HWND box);

// The clipboard's plain text; nothing when it holds none.
[[nodiscard]] std::optional<std::string> ClipboardText();
void EmptyTheClipboard();

// Every top-level window of pid with its class, caption and state, and the
// controls of the visible ones: what a failed test prints of what it saw.
[[nodiscard]] std::string Describe(DWORD pid);
// A hex dump of both texts around the first byte where they differ; empty
// when they are equal.
[[nodiscard]] std::string HexAroundFirstDifference(std::string_view seen, std::string_view wanted);

} // namespace outside
