#pragma once

#include "../wizard/WizardFixture.h"
#include "support/SystemRules.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What Show in Browser meets, arranged by each system's own means: pages of
// several kinds in one folder, each kind associated with a program of the
// test's own that writes down how it was started, a launcher that does the
// same, and the settings files where the programs find them.
namespace launchertest {

// A program as the test saw it started.
struct Started {
    std::vector<std::string> args; // after the program's own name
    // The show state it was asked for (SW_ value), where the system passes
    // one on; empty elsewhere.
    std::string show;
};

struct Arrangement {
    std::string files; // the pages, "shopper.htm" among them
    // The program pages (".htm") are associated with: an accepted browser.
    std::string pageBrowser;
    // Pages of other kinds, and the accepted browser each opens with.
    std::vector<std::pair<std::string, std::string>> otherBrowsers;
    // Pages no browser is found for, and the program the system's opener
    // then shows each with ("" for none: nothing can open it there).
    std::vector<std::pair<std::string, std::string>> noBrowser;
    // One of them, whose program is there.
    std::string pageForTheOpener;
    std::string openerOfThatPage;
    // A browser a user types into the dialog.
    std::string chosenBrowser;
    // The show state a maximised start passes on, where one is.
    std::string maximized;
};

// Made once for the whole run.
const Arrangement& Arranged();

// Before each test's windows exist.
void PrepareTest();
// No program started yet, no settings written.
void ClearRecords();
void RemoveSettings();
[[nodiscard]] platform::ProfileFiles Profiles();
// A settings file as the programs left it, "(none)" when missing.
[[nodiscard]] std::string Settings(const char* file);

// BrowserPath as detection makes it of the associated program.
[[nodiscard]] std::string AsBrowserPath(const std::string& program);
// The short form of an existing path where the system has one, else the path.
[[nodiscard]] std::string ShortForm(const std::string& path);
// The launcher's one argument for a page: ">file:///" and the page's short
// form with its first colon as "|" and the separators as "/".
[[nodiscard]] inline std::string LauncherArgument(const std::string& page) {
    std::string carried = ShortForm(page);
    if (const std::size_t colon = carried.find(':'); colon != std::string::npos)
        carried[colon] = '|';
    for (char& c : carried) {
        if (c == testsupport::Separator())
            c = '/';
    }
    return ">file:///" + carried;
}

// Waits (bounded) for program ("navrun" for the launcher) to have started.
[[nodiscard]] std::optional<Started> WaitForStart(const std::string& program);
// Whether program has started, without waiting for it.
[[nodiscard]] bool HasStarted(const std::string& program);
// Whether anything at all was started since the records were cleared.
[[nodiscard]] bool AnythingStarted();

// The launcher and the opener of pageForTheOpener out of reach while it
// lives, so that starting them fails.
class LauncherAndOpenerAway {
public:
    LauncherAndOpenerAway();
    LauncherAndOpenerAway(const LauncherAndOpenerAway&) = delete;
    LauncherAndOpenerAway& operator=(const LauncherAndOpenerAway&) = delete;
    ~LauncherAndOpenerAway();

private:
    std::string saved_; // what the system's arrangement puts back
};

class LauncherTest : public testsupport::WizardTest {
protected:
    void SetUp() override {
        PrepareTest();
        WizardTest::SetUp();
        ClearRecords();
        RemoveSettings();
        settings::MainDir = Arranged().files + testsupport::Separator();
        // The programs' own settings files, where the launcher reads them.
        profiles = Profiles();
    }
    void TearDown() override {
        settings::MainDir.clear();
        WizardTest::TearDown();
    }
    // The program started again with the settings it left; the pages stay
    // its install folder, which no settings file here names.
    void StartAgain() {
        WizardTest::StartAgain();
        settings::MainDir = Arranged().files + testsupport::Separator();
    }
    [[nodiscard]] std::string Page(const std::string& name) const {
        return Arranged().files + testsupport::Separator() + name;
    }
    // How the launcher was started: its arguments, and its show state.
    std::pair<std::vector<std::string>, std::string> Launcher() {
        const auto started = WaitForStart("navrun");
        if (!started)
            return {{"(the launcher did not run)"}, {}};
        return {started->args, started->show};
    }
    std::pair<std::vector<std::string>, std::string> LauncherFor(const std::string& page) {
        return {{LauncherArgument(page)}, Arranged().maximized};
    }
    // Presses Show in Browser, noting every modal window that opens meanwhile.
    void OpenExpectingNoWindow(const std::function<void()>& press) {
        const auto watch = ui->WatchModalWindows();
        press();
        ui->Pause(50);
        EXPECT_FALSE(watch->SawOne()) << "no message and no dialog";
    }
    // Show in Browser, where detection finds program: it is BrowserPath,
    // recorded for the next run and for the launcher, which shows the page,
    // and nothing is asked.
    void ShowInTheBrowserFound(const std::string& program) {
        OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
        const std::string browser = AsBrowserPath(program);
        EXPECT_EQ(browser::BrowserPath, browser);
        EXPECT_EQ(Settings("pricory.ini"), "[Settings]\r\nbrowser=" + browser + "\r\n");
        EXPECT_EQ(Settings("navrun.ini"),
                  "[WWW-BROWSER]\r\nPATH=" + ShortForm(browser) + "\r\nUSER SET=Y\r\n");
        EXPECT_EQ(Launcher(), LauncherFor(Page("shopper.htm")));
    }
};

} // namespace launchertest
