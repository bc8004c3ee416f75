#pragma once

// What the contract's tests and the backends' mapping tests set up alike:
// the application of every test, the counted buttons, the page of the
// multi-line box, and the dialog run modally.
#include "TestForms.h"
#include "support/Driver.h"
#include "toolkit/Toolkit.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace toolkittest {

using HelpRequests = std::vector<std::pair<std::string, int>>;

// Titled, with a help file; every help request is noted in asked.
inline void PrepareApplication(toolkit::Application& app, HelpRequests& asked) {
    app.SetTitle("Toolkit Test");
    app.SetHelpFile("test.hlp>win");
    app.SetHelpHandler(
        [&asked](const std::string& file, int context) { asked.emplace_back(file, context); });
}

// Over a fixture with the main window: every button's clicks counted, the
// window shown with the keyboard.
template <typename Fixture> class ClickCounting : public Fixture {
protected:
    std::map<std::string, int> clicks;

    void SetUp() override {
        Fixture::SetUp();
        for (const char* name : {"ButtonAct", "ButtonOff", "ButtonAmp", "ButtonNext", "ButtonInner",
                                 "ButtonAfter", "ButtonCopy"})
            this->mainWindow.template Get<toolkit::Button>(name).OnClick = [this, name] {
                ++clicks[name];
            };
        this->ShowActive(this->mainWindow);
    }
};

// Over a fixture with the main window: the page of the multi-line box
// shown with the keyboard, and the box's enterings counted.
template <typename Fixture> class MemoPage : public Fixture {
protected:
    toolkit::Memo& memo = this->mainWindow.template Get<toolkit::Memo>("Memo");
    int entered = 0;

    void SetUp() override {
        Fixture::SetUp();
        memo.OnEnter = [this] {
            ++entered;
        };
        this->mainWindow.template Get<toolkit::PageControl>("Pages").SetActivePage(
            this->mainWindow.template Get<toolkit::TabSheet>("PageTwo"));
        this->ShowActive(this->mainWindow);
    }
};

// Runs steps inside the dialog's modal run and gives back its result. Steps
// that should have closed it and did not fail the test rather than hang it;
// a later run of the dialog is not this one.
inline int RunDialog(testsupport::Driver& ui, toolkit::Form& dialog, std::function<void()> steps) {
    const auto running = std::make_shared<bool>(true);
    ui.AnswerNextWindow(
        [&ui, &dialog, steps = std::move(steps), running](const std::string& window) {
            EXPECT_EQ(window, dialog.Name());
            EXPECT_TRUE(dialog.Visible());
            steps();
            ui.Soon(
                [&dialog, running] {
                    if (*running && dialog.Visible()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        dialog.SetModalResult(-1);
                    }
                },
                3000);
        });
    const int result = dialog.ShowModal();
    *running = false;
    return result;
}

} // namespace toolkittest
