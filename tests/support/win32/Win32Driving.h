// The Win32 driver's class and what its files (one concern each) share.
#pragma once

// Win32GuiTest.h brings <windows.h>, as the backend's tests take it.
#include "support/Driver.h"
#include "support/win32/Win32GuiTest.h"
#include "toolkit/win32/Win32Access.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport::win32driving {

using toolkit::win32::ControlOfWindow;
using toolkit::win32::FormOfWindow;

// The driver works on the application object that lives, as a user works on
// the program that runs; a test failure where there is none.
toolkit::Application* Running();
// Handles what the system has sent, where an application object lives.
void ProcessWaiting();
// Runs step after delayMs from inside whichever message loop runs then; a
// step still waiting when its test ends goes with it.
void Later(std::function<void()> step, int delayMs);

std::vector<HWND> TopWindowsOfThisThread();
// The program's own window of that form name; nothing for any other.
toolkit::Form* ProgramForm(std::string_view name);
toolkit::Control* ControlOf(std::string_view window, std::string_view control);
// As ControlOf, with a test failure where there is no such control.
toolkit::Control* Existing(std::string_view window, std::string_view control);
HWND WindowOf(toolkit::Control& control);
// Whether the form's texts are UTF-8, shown as the system's characters.
bool Utf8Texts(toolkit::Form& form);
// A text of the system's own (UTF-16) as UTF-8 or in the ANSI code page.
std::string Narrowed(std::wstring_view text, bool utf8);
// A window's form name, or its class and text where it is none of the
// program's.
std::string NameOf(HWND w);

// The modal windows open now.
std::set<HWND> OpenModals();

AccessibleRole AccessibleRoleOf(HWND w);
// The screen reader's name, label, description and role of the control.
void ScreenReading(toolkit::Form& form, HWND w, toolkit::ControlKind kind, ControlState& state);

class Win32Driver final : public Driver {
public:
    Win32Driver() = default;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;
    ~Win32Driver() override;

    // Win32Reading.cpp
    std::optional<WindowState> Window(std::string_view window) override;
    std::vector<std::string> WindowNames() override;
    std::optional<ControlState> Control(std::string_view window, std::string_view control) override;
    std::string FocusedControl() override;
    std::string ShownPage(std::string_view window, std::string_view pageControl) override;

    // Win32Input.cpp
    bool ShowAndActivate(std::string_view window) override;
    bool WaitUntilActive(std::string_view window) override;
    void CloseBox(std::string_view window) override;
    void Click(std::string_view window, std::string_view control) override;
    void Focus(std::string_view window, std::string_view control) override;
    void TypeInto(std::string_view window, std::string_view control,
                  std::string_view text) override;
    void Select(std::string_view window, std::string_view control, int from, int to) override;
    void Press(Key key) override;
    void PressWith(Modifier modifier, Key key) override;
    void PressAlt(char letter) override;
    void TypeKeys(std::string_view text) override;

    // Win32Modals.cpp
    void AnswerNextMessage(std::function<void(const MessageSeen&)> seen) override;
    void AnswerNextWindow(std::function<void(const std::string& window)> drive) override;
    void AnswerNextChooser(
        std::function<std::optional<std::string>(const ChooserSeen&)> answer) override;
    bool AnyModalOpen() override;
    std::unique_ptr<ModalWatch> WatchModalWindows() override;

    // Win32Driver.cpp
    std::string Clipboard() override;
    void ClearClipboard() override;
    void SetClipboard(const std::string& text) override;
    void Soon(std::function<void()> step, int delayMs) override;
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) override;
    void Pause(int ms) override;

private:
    // The awaited modal windows that have not opened yet.
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

} // namespace testsupport::win32driving
