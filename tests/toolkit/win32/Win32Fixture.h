#pragma once

#include "support/win32/Win32GuiTest.h"
#include "toolkit/Fixtures.h"
#include "toolkit/win32/Win32Access.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace win32test {

using namespace toolkittest;

[[nodiscard]] inline std::unique_ptr<toolkit::Application> MakeApplication() {
    static int argc = 1;
    static char name[] = "toolkit_win32_tests";
    static char* argv[] = {name, nullptr};
    return toolkit::CreateApplication(argc, argv);
}

// An application of its own for each test, with the main window and the
// dialog made; help requests are noted.
class Win32ToolkitTest : public ::testing::Test {
private:
    // Before the windows, which note themselves in it.
    std::vector<std::pair<toolkit::Form*, toolkit::FormDescription>> made_;

protected:
    std::unique_ptr<toolkit::Application> app = MakeApplication();
    toolkit::Form& mainWindow = Made(MainDescription());
    toolkit::Form& dialog = Made(DialogDescription());
    HelpRequests helpAsked;

    void SetUp() override { PrepareApplication(*app, helpAsked); }

    toolkit::Form& Made(const toolkit::FormDescription& description) {
        toolkit::Form& form = app->CreateForm(description);
        made_.emplace_back(&form, description);
        return form;
    }

    static HWND Of(toolkit::Form& form) { return toolkit::win32::WindowOf(form); }
    static HWND Of(toolkit::Control& control) { return toolkit::win32::WindowOf(control); }
    // The window of a control by its name, in whichever window has it.
    HWND W(const std::string& name) {
        for (auto& [form, description] : made_)
            for (const auto& c : description.controls)
                if (c.name == name)
                    return Of(form->Find(name));
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    // The name of the control with the focus.
    std::string FocusName() {
        HWND focus = GetFocus();
        if (!focus)
            return "(none)";
        for (auto& [form, description] : made_) {
            if (Of(*form) == focus)
                return form->Name();
            for (const auto& c : description.controls)
                if (Of(form->Find(c.name)) == focus)
                    return c.name;
        }
        return "(not ours: " + ClassOf(focus) + ")";
    }
    // Shows a window and waits until it has the keyboard.
    void ShowActive(toolkit::Form& form) {
        form.Show();
        ASSERT_TRUE(WaitFor(*app, [&] { return GetActiveWindow() == Of(form); }))
            << form.Name() << " did not become the active window";
    }
    void Press(WORD key, std::vector<WORD> modifiers = {}) {
        win32test::Key(*app, key, std::move(modifiers));
    }
    bool Wait(const std::function<bool()>& pred, int timeoutMs = 5000) {
        return WaitFor(*app, pred, timeoutMs);
    }
};

} // namespace win32test
