// The installed wizard on a real (virtual) X display, started and driven from
// outside as a user would: clicks at the controls' designed places, access
// keys, the clipboard read by another program, the title bar's close box.
#include "install/Installation.h"
#include "install/XScreen.h"
#include "support/IsolatedDesktop.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <vector>

using installtest::Geometry;
using installtest::PollUntil;
using installtest::Process;
using installtest::Screen;
using installtest::VirtualDisplay;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

// Designed places, relative to their containers.
struct Rect {
    int left, top, width, height;
};
constexpr Rect GroupBuild{20, 6, 649, 385};
constexpr Rect ButtonShowShop{72, 150, 153, 25};
constexpr Rect CheckWantCustom{20, 184, 249, 17};
constexpr Rect GroupCode{16, 8, 649, 361};
constexpr Rect ButtonCopy{16, 326, 57, 25};
constexpr Rect PanelButtons{0, 411, 688, 41};
constexpr Rect ButtonBack{504, 8, 75, 25};
constexpr Rect ButtonNext{592, 8, 75, 25};
constexpr Rect OptionsButtonCancel{157, 144, 75, 25};

struct Point {
    int x, y;
};

// The middle of a control on the screen: the window's client area, then
// each container, then half the control. The page control sits at 0, 0 and
// its page fills it; a window shown without a window manager has no frame.
Point Middle(const Geometry& window, std::initializer_list<Rect> containers, Rect control) {
    Point p{window.x + control.left + control.width / 2,
            window.y + control.top + control.height / 2};
    for (const Rect& c : containers) {
        p.x += c.left;
        p.y += c.top;
    }
    return p;
}

std::string Describe(const Geometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) +
           "+" + std::to_string(g.y);
}

bool AllLinesEndWithCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return !text.empty() && text.ends_with("\r\n");
}

// Keeps the variables that IsolatedDesktop sets, and puts them back when the
// desktop goes, so that one test's desktop does not outlive it.
class SavedEnvironment {
public:
    SavedEnvironment() {
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
              "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP", "PRICORY_TEST_RECORDS", "PATH"})
            saved_.emplace_back(name, std::getenv(name));
    }

private:
    std::list<testsupport::ScopedEnv> saved_;
};

// Which program the desktop opens pages with.
enum class Browser {
    // a program whose path holds "IExplore": accepted by its name
    ByName,
    // the desktop's handler of http: addresses: accepted as the web browser
    HttpHandler,
};

class BrowserDesktop : private SavedEnvironment, public testsupport::IsolatedDesktop {
public:
    explicit BrowserDesktop(Browser kind)
        : IsolatedDesktop(Apps(kind), Defaults(kind)),
          browser(kind == Browser::ByName ? root / "IExplore/browser" : bin + "/web-browser"),
          browserName(kind == Browser::ByName ? "browser" : "web-browser"),
          settings(root / "config/pricory"), runtime(root / "runtime") {
        fs::create_directories(root / "IExplore");
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        // No navrun here: the installed one, beside the wizard, must be used.
        for (const std::string& program : {root / "IExplore/browser", bin + "/web-browser",
                                           bin + "/other-browser", bin + "/xdg-open"})
            testsupport::WriteProgram(program, testsupport::RecorderScript);
    }

    const std::string browser;     // the program that pages open with
    const std::string browserName; // the name its record has
    const std::string settings;    // the user's Pricory settings folder
    const std::string runtime;     // XDG_RUNTIME_DIR

    [[nodiscard]] std::string Settings(const char* file) const {
        const std::string path = settings + "/" + file;
        return Exists(path) ? ReadFile(path) : "(none)";
    }

private:
    static std::vector<testsupport::DesktopApp> Apps(Browser kind) {
        if (kind == Browser::ByName)
            return {{"ie", "@ROOT@/IExplore/browser %u", "text/html;"},
                    {"other-browser", "other-browser %u", "x-scheme-handler/http;"}};
        return {{"web-browser", "web-browser %u", "text/html;x-scheme-handler/http;"}};
    }
    static std::vector<std::pair<std::string, std::string>> Defaults(Browser kind) {
        if (kind == Browser::ByName)
            return {{"text/html", "ie"}, {"x-scheme-handler/http", "other-browser"}};
        return {{"text/html", "web-browser"}, {"x-scheme-handler/http", "web-browser"}};
    }
};

class InstalledWizardTest : public ::testing::Test {
protected:
    TempDir temp;
    std::string prefix = temp / "prefix";
    std::string data = prefix + "/share/pricory";
    std::unique_ptr<BrowserDesktop> desktop;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Process> pricory;
    std::string mainWindow; // the main window's id
    Geometry mainGeometry;

    void SetUp() override {
        // navrun percent-encodes what a file address may not hold as it is;
        // the expected address below is the plain path.
        ASSERT_EQ(prefix.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789/-_."),
                  std::string::npos)
            << "the temporary folder's name needs no encoding: " << prefix;
        installtest::InstallInto(prefix);
    }

    void TearDown() override {
        if (pricory) {
            const bool wasRunning = pricory->Running();
            pricory->Stop();
            if (HasFailure() || wasRunning)
                std::cout << "pricory's output:\n" << pricory->Log() << '\n';
            EXPECT_FALSE(wasRunning) << "pricory was still running at the end of the test";
        }
        pricory.reset();
        if (display) {
            EXPECT_TRUE(display->Shutdown()) << "the virtual X server is still running";
        }
        if (screen && HasFailure())
            std::cout << "screenshots: " << screen->ShotsFolder() << '\n';
    }

    // The user's desktop, X server and screen; then the installed wizard,
    // started from the user's home, until its main window shows. A colour
    // scheme is given as a desktop's settings give it to every Qt program.
    void StartWizard(Browser kind, const std::string& colourScheme = "") {
        desktop = std::make_unique<BrowserDesktop>(kind);
        display = std::make_unique<VirtualDisplay>(temp.path());
        screen = std::make_unique<Screen>(*display, ShotsFolder());

        Process::Start start;
        start.program = prefix + "/bin/pricory";
        start.env = display->Env();
        if (!colourScheme.empty()) {
            testsupport::WriteFile(desktop->root / "config/kdeglobals", colourScheme);
            start.env["XDG_CURRENT_DESKTOP"] = "KDE";
            start.env["KDE_SESSION_VERSION"] = "5";
        }
        start.env["XDG_RUNTIME_DIR"] = desktop->runtime;
        start.env["QT_QPA_PLATFORM"] = std::nullopt; // as a user: Qt picks X itself
        // In a sanitizer build, leaks of the system's libraries are not ours.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        start.env["LSAN_OPTIONS"] = std::string{lsan ? lsan : ""} + (lsan && *lsan ? ":" : "") +
                                    "suppressions=" PRICORY_LSAN_SUPPRESSIONS
                                    ":print_suppressions=0";
        start.workingDir = desktop->root / "home";
        start.logPath = temp / "pricory.log";
        pricory = std::make_unique<Process>(start);

        mainWindow = screen->WaitForWindows("Pricory", 1).front();
        mainGeometry = screen->GeometryOf(mainWindow);
        EXPECT_EQ(Describe(mainGeometry),
                  Describe({(ScreenWidth - 688) / 2, (ScreenHeight - 452) / 2, 688, 452}))
            << "the designed client size, centred on the screen";
    }

    void Click(std::initializer_list<Rect> containers, Rect control) {
        const Point p = Middle(mainGeometry, containers, control);
        screen->Click(p.x, p.y);
    }
    void ClickCopy() { Click({GroupCode}, ButtonCopy); }

    // Presses Copy until the clipboard holds something other than before:
    // what comes back once the code page shows.
    std::string CopyCode(const std::optional<std::string>& before) {
        std::optional<std::string> copied;
        (void)PollUntil(
            [&] {
                ClickCopy();
                copied = screen->Clipboard();
                return copied && copied != before;
            },
            std::chrono::seconds(30));
        return copied ? *copied : "(the clipboard is empty)";
    }

    // What the installed code tool prints for these options, run with no
    // settings of the user's.
    std::string CodeToolOutput(std::vector<std::string> args) {
        const std::string home = temp / "code-tool-home";
        fs::create_directories(home);
        testsupport::ProgramRun run;
        run.program = prefix + "/bin/pricory-code";
        run.args = std::move(args);
        run.env = {{"HOME", home},
                   {"XDG_CONFIG_HOME", home + "/.config"},
                   {"XDG_DATA_HOME", std::nullopt}};
        const auto result = testsupport::RunProgram(run);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return result.out;
    }

    // The shopper page's address, as the launcher hands it to the browser.
    std::string ShopperPageAddress() const { return "file://" + data + "/shopper.htm"; }

    void ExpectBrowserShowedTheShopperPage() {
        const auto record = testsupport::WaitForRecord(desktop->records, desktop->browserName);
        ASSERT_TRUE(record) << "the browser was not started";
        EXPECT_EQ(record->args, std::vector<std::string>{ShopperPageAddress()});
        EXPECT_EQ(desktop->Settings("pricory.ini"),
                  "[Settings]\r\nbrowser=" + desktop->browser + "\r\n");
        EXPECT_EQ(desktop->Settings("navrun.ini"),
                  "[WWW-BROWSER]\r\nPATH=" + desktop->browser + "\r\nUSER SET=Y\r\n");
        for (const char* other : {"xdg-open", "other-browser"})
            EXPECT_FALSE(Exists(desktop->records + "/" + other)) << other << " was started";
    }

    void ExpectExitsWithStatusZero() {
        const std::optional<int> status = pricory->WaitForExit(std::chrono::seconds(60));
        ASSERT_TRUE(status) << "pricory did not end";
        EXPECT_EQ(*status, 0) << pricory->Log();
    }

private:
    static std::string ShotsFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string{info->test_suite_name()} + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        const std::string folder = std::string{PRICORY_SCREENSHOT_DIR} + "/" + name;
        fs::remove_all(folder);
        return folder;
    }
};

// The close box sends WM_DELETE_WINDOW; Alt+C presses the Close button.
enum class CloseBy { CloseButtonKey, CloseBox };

struct ShowInBrowserCase {
    const char* name;
    Browser browser;
    CloseBy close;
};

void PrintTo(const ShowInBrowserCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowInBrowser : public InstalledWizardTest,
                      public ::testing::WithParamInterface<ShowInBrowserCase> {};

TEST_P(ShowInBrowser, InstalledLauncherShowsTheInstalledPageThenTheWizardEndsCleanly) {
    const ShowInBrowserCase& c = GetParam();
    StartWizard(c.browser);
    screen->Shot("1-started");

    Click({GroupBuild}, ButtonShowShop);
    ExpectBrowserShowedTheShopperPage();
    screen->Shot("2-after-show-in-browser");

    if (c.close == CloseBy::CloseBox)
        screen->PressCloseBox(mainWindow);
    else
        screen->Keys(mainWindow, "alt+c");
    ExpectExitsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(
    Installed, ShowInBrowser,
    ::testing::Values(
        ShowInBrowserCase{"BrowserByNameClosedByAltC", Browser::ByName, CloseBy::CloseButtonKey},
        ShowInBrowserCase{"HttpHandlerClosedByCloseBox", Browser::HttpHandler, CloseBy::CloseBox}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST_F(InstalledWizardTest, UserWalksThroughTheWizard) {
    const std::string standard = CodeToolOutput({});
    ASSERT_TRUE(AllLinesEndWithCrLf(standard)) << standard;
    const std::string custom = CodeToolOutput({"--custom", "--home", "http://www.example.com/"});

    StartWizard(Browser::ByName);
    screen->MovePointerAway();
    screen->Shot("01-first-page");
    screen->Shot("wizard-first-page", mainWindow);

    // Next by its access key. The key reaches the wizard a moment after
    // xdotool returns, so Copy is pressed until the clipboard answers;
    // another program reads it while the wizard, which owns it, still runs.
    screen->Keys(mainWindow, "alt+greater");
    EXPECT_EQ(CopyCode(std::nullopt), standard) << "the standard shopper code, byte for byte";
    screen->MovePointerAway();
    screen->Shot("02-code-page");
    screen->Shot("wizard-code-page", mainWindow);

    // Back, then Options, both by their keys, pressed in order, so the
    // dialog opens over the first page.
    screen->Keys(mainWindow, "alt+less");
    screen->Keys(mainWindow, "alt+o");
    const std::string options = screen->WaitForWindows("Options", 1).front();
    const Geometry dialog = screen->GeometryOf(options);
    EXPECT_EQ(Describe(dialog), Describe({373, 306, 389, 185})) << "the dialog's designed place";
    screen->Shot("03-options");
    screen->Shot("options-dialog", options);
    const Point cancel = Middle(dialog, {}, OptionsButtonCancel);
    screen->Click(cancel.x, cancel.y);
    (void)screen->WaitForWindows("Options", 0);

    // A custom shopper with the home page box as it starts, "http://".
    Click({GroupBuild}, CheckWantCustom);
    Click({PanelButtons}, ButtonNext);
    std::vector<std::string> shown = screen->WaitForWindows("Pricory", 2);
    const std::string box = shown[0] == mainWindow ? shown[1] : shown[0];
    screen->Shot("04-home-page-warning");
    screen->Keys(box, "Return");
    shown = screen->WaitForWindows("Pricory", 1);
    EXPECT_EQ(shown.front(), mainWindow) << "the main window stays";

    // The warning left the focus in the home page box: what the user types
    // now completes the address, and the first page is still there to take
    // a second Next.
    screen->Type(mainWindow, "www.example.com/");
    screen->Shot("05-home-page-typed");
    Click({PanelButtons}, ButtonNext);
    EXPECT_EQ(CopyCode(standard), custom) << "the custom code for the typed address";
    screen->Shot("06-custom-code");
    // The user's own ad folder, in the data home.
    const std::string adFolder = desktop->root / "data/pricory/shopad";
    ASSERT_TRUE(Exists(adFolder + "/shopperad.htm")) << "the wizard filled no ad folder";
    EXPECT_EQ(ReadFile(adFolder + "/shopperad.htm"), ReadFile(data + "/sa.dat"));
    EXPECT_EQ(ReadFile(adFolder + "/banner.gif"), ReadFile(data + "/b.dat"));
    EXPECT_FALSE(Exists(data + "/shopad")) << "the install folder is left as installed";

    Click({PanelButtons}, ButtonBack);
    Click({GroupBuild}, ButtonShowShop);
    ExpectBrowserShowedTheShopperPage();
    screen->Shot("07-after-show-in-browser");

    screen->PressCloseBox(mainWindow);
    ExpectExitsWithStatusZero();
}

// A dark colour scheme, as a desktop's settings tool writes it.
constexpr const char* DarkScheme = "[Colors:Window]\n"
                                   "BackgroundNormal=66,66,66\n"
                                   "ForegroundNormal=240,240,240\n"
                                   "[Colors:View]\n"
                                   "BackgroundNormal=42,42,42\n"
                                   "ForegroundNormal=230,230,230\n"
                                   "[Colors:Button]\n"
                                   "BackgroundNormal=53,53,53\n"
                                   "ForegroundNormal=240,240,240\n"
                                   "[Colors:Selection]\n"
                                   "BackgroundNormal=48,140,198\n"
                                   "ForegroundNormal=255,255,255\n";

// The pictures of both windows on a dark desktop, beside those of the walk
// above on a light one. What is readable in them is measured in-process; this
// shows that the desktop's colours reach the installed program.
TEST_F(InstalledWizardTest, BothWindowsOnADarkDesktop) {
    StartWizard(Browser::ByName, DarkScheme);
    screen->MovePointerAway();
    const std::string firstPage = screen->Shot("wizard-first-page-dark", mainWindow);
    // Left of the group box, where the page shows only the window's colour.
    EXPECT_EQ(screen->PixelAt(firstPage, 8, 200), "srgb(66,66,66)");

    screen->Keys(mainWindow, "alt+greater");
    (void)CopyCode(std::nullopt); // the code page is shown
    screen->MovePointerAway();
    screen->Shot("wizard-code-page-dark", mainWindow);

    screen->Keys(mainWindow, "alt+less");
    screen->Keys(mainWindow, "alt+o");
    const std::string options = screen->WaitForWindows("Options", 1).front();
    screen->Shot("options-dialog-dark", options);
    const Point cancel = Middle(screen->GeometryOf(options), {}, OptionsButtonCancel);
    screen->Click(cancel.x, cancel.y);
    (void)screen->WaitForWindows("Options", 0);

    screen->PressCloseBox(mainWindow);
    ExpectExitsWithStatusZero();
}

} // namespace
