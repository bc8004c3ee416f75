#pragma once

#include "app/Settings.h"
#include "browser/BrowserPath.h"
#include "browser/Unit2.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"
#include "wizard/Unit1.h"

#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testsupport {

// Ad folder operations that only note what was asked.
class NotedAdFolderFiles final : public shopcode::AdFolderFiles {
public:
    std::vector<std::string> calls;
    shopcode::FileFailure MakeFolder(std::string_view path) override {
        calls.push_back(std::string{path});
        return {};
    }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view to) override {
        calls.push_back(std::string{to});
        return {};
    }
    [[nodiscard]] char Separator() const override { return '/'; }
};

// Both windows as start-up makes them, in a settings folder of their own,
// with the help requests noted instead of shown.
class WizardTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    ScopedEnv home{"HOME", dir.path().c_str()};
    platform::ProfileFiles profiles{{dir / "config/pricory", dir / "defaults"}};
    NotedAdFolderFiles adFolder;
    std::unique_ptr<toolkit::Application> application = MakeApplication();
    std::vector<std::pair<std::string, int>> helpShown;
    std::unique_ptr<wizard::TForm1> form1;
    browser::TFormOptions* formOptions = nullptr; // made by form1

    void SetUp() override {
        browser::BrowserPath.clear();
        application->Initialize();
        application->SetTitle("Pricory");
        application->SetHelpHandler([this](const std::string& file, int context) {
            helpShown.emplace_back(file, context);
        });
        form1 = std::make_unique<wizard::TForm1>(*application, profiles, adFolder);
        formOptions = &form1->FormOptions();
    }
    void TearDown() override { browser::BrowserPath.clear(); }

    QWidget* MainWindow() { return Widget("Form1"); }
    void ShowMain() {
        form1->Window.Show();
        QWidget* w = MainWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // After a modal window closes, the main window gets the keyboard back
    // only once the window system has activated it again.
    void WaitUntilMainIsActive() {
        ASSERT_TRUE(WaitFor([&] {
            return !QApplication::activeModalWidget() &&
                   QApplication::activeWindow() == MainWindow();
        }));
    }
    // A control of the main window, or of the Options dialog.
    template <typename T = QWidget> static T* Main(const char* name) {
        return WidgetIn<T>("Form1", name);
    }
    template <typename T = QWidget> static T* Dialog(const char* name) {
        return WidgetIn<T>("FormOptions", name);
    }
    void Click(const char* name) {
        QWidget* w = Main(name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // The control with the keyboard in the active window.
    std::string FocusName() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "(none)";
    }
    std::string ActivePage() { return form1->PageControl1.ActivePage().Name(); }
};

} // namespace testsupport
