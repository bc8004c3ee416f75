#include "../wizard/WizardFixture.h"
#include "browser/OpenInBrowser.h"
#include "platform/Files.h"
#include "support/IsolatedDesktop.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteProgram;

namespace {

// Each kind of page is associated with a browser of another kind, so one
// desktop serves every case: pages (.htm) open with a browser in a folder
// in capitals, pictures with one under a "netscape" folder, XHTML with the
// desktop's web browser, CSV with an editor that is no browser at all.
class LauncherDesktop : public testsupport::IsolatedDesktop {
public:
    LauncherDesktop()
        : IsolatedDesktop(
              {
                  {"upper-ie", "\"@ROOT@/Program Files/IEXPLORE/Browser\" %u", "text/html;"},
                  {"netscape-viewer", "@ROOT@/netscape/viewer %f", "image/png;"},
                  {"web-browser", "web-browser %u", "application/xhtml+xml;x-scheme-handler/http;"},
                  {"html-editor", "html-editor %f", "text/csv;"},
              },
              {
                  {"text/html", "upper-ie"},
                  {"image/png", "netscape-viewer"},
                  {"application/xhtml+xml", "web-browser"},
                  {"x-scheme-handler/http", "web-browser"},
                  {"text/csv", "html-editor"},
              }),
          upperIe(root / "Program Files/IEXPLORE/Browser"), netscape(root / "netscape/viewer"),
          webBrowser(bin + "/web-browser") {
        std::filesystem::create_directories(root / "Program Files/IEXPLORE");
        std::filesystem::create_directories(root / "netscape");
        for (const std::string& program : {upperIe, netscape, webBrowser, bin + "/html-editor",
                                           bin + "/navrun", bin + "/xdg-open"})
            WriteProgram(program, testsupport::RecorderScript);
        for (const char* name : {"shopper.htm", "page.png", "page.xhtml", "page.csv", "page.txt"})
            testsupport::WriteFile(files + "/" + name, "<html></html>\n");
        std::filesystem::create_directories(oddFolder);
        testsupport::WriteFile(oddFolder + "/page.csv", "a,b\n");
    }
    // Linux names may hold what the Windows command-line rules would change.
    const std::string oddFolder = files + "/two  blanks\ta \"quote\" back\\slash\\\"x\\";
    const std::string upperIe;
    const std::string netscape;
    const std::string webBrowser;
};

const LauncherDesktop& Desktop() {
    static const LauncherDesktop desktop;
    return desktop;
}

// Before main: GIO must see this desktop from its first use on.
[[maybe_unused]] const LauncherDesktop& madeBeforeMain = Desktop();

class LauncherTest : public testsupport::WizardTest {
protected:
    std::string settings = Desktop().root / "config/pricory";

    void SetUp() override {
        // GIO reads the desktop's folders from these at its first use; the
        // fixture's own folders would hide the desktop.
        ::setenv("HOME", (Desktop().root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Desktop().root / "config").c_str(), 1);
        WizardTest::SetUp();
        testsupport::ClearRecords(Desktop().records);
        std::filesystem::remove_all(settings);
        app::MainDir = Desktop().files + "/";
        // The fixture's own settings folder is not where GIO's desktop is.
        profiles = platform::ProfileFiles{{settings, Desktop().root / "defaults"}};
    }
    void TearDown() override {
        app::MainDir.clear();
        WizardTest::TearDown();
    }
    std::vector<std::string> LauncherArgs() {
        const auto record = testsupport::WaitForRecord(Desktop().records, "navrun");
        return record ? record->args : std::vector<std::string>{"(navrun did not run)"};
    }
    std::string Settings(const char* file) {
        const std::string path = settings + "/" + file;
        return Exists(path) ? ReadFile(path) : "(none)";
    }
    // Presses Show in Browser, noting every modal window that opens meanwhile.
    void OpenExpectingNoWindow(const std::function<void()>& press) {
        const auto watch = ui->WatchModalWindows();
        press();
        ui->Pause(50);
        EXPECT_FALSE(watch->SawOne()) << "no message and no dialog";
    }
};

TEST_F(LauncherTest, FirstPressFindsTheBrowserRecordsItAndStartsTheLauncher) {
    ShowMain();
    OpenExpectingNoWindow([&] { Click("ButtonShowShop"); });
    EXPECT_EQ(browser::BrowserPath, Desktop().upperIe) << "the path keeps its letter case";
    EXPECT_EQ(Settings("pricory.ini"), "[Settings]\r\nbrowser=" + Desktop().upperIe + "\r\n");
    EXPECT_EQ(Settings("navrun.ini"),
              "[WWW-BROWSER]\r\nPATH=" + Desktop().upperIe + "\r\nUSER SET=Y\r\n");
    EXPECT_EQ(LauncherArgs(),
              std::vector<std::string>{">file:///" + Desktop().files + "/shopper.htm"});
}

TEST_F(LauncherTest, SecondPressGoesStraightToTheLauncher) {
    ShowMain();
    Click("ButtonShowShop");
    ASSERT_EQ(LauncherArgs().size(), 1u);
    testsupport::ClearRecords(Desktop().records);
    std::filesystem::remove_all(settings);
    OpenExpectingNoWindow([&] { Click("ButtonShowShop"); });
    EXPECT_EQ(LauncherArgs(),
              std::vector<std::string>{">file:///" + Desktop().files + "/shopper.htm"});
    EXPECT_EQ(Settings("pricory.ini"), "(none)") << "no lookup, no writes";
    EXPECT_EQ(Settings("navrun.ini"), "(none)");
}

TEST_F(LauncherTest, NetscapeInAFolderNameOrTheDesktopsWebBrowserIsAccepted) {
    ShowMain();
    const struct {
        const char* page;
        std::string browser;
    } cases[] = {{"page.png", Desktop().netscape}, {"page.xhtml", Desktop().webBrowser}};
    for (const auto& c : cases) {
        browser::BrowserPath.clear();
        testsupport::ClearRecords(Desktop().records);
        OpenExpectingNoWindow([&] { form1->OpenInBrowser(Desktop().files + "/" + c.page); });
        EXPECT_EQ(browser::BrowserPath, c.browser) << c.page;
        EXPECT_EQ(Settings("navrun.ini"),
                  "[WWW-BROWSER]\r\nPATH=" + c.browser + "\r\nUSER SET=Y\r\n");
        EXPECT_EQ(LauncherArgs(),
                  std::vector<std::string>{">file:///" + Desktop().files + "/" + c.page});
    }
}

TEST_F(LauncherTest, NoBrowserSendsTheUserToOptionsThenToTheDesktopsOpener) {
    ShowMain();
    const std::string oddPage =
        Desktop().oddFolder.substr(Desktop().files.size() + 1) + "/page.csv";
    for (const std::string& page :
         {std::string("page.csv"), std::string("page.txt"), std::string("missing.htm"), oddPage}) {
        SCOPED_TRACE(page);
        testsupport::ClearRecords(Desktop().records);
        std::vector<std::string> seen;
        ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
            EXPECT_EQ(box.text, "Pricory cannot locate your browser. Please specify the path to "
                                "your browser in the Options dialog box.");
            EXPECT_EQ(box.caption, "Pricory");
            EXPECT_EQ(box.icon, testsupport::BoxIcon::None);
            seen.push_back("message");
            ui->AnswerNextWindow([&](const std::string& dialog) {
                seen.push_back(dialog);
                ClickIn("Button3");
            });
        });
        const std::string path = Desktop().files + "/" + page;
        form1->OpenInBrowser(path);
        EXPECT_EQ(seen, (std::vector<std::string>{"message", "FormOptions"}));
        EXPECT_EQ(browser::BrowserPath, "");
        const auto opener = testsupport::WaitForRecord(Desktop().records, "xdg-open");
        ASSERT_TRUE(opener);
        EXPECT_EQ(opener->args, std::vector<std::string>{path});
        EXPECT_FALSE(Exists(Desktop().records + "/navrun"));
        EXPECT_EQ(Settings("pricory.ini"), "(none)");
        EXPECT_EQ(Settings("navrun.ini"), "(none)");
    }
}

TEST_F(LauncherTest, OkInTheDialogGoesStraightOnToTheLauncher) {
    ShowMain();
    ui->AnswerNextMessage([&](const testsupport::MessageSeen&) {
        ui->AnswerNextWindow([&](const std::string& dialog) {
            ui->TypeInto(dialog, "EditBrowser", "/opt/chosen/browser");
            ClickIn("Button2");
        });
    });
    form1->OpenInBrowser(Desktop().files + "/page.csv");
    EXPECT_EQ(browser::BrowserPath, "/opt/chosen/browser");
    EXPECT_EQ(LauncherArgs(),
              std::vector<std::string>{">file:///" + Desktop().files + "/page.csv"});
    EXPECT_FALSE(Exists(Desktop().records + "/xdg-open"));
    EXPECT_EQ(Settings("navrun.ini"),
              "[WWW-BROWSER]\r\nPATH=/opt/chosen/browser\r\nUSER SET=Y\r\n");
}

TEST_F(LauncherTest, EmptyMainDirShowsTheBareNameFromTheCurrentFolder) {
    ShowMain();
    app::MainDir.clear();
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(Desktop().files);
    Click("ButtonShowShop");
    const auto args = LauncherArgs();
    std::filesystem::current_path(before);
    EXPECT_EQ(browser::BrowserPath, Desktop().upperIe);
    EXPECT_EQ(args, std::vector<std::string>{">file:///shopper.htm"});
}

TEST_F(LauncherTest, AMissingLauncherOrOpenerIsNotReported) {
    ShowMain();
    const std::string navrun = Desktop().bin + "/navrun";
    const std::string opener = Desktop().bin + "/xdg-open";
    std::filesystem::rename(navrun, navrun + ".away");
    std::filesystem::rename(opener, opener + ".away");
    // Nothing else on PATH may stand in for them.
    const testsupport::ScopedEnv path("PATH", Desktop().bin.c_str());
    OpenExpectingNoWindow([&] { Click("ButtonShowShop"); });
    EXPECT_EQ(browser::BrowserPath, Desktop().upperIe) << "the browser stays known";
    browser::BrowserPath.clear();
    ui->AnswerNextMessage([&](const testsupport::MessageSeen&) {
        ui->AnswerNextWindow([&](const std::string&) { ClickIn("Button3"); });
    });
    form1->OpenInBrowser(Desktop().files + "/page.csv"); // the hidden opener is missing too
    std::filesystem::rename(navrun + ".away", navrun);
    std::filesystem::rename(opener + ".away", opener);
    EXPECT_TRUE(MainVisible());
    EXPECT_TRUE(std::filesystem::is_empty(Desktop().records));
}

TEST_F(LauncherTest, ManyPressesLeaveNoChildUnreaped) {
    ShowMain();
    for (int i = 0; i < 200; ++i)
        form1->ButtonShowShopClick();
    // The launcher runs on its own; give every one time to end.
    (void)ui->WaitFor([] { return testsupport::ChildrenOfThisProcess().empty(); }, 60000);
    EXPECT_EQ(testsupport::ChildrenOfThisProcess(), std::vector<std::string>{});
}

// What a browser makes of a file address: the path it names.
std::string PathOfFileAddress(const std::string& address) {
    if (!address.starts_with("file:///"))
        return "(not a file address: " + address + ")";
    std::string path;
    for (std::size_t i = 7; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            path += char(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += address[i];
        }
    }
    return path;
}

// The launcher that ships, started by Show in Browser, with the browser that
// detection found: the browser must get the page itself, whatever its folder
// is called.
TEST_F(LauncherTest, TheLauncherGetsPathsThatSplittingWouldChangeWhole) {
    const testsupport::TempDir launcherDir;
    std::filesystem::create_symlink(NAVRUN_EXE, launcherDir / "navrun");
    const char* const oldPath = std::getenv("PATH");
    const std::string path = launcherDir.path() + ":" + (oldPath ? oldPath : "");
    const testsupport::ScopedEnv withRealLauncher("PATH", path.c_str());
    ShowMain();
    for (const std::string folder : {"two  blanks", "a\ttab", "a \"quote\"", "back\\slash",
                                     "trailing blank ", "all  of\tthem \"x\\\"y\\"}) {
        SCOPED_TRACE(folder);
        testsupport::ClearRecords(Desktop().records);
        app::MainDir = Desktop().files + "/" + folder + "/";
        std::filesystem::create_directories(app::MainDir);
        testsupport::WriteFile(app::MainDir + "shopper.htm", "<html></html>\n");
        OpenExpectingNoWindow([&] { Click("ButtonShowShop"); });
        ASSERT_EQ(browser::BrowserPath, Desktop().upperIe);
        const auto shown = testsupport::WaitForRecord(Desktop().records, "Browser");
        ASSERT_TRUE(shown) << "the launcher started no browser";
        ASSERT_EQ(shown->args.size(), 1u);
        EXPECT_EQ(PathOfFileAddress(shown->args[0]), app::MainDir + "shopper.htm")
            << shown->args[0];
    }
}

struct CommandCase {
    const char* path;
    const char* command;
};

void ExpectCommands(const std::vector<CommandCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(browser::LauncherCommand(c.path), c.command) << c.path;
}

TEST(LauncherCommand, TurnsThePathIntoAFileAddress) {
    ExpectCommands({
        {"/usr/share/pricory/shopper.htm", "navrun.exe >file:////usr/share/pricory/shopper.htm"},
        {"/tmp/a:b:c/shopper.htm", "navrun.exe >file:////tmp/a|b:c/shopper.htm"},
        {"shopper.htm", "navrun.exe >file:///shopper.htm"},
    });
    if (platform::PathSeparator() == '\\') {
        ExpectCommands({
            {"C:\\SHOPWIZ\\SHOPPER.HTM", "navrun.exe >file:///C|/SHOPWIZ/SHOPPER.HTM"},
            {"C:\\a:b\\shopper.htm", "navrun.exe >file:///C|/a:b/shopper.htm"},
            {"\\\\server\\share\\shopper.htm", "navrun.exe >file:///"
                                               "//server/share/shopper.htm"},
        });
    }
}

// Where "\" is no separator it is part of a name, and a name may hold what
// splitting the command line would change: such an address is quoted so that
// the launcher gets it whole. One blank at a time needs nothing, since the
// launcher joins its words with one.
TEST(LauncherCommand, QuotesAnAddressThatSplittingWouldChange) {
    if (platform::PathSeparator() != '/')
        GTEST_SKIP() << "paths here have short forms, which hold none of these";
    ExpectCommands({
        {"C:\\SHOPWIZ\\SHOPPER.HTM", "navrun.exe >file:///C|\\SHOPWIZ\\SHOPPER.HTM"},
        {"/home/a b/c d/shopper.htm", "navrun.exe >file:////home/a b/c d/shopper.htm"},
        {"/home/a\\b/c\\/shopper.htm", "navrun.exe >file:////home/a\\b/c\\/shopper.htm"},
        {"/home/a  b/shopper.htm", R"(navrun.exe ">file:////home/a  b/shopper.htm")"},
        {"/home/a\tb/shopper.htm", "navrun.exe \">file:////home/a\tb/shopper.htm\""},
        {"/home/a\"b/shopper.htm", R"(navrun.exe ">file:////home/a\"b/shopper.htm")"},
        {"/home/a\\\"b/shopper.htm", R"(navrun.exe ">file:////home/a\\\"b/shopper.htm")"},
        {"/home/shopper.htm ", R"(navrun.exe ">file:////home/shopper.htm ")"},
        {"/home/a  b\\", R"(navrun.exe ">file:////home/a  b\\")"},
        {"/tmp/a:b  c/shopper.htm", R"(navrun.exe ">file:////tmp/a|b  c/shopper.htm")"},
    });
}

} // namespace
