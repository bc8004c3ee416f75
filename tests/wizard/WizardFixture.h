#pragma once

#include "browser/BrowserPath.h"
#include "options/OptionsDialog.h"
#include "options/OptionsNames.h"
#include "settings/Settings.h"
#include "support/Driver.h"
#include "support/RecordingAdFolderFiles.h"
#include "support/TempDir.h"
#include "wizard/WizardNames.h"
#include "wizard/WizardWindow.h"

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
    std::unique_ptr<wizard::WizardWindow> mainWindow;
    options::OptionsDialog* optionsDialog = nullptr; // made by mainWindow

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
        mainWindow = std::make_unique<wizard::WizardWindow>(*application, profiles, adFolder);
        optionsDialog = &mainWindow->Options();
    }
    // The program ends, its windows with it, and is started again with the
    // settings it left.
    void StartAgain() {
        optionsDialog = nullptr;
        mainWindow.reset();
        application.reset();
        application = MakeApplication();
        Start();
    }

    void ShowMain() {
        mainWindow->Window.Show();
        ASSERT_TRUE(ui->ShowAndActivate(wizard::names::Window));
    }
    // After a modal window closes, the main window gets the keyboard back
    // only once the window system has activated it again.
    void WaitUntilMainIsActive() { ASSERT_TRUE(ui->WaitUntilActive(wizard::names::Window)); }
    // A control of the main window, or of the Options dialog, as drawn now;
    // one that is missing fails the test and reads as a default state.
    ControlState Main(const char* name) { return Read(wizard::names::Window, name); }
    ControlState Dialog(const char* name) { return Read(options::names::Window, name); }
    ControlState Read(const char* window, const char* name) {
        auto state = ui->Control(window, name);
        if (!state) {
            ADD_FAILURE() << window << " has no control " << name;
            return {};
        }
        return *state;
    }
    void Click(const char* name) { ui->Click(wizard::names::Window, name); }
    void ClickIn(const char* name) { ui->Click(options::names::Window, name); }
    bool MainVisible() {
        const auto window = ui->Window(wizard::names::Window);
        return window && window->visible;
    }
    // The control with the keyboard in the active window.
    std::string FocusName() {
        const std::string name = ui->FocusedControl();
        return name.empty() ? "(none)" : name;
    }
    // The page the user sees.
    std::string ActivePage() { return ui->ShownPage(wizard::names::Window, wizard::names::Pages); }
};

} // namespace testsupport
