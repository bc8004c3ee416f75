#include "startup/Startup.h"

#include "browser/BrowserPath.h"
#include "help/HelpViewer.h"
#include "options/OptionsNames.h"
#include "platform/AdFolder.h"
#include "settings/Settings.h"
#include "support/Driver.h"
#include "support/SystemRules.h"
#include "support/TempDir.h"
#include "wizard/WizardNames.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::AsSystemPath;
using testsupport::PerSystem;
using testsupport::Separator;
using testsupport::TempDir;

namespace {

// The real application, with a fault that can be switched on: the n-th
// window fails to build, as a broken form description would.
class FaultyApplication final : public toolkit::Application {
public:
    explicit FaultyApplication(toolkit::Application& real) : real_(real) {}
    int failOnForm = 0; // 1 for the first window made, 0 for none
    std::vector<std::string> errorsShown;
    int helpCommands = 0;
    bool helpHandlerSet = false;

    [[nodiscard]] std::string Title() const override { return real_.Title(); }
    void SetTitle(std::string_view title) override { real_.SetTitle(title); }
    [[nodiscard]] std::string HelpFile() const override { return real_.HelpFile(); }
    void SetHelpFile(std::string_view file) override { real_.SetHelpFile(file); }
    toolkit::Form& CreateForm(const toolkit::FormDescription& description) override {
        if (++formsMade_ == failOnForm)
            throw std::runtime_error("cannot build window " + description.name);
        return real_.CreateForm(description);
    }
    void Run() override { real_.Run(); }
    void Terminate() override { real_.Terminate(); }
    void HelpCommand(int command, int context) override {
        ++helpCommands;
        real_.HelpCommand(command, context);
    }
    void SetHelpHandler(HelpHandler handler) override {
        helpHandlerSet = static_cast<bool>(handler);
        real_.SetHelpHandler(std::move(handler));
    }
    void ShowException(const std::exception& error) override {
        errorsShown.emplace_back(error.what());
        real_.ShowException(error);
    }
    void ShowMessage(toolkit::Form& owner, std::string_view text, std::string_view caption,
                     toolkit::MessageIcon icon) override {
        real_.ShowMessage(owner, text, caption, icon);
    }
    [[nodiscard]] std::optional<std::string>
    ChooseFileToOpen(toolkit::Form& owner, std::string_view title, std::string_view filter,
                     std::string_view initialFile) override {
        return real_.ChooseFileToOpen(owner, title, filter, initialFile);
    }

private:
    toolkit::Application& real_;
    int formsMade_ = 0;
};

class StartupTest : public ::testing::Test {
protected:
    TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    testsupport::ScopedEnv home{"HOME", dir.path().c_str()};
    platform::ProfileFiles profiles{{dir / "config/pricory", dir / "defaults"}};
    std::unique_ptr<toolkit::Application> real = testsupport::MakeApplication();
    FaultyApplication application{*real};
    std::unique_ptr<testsupport::Driver> ui = testsupport::MakeDriver();

    void SetUp() override {
        settings::MainDir.clear();
        browser::BrowserPath.clear();
    }
    // The install folder as the system names it, ending with its separator,
    // as its installer writes it.
    const std::string installFolder = dir.path() + Separator();
    const std::string dataFolder = AsSystemPath(PRICORY_SOURCE_DIR "/data") + Separator();

    void GiveMainDir(const std::string& mainDir) {
        std::filesystem::create_directories(dir / "defaults");
        testsupport::WriteFile(dir / "defaults/pricory.ini",
                               "[Settings]\r\nmain dir=" + mainDir + "\r\n");
    }
    // Runs the whole program, doing steps once its main window is up.
    int RunWith(std::function<void()> steps) { return Run(application, std::move(steps)); }
    // Runs it again as a new process would: the windows of the run before
    // are gone, and nothing of it is left in memory but the settings files.
    int RunAgainWith(std::function<void()> steps) {
        // One application at a time: the one before goes first.
        real.reset();
        again.reset();
        settings::MainDir.clear();
        browser::BrowserPath.clear();
        again = testsupport::MakeApplication();
        return Run(*again, std::move(steps));
    }
    int Run(toolkit::Application& program, std::function<void()> steps) {
        ui->Soon([this, steps = std::move(steps)] {
            ASSERT_TRUE(ui->WaitFor([this] { return Visible(wizard::names::Window); }));
            steps();
        });
        return startup::RunPricory(program, profiles);
    }
    std::unique_ptr<toolkit::Application> again;
    // The path box of the Options dialog as the Options button opens it.
    std::string BrowserInOptions() {
        std::string shown = "(the dialog did not open)";
        ui->AnswerNextWindow([&](const std::string& dialog) {
            shown = ui->Control(dialog, options::names::EditBrowser)
                        .value_or(testsupport::ControlState{})
                        .text;
            ui->Click(dialog, options::names::ButtonCancel);
        });
        ui->Click(wizard::names::Window, wizard::names::ButtonOptions);
        return shown;
    }
    bool Visible(std::string_view window) {
        const auto state = ui->Window(window);
        return state && state->visible;
    }
};

TEST_F(StartupTest, StartsWithTheFirstPageAndEndsWithZeroByTheCloseBox) {
    GiveMainDir(installFolder);
    const int status = RunWith([&] {
        EXPECT_EQ(application.Title(), "Pricory");
        EXPECT_EQ(settings::MainDir, installFolder);
        EXPECT_EQ(application.HelpFile(), installFolder + "pricory.hlp>proc1");
        EXPECT_EQ(ui->Window(wizard::names::Window)->caption, "Pricory");
        const auto options = ui->Window(options::names::Window);
        ASSERT_TRUE(options) << "the dialog is made at start";
        EXPECT_FALSE(options->visible);
        EXPECT_TRUE(ui->Control(wizard::names::Window, wizard::names::GroupBuild)
                        .value_or(testsupport::ControlState{})
                        .visible)
            << "the first page is shown";
        ui->CloseBox(wizard::names::Window);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(application.errorsShown.empty());
}

// Linux looks in the current folder, bare names; Windows beside the program,
// where its installer puts the data files.
TEST_F(StartupTest, WithoutSettingsMainDirIsTheSystemsOwnAndTheHelpFileInIt) {
    const std::string unset = testsupport::MainDirWhenUnset();
    const int status = RunWith([&] {
        EXPECT_EQ(settings::MainDir, unset);
        EXPECT_EQ(application.HelpFile(), unset + "pricory.hlp>proc1");
        ui->Click(wizard::names::Window, wizard::names::ButtonClose);
    });
    EXPECT_EQ(status, 0);
}

// Linux makes the value name the folder; Windows uses it as it stands, and
// the help file's name is glued to the folder's last name, a plain prefix.
TEST_F(StartupTest, AMainDirWithoutItsSeparatorIsTakenByTheSystemsRule) {
    const std::string folder = dir.path() + Separator() + "md";
    GiveMainDir(folder);
    const std::string mainDir = PerSystem(folder + "/", folder);
    const int status = RunWith([&] {
        EXPECT_EQ(settings::MainDir, mainDir);
        EXPECT_EQ(application.HelpFile(), mainDir + "pricory.hlp>proc1");
        ui->Click(wizard::names::Window, wizard::names::ButtonClose);
    });
    EXPECT_EQ(status, 0);
}

TEST_F(StartupTest, HelpOpensTheViewerWithTheTopicOfThePage) {
    GiveMainDir(dataFolder);
    const int status = RunWith([&] {
        ui->Click(wizard::names::Window, wizard::names::ButtonHelp);
        ASSERT_TRUE(ui->WaitFor([&] { return Visible(help::HelpViewer::FormName("proc1")); }));
        const auto text =
            ui->Control(help::HelpViewer::FormName("proc1"), help::HelpViewer::MemoName);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text.starts_with("Building your comparison shopper"))
            << text->text.substr(0, 80);
        // Closing the viewer does not end the program; closing the main window does.
        ui->CloseBox(help::HelpViewer::FormName("proc1"));
        ui->Pause(50);
        EXPECT_TRUE(Visible(wizard::names::Window));
        ui->CloseBox(wizard::names::Window);
    });
    EXPECT_EQ(status, 0);
}

// The application and its windows outlive the run of the program: what is
// left of them must not reach the forms or the help viewer that are gone.
TEST_F(StartupTest, AfterTheRunTheWindowsLeftCallIntoNothingThatIsGone) {
    GiveMainDir(dataFolder);
    const int status = RunWith([&] {
        ui->Click(wizard::names::Window, wizard::names::ButtonHelp);
        ASSERT_TRUE(ui->WaitFor([&] { return Visible(help::HelpViewer::FormName("proc1")); }));
        ui->CloseBox(wizard::names::Window);
    });
    EXPECT_EQ(status, 0);
    const auto topic = ui->Control(help::HelpViewer::FormName("proc1"), help::HelpViewer::MemoName);
    ASSERT_TRUE(topic);
    EXPECT_FALSE(application.helpHandlerSet);
    const int asked = application.helpCommands;

    // The windows are still there: shown again, their buttons reach nothing.
    for (const char* window : {wizard::names::Window, options::names::Window}) {
        ASSERT_TRUE(ui->ShowAndActivate(window)) << window;
        ui->Click(window, window == std::string{wizard::names::Window}
                              ? wizard::names::ButtonHelp
                              : options::names::ButtonHelp);
    }
    EXPECT_EQ(application.helpCommands, asked) << "a handler of a form that is gone ran";
    application.HelpCommand(toolkit::HelpContextCommand, 1002);
    ui->Pause(50);
    EXPECT_EQ(ui->Control(help::HelpViewer::FormName("proc1"), help::HelpViewer::MemoName)->text,
              topic->text)
        << "the viewer that is gone was asked";
}

TEST_F(StartupTest, TheBrowserChosenInOptionsIsTheNextRunsToo) {
    const std::string chosen = dir.path() + Separator() + "My Browser.exe";
    testsupport::WriteFile(chosen, "");
    RunWith([&] {
        EXPECT_EQ(BrowserInOptions(), "");
        ui->AnswerNextWindow([&](const std::string& dialog) {
            ui->TypeInto(dialog, options::names::EditBrowser, chosen);
            ui->Click(dialog, options::names::ButtonOk);
        });
        ui->Click(wizard::names::Window, wizard::names::ButtonOptions);
        ui->CloseBox(wizard::names::Window);
    });
    ASSERT_EQ(browser::BrowserPath, chosen);
    EXPECT_EQ(RunAgainWith([&] {
                  EXPECT_EQ(browser::BrowserPath, chosen);
                  EXPECT_EQ(BrowserInOptions(), chosen);
                  ui->CloseBox(wizard::names::Window);
              }),
              0);
}

// Only a browser the user's own file names, and only one that is there, is
// taken at start; otherwise the run begins without one.
TEST_F(StartupTest, NoBrowserIsTakenFromTheDefaultsOrForAFileThatIsNotThere) {
    const std::string there = dir.path() + Separator() + "browser.exe";
    testsupport::WriteFile(there, "");
    const struct {
        const char* name;
        const char* folder;
        std::string browser;
    } cases[] = {
        {"the defaults' browser", "defaults", there},
        {"a browser that is gone", "config/pricory", dir.path() + Separator() + "gone.exe"},
        {"a folder", "config/pricory", dir.path()},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "config");
        std::filesystem::remove_all(dir / "defaults");
        std::filesystem::create_directories(dir / c.folder);
        testsupport::WriteFile(dir / (std::string{c.folder} + "/pricory.ini"),
                               "[Settings]\r\nbrowser=" + c.browser + "\r\n");
        const auto steps = [&] {
            EXPECT_EQ(browser::BrowserPath, "");
            EXPECT_EQ(BrowserInOptions(), "");
            ui->CloseBox(wizard::names::Window);
        };
        EXPECT_EQ(first ? RunWith(steps) : RunAgainWith(steps), 0);
        first = false;
    }
}

// The wizard's rule for the ad folder holds: the code is given and the failed
// copy shows only by its effect. A FIFO in the ad page's place, which a plain
// open() waits on for ever, froze the window at Next; it is refused at once.
// Where the system has no FIFOs, a folder stands there.
TEST_F(StartupTest, NextWithNoRegularFileForTheAdPageStillShowsTheCodeAtOnce) {
    const testsupport::ScopedEnv dataHome{"XDG_DATA_HOME", (dir / "data-home").c_str()};
    const std::string localAppData = dir.path() + Separator() + "Local";
    const testsupport::ScopedEnv local{"LOCALAPPDATA", localAppData.c_str()};
    const std::string data = dir.path() + Separator() + "data";
    std::filesystem::create_directories(data);
    const std::string adPage = data + Separator() + "sa.dat";
    const bool fifo = testsupport::MakeNoRegularFile(testsupport::NoRegularFile::Fifo, adPage);
    ASSERT_TRUE(fifo || testsupport::MakeNoRegularFile(testsupport::NoRegularFile::Folder, adPage));
    testsupport::WriteFile(data + Separator() + "b.dat", "banner");
    GiveMainDir(data + Separator());
    // Lets a stuck copy return after a while, so that it fails by its time:
    // only the writer, once its grace is over, lets it return.
    constexpr auto grace = std::chrono::seconds(5);
    const testsupport::FifoWriters writers{adPage, grace};
    std::string adFolder;
    std::chrono::steady_clock::duration took{};
    const int status = RunWith([&] {
        adFolder = platform::AdFolderLevels(settings::MainDir).back();
        ui->Click(wizard::names::Window, wizard::names::CheckWantCustom);
        ui->TypeInto(wizard::names::Window, wizard::names::EditShopURL, "http://www.example.com/");
        const auto start = std::chrono::steady_clock::now();
        ui->Click(wizard::names::Window, wizard::names::ButtonNext);
        took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(ui->ShownPage(wizard::names::Window, wizard::names::Pages),
                  wizard::names::PageCode);
        const auto code = ui->Control(wizard::names::Window, wizard::names::MemoShopCode);
        ASSERT_TRUE(code);
        EXPECT_NE(code->text.find("value=\"http://www.example.com/\""), std::string::npos)
            << code->text;
        EXPECT_FALSE(ui->AnyModalOpen()) << "the failure shows only by its effect";
        ui->Click(wizard::names::Window, wizard::names::ButtonClose);
    });
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, grace) << "Next waited on the " << (fifo ? "FIFO" : "folder");
    EXPECT_FALSE(std::filesystem::exists(adFolder + Separator() + "shopperad.htm"));
    EXPECT_EQ(testsupport::ReadFile(adFolder + Separator() + "banner.gif"), "banner");
}

TEST_F(StartupTest, AnErrorWhileStartingIsShownAndTheProgramStillEndsWithZero) {
    application.failOnForm = 2; // the Options dialog
    bool shown = false;
    ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
        EXPECT_EQ(box.caption, "Pricory");
        EXPECT_EQ(box.text, std::string{"cannot build window "} + options::names::Window);
        shown = true;
    });
    EXPECT_EQ(startup::RunPricory(application, profiles), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(
        application.errorsShown,
        std::vector<std::string>{std::string{"cannot build window "} + options::names::Window});
}

} // namespace
