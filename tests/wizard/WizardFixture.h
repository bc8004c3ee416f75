#pragma once

#include "app/Settings.h"
#include "browser/BrowserPath.h"
#include "browser/Unit2.h"
#include "support/Driver.h"
#include "support/RecordingAdFolderFiles.h"
#include "support/TempDir.h"
#include "wizard/Unit1.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testsupport {

// Both windows as start-up makes them, in a settings folder of their own,
// with the help requests noted instead of shown.
class WizardTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    ScopedEnv home{"HOME", dir.path().c_str()};
    platform::ProfileFiles profiles{{dir / "config/pricory", dir / "defaults"}};
    RecordingAdFolderFiles adFolder;
    std::unique_ptr<toolkit::Application> application = MakeApplication();
    std::unique_ptr<Driver> ui = MakeDriver();
    std::vector<std::pair<std::string, int>> helpShown;
    std::unique_ptr<wizard::TForm1> form1;
    browser::TFormOptions* formOptions = nullptr; // made by form1

    void SetUp() override { Start(); }
    void TearDown() override { browser::BrowserPath.clear(); }

    // As the program starts: the values of the run as a new process has
    // them, then both windows.
    void Start() {
        browser::BrowserPath.clear();
        application->SetTitle("Pricory");
        application->SetHelpHandler([this](const std::string& file, int context) {
            helpShown.emplace_back(file, context);
        });
        form1 = std::make_unique<wizard::TForm1>(*application, profiles, adFolder);
        formOptions = &form1->FormOptions();
    }
    // The program ends, its windows with it, and is started again with the
    // settings it left.
    void StartAgain() {
        formOptions = nullptr;
        form1.reset();
        application.reset();
        application = MakeApplication();
        Start();
    }

    void ShowMain() {
        form1->Window.Show();
        ASSERT_TRUE(ui->ShowAndActivate("Form1"));
    }
    // After a modal window closes, the main window gets the keyboard back
    // only once the window system has activated it again.
    void WaitUntilMainIsActive() { ASSERT_TRUE(ui->WaitUntilActive("Form1")); }
    // A control of the main window, or of the Options dialog, as drawn now;
    // one that is missing fails the test and reads as a default state.
    ControlState Main(const char* name) { return Read("Form1", name); }
    ControlState Dialog(const char* name) { return Read("FormOptions", name); }
    ControlState Read(const char* window, const char* name) {
        auto state = ui->Control(window, name);
        if (!state) {
            ADD_FAILURE() << window << " has no control " << name;
            return {};
        }
        return *state;
    }
    void Click(const char* name) { ui->Click("Form1", name); }
    void ClickIn(const char* name) { ui->Click("FormOptions", name); }
    bool MainVisible() {
        const auto window = ui->Window("Form1");
        return window && window->visible;
    }
    // The control with the keyboard in the active window.
    std::string FocusName() {
        const std::string name = ui->FocusedControl();
        return name.empty() ? "(none)" : name;
    }
    // The page the user sees.
    std::string ActivePage() { return ui->ShownPage("Form1", "PageControl1"); }
};

} // namespace testsupport
