#pragma once

#include "Fixtures.h"
#include "support/Driver.h"
#include "toolkit/Toolkit.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The toolkit's contract, written once: every backend must pass these
// through the driver of the toolkit the build draws with.
namespace toolkittest {

// An application of its own for each test, with the main window and the
// dialog made; help requests are noted.
class ContractTest : public ::testing::Test {
protected:
    std::unique_ptr<toolkit::Application> app = testsupport::MakeApplication();
    std::unique_ptr<testsupport::Driver> ui = testsupport::MakeDriver();
    toolkit::Form& mainWindow = app->CreateForm(MainDescription());
    toolkit::Form& dialog = app->CreateForm(DialogDescription());
    HelpRequests helpAsked;

    void SetUp() override { PrepareApplication(*app, helpAsked); }

    // Shows a window and waits until it has the keyboard.
    void ShowActive(toolkit::Form& form) {
        ASSERT_TRUE(ui->ShowAndActivate(form.Name())) << form.Name() << " did not become active";
    }
    // The name of the control with the keyboard; "(none)" for none.
    std::string FocusName() {
        const std::string focused = ui->FocusedControl();
        return focused.empty() ? "(none)" : focused;
    }
    bool Wait(const std::function<bool()>& condition, int timeoutMs = 5000) {
        return ui->WaitFor(condition, timeoutMs);
    }
};

} // namespace toolkittest
