// Show in Browser on a Linux desktop faked around the test: GIO's records of
// the default applications, recorder scripts on PATH in place of the
// launcher, the opener and the browsers.
#include "LauncherSystem.h"
#include "support/IsolatedDesktop.h"
#include "wizard/WizardNames.h"

#include <cstdlib>
#include <filesystem>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteProgram;

namespace launchertest {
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

        arranged.files = files;
        arranged.pageBrowser = upperIe;
        arranged.otherBrowsers = {{"page.png", netscape}, {"page.xhtml", webBrowser}};
        // The desktop's opener takes every page, there or not.
        const std::string oddPage = oddFolder.substr(files.size() + 1) + "/page.csv";
        arranged.noBrowser = {{"page.csv", "xdg-open"},
                              {"page.txt", "xdg-open"},
                              {"missing.htm", "xdg-open"},
                              {oddPage, "xdg-open"}};
        arranged.pageForTheOpener = "page.csv";
        arranged.openerOfThatPage = "xdg-open";
        arranged.chosenBrowser = "/opt/chosen/browser";
    }
    // Linux names may hold what the Windows command-line rules would change.
    const std::string oddFolder = files + "/two  blanks\ta \"quote\" back\\slash\\\"x\\";
    const std::string upperIe;
    const std::string netscape;
    const std::string webBrowser;
    const std::string settings = root / "config/pricory";
    Arrangement arranged;
};

const LauncherDesktop& Desktop() {
    static const LauncherDesktop desktop;
    return desktop;
}

// Before main: GIO must see this desktop from its first use on.
[[maybe_unused]] const LauncherDesktop& madeBeforeMain = Desktop();

} // namespace

const Arrangement& Arranged() {
    return Desktop().arranged;
}

void PrepareTest() {
    // GIO reads the desktop's folders from these at its first use; the
    // fixture's own folders would hide the desktop.
    ::setenv("HOME", (Desktop().root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Desktop().root / "config").c_str(), 1);
}

void ClearRecords() {
    testsupport::ClearRecords(Desktop().records);
}

void RemoveSettings() {
    std::filesystem::remove_all(Desktop().settings);
}

platform::ProfileFiles Profiles() {
    return platform::ProfileFiles{{Desktop().settings, Desktop().root / "defaults"}};
}

std::string Settings(const char* file) {
    const std::string path = Desktop().settings + "/" + file;
    return Exists(path) ? ReadFile(path) : "(none)";
}

// Names are case-sensitive here: the path must stay as it is to name the
// program at all.
std::string AsBrowserPath(const std::string& program) {
    return program;
}

// No short forms here.
std::string ShortForm(const std::string& path) {
    return path;
}

std::optional<Started> WaitForStart(const std::string& program) {
    const auto record = testsupport::WaitForRecord(Desktop().records, program);
    if (!record)
        return std::nullopt;
    return Started{record->args, {}};
}

bool HasStarted(const std::string& program) {
    return Exists(Desktop().records + "/" + program);
}

bool AnythingStarted() {
    return !std::filesystem::is_empty(Desktop().records);
}

// Nothing else on PATH may stand in for them.
LauncherAndOpenerAway::LauncherAndOpenerAway() {
    const std::string bin = Desktop().bin;
    std::filesystem::rename(bin + "/navrun", bin + "/navrun.away");
    std::filesystem::rename(bin + "/xdg-open", bin + "/xdg-open.away");
    const char* path = std::getenv("PATH");
    saved_ = path ? path : "";
    ::setenv("PATH", bin.c_str(), 1);
}

LauncherAndOpenerAway::~LauncherAndOpenerAway() {
    const std::string bin = Desktop().bin;
    ::setenv("PATH", saved_.c_str(), 1);
    std::filesystem::rename(bin + "/navrun.away", bin + "/navrun");
    std::filesystem::rename(bin + "/xdg-open.away", bin + "/xdg-open");
}

namespace {

TEST_F(LauncherTest, ManyPressesLeaveNoChildUnreaped) {
    ShowMain();
    for (int i = 0; i < 200; ++i)
        mainWindow->ButtonShowShopClick();
    // The launcher runs on its own; give every one time to end.
    (void)ui->WaitFor([] { return testsupport::ChildrenOfThisProcess().empty(); }, 60000);
    EXPECT_EQ(testsupport::ChildrenOfThisProcess(), std::vector<std::string>{});
    EXPECT_TRUE(HasStarted("navrun")) << "the presses started no launcher at all";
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
        ClearRecords();
        settings::MainDir = Desktop().files + "/" + folder + "/";
        std::filesystem::create_directories(settings::MainDir);
        testsupport::WriteFile(settings::MainDir + "shopper.htm", "<html></html>\n");
        OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
        ASSERT_EQ(browser::BrowserPath, Desktop().upperIe);
        const auto shown = WaitForStart("Browser");
        ASSERT_TRUE(shown) << "the launcher started no browser";
        ASSERT_EQ(shown->args.size(), 1u);
        EXPECT_EQ(PathOfFileAddress(shown->args[0]), settings::MainDir + "shopper.htm")
            << shown->args[0];
    }
}

} // namespace
} // namespace launchertest
