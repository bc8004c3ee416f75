// Show in Browser on Windows: the pages' associations set in the registry,
// as an installed browser sets them, to programs of the test's own that
// write down how they were started; a fake launcher first on PATH; the
// user's settings in a folder of the test's own, and those of the Windows
// folder put back as they were at the end.
#include "LauncherSystem.h"
#include "options/OptionsNames.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "support/HttpHandler.h"
#include "support/RestoredFile.h"
#include "support/WindowsFolder.h"
#include "support/win32/Records.h"
#include "text/Text.h"
#include "wizard/WizardNames.h"

#include <algorithm>
#include <filesystem>
#include <windows.h>

using testsupport::ReadFile;

namespace launchertest {
namespace {

std::string Environment(const char* name) {
    std::string value(32767, '\0');
    value.resize(::GetEnvironmentVariableA(name, value.data(), 32767));
    return value;
}

// An extension's association, put back as it was found when the object goes.
class Association {
public:
    Association(std::string extension, std::string progId, const std::string& program)
        : extension_(std::move(extension)), progId_(std::move(progId)) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, extension_.c_str(), 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            std::string value(MAX_PATH, '\0');
            DWORD size = static_cast<DWORD>(value.size());
            DWORD type = 0;
            if (::RegQueryValueExA(key, nullptr, nullptr, &type,
                                   reinterpret_cast<BYTE*>(value.data()), &size) == ERROR_SUCCESS &&
                type == REG_SZ) {
                value.resize(value.find('\0'));
                saved_ = value;
            }
            ::RegCloseKey(key);
            existed_ = true;
        }
        const std::string command = "\"" + program + "\" \"%1\"";
        const std::string commandKey = progId_ + "\\shell\\open\\command";
        ok_ = ::RegSetValueA(HKEY_CLASSES_ROOT, extension_.c_str(), REG_SZ, progId_.c_str(),
                             static_cast<DWORD>(progId_.size())) == ERROR_SUCCESS &&
              ::RegSetValueA(HKEY_CLASSES_ROOT, commandKey.c_str(), REG_SZ, command.c_str(),
                             static_cast<DWORD>(command.size())) == ERROR_SUCCESS;
    }
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;
    ~Association() {
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, progId_.c_str());
        if (!existed_) {
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, extension_.c_str());
        } else if (saved_) {
            ::RegSetValueA(HKEY_CLASSES_ROOT, extension_.c_str(), REG_SZ, saved_->c_str(),
                           static_cast<DWORD>(saved_->size()));
        }
    }
    [[nodiscard]] bool Set() const { return ok_; }

private:
    std::string extension_;
    std::string progId_;
    bool existed_ = false;
    std::optional<std::string> saved_;
    bool ok_ = false;
};

// It writes how it was started into the records folder, under its name.
std::string FakeProgram() {
    return platform::ExecutableDir() + "\\pricorytest-recorder.exe";
}

// Pages (".htm") open with a browser whose path says "netscape" only in a
// folder's name, and with capitals; the test's own kinds open with a browser
// named in capitals, with an editor that is no browser, and with a program
// that is gone. One kind has nothing associated.
class LauncherDesktop {
public:
    LauncherDesktop()
        : pageBrowser(In("Program Files\\Netscape\\Communicator\\Browser.exe")),
          upperIe(In("Internet Explorer\\IEXPLORE.EXE")), editor(In("Page Editor\\editor.exe")),
          gone(In("Gone\\nothing.exe")), launcher(bin + "\\navrun.exe") {
        for (const std::string& program : {pageBrowser, upperIe, editor, launcher}) {
            std::filesystem::create_directories(program.substr(0, program.rfind('\\')));
            std::filesystem::copy_file(FakeProgram(), program);
        }
        std::filesystem::create_directories(records);
        std::filesystem::create_directories(files);
        for (const char* name : {"shopper.htm", "page.pricoryie", "page.pricoryedit",
                                 "page.pricorygone", "page.pricorynone"})
            testsupport::WriteFile(files + "\\" + name, "<html></html>\r\n");
        // Found by its bare name, as the system finds the launcher.
        ::SetEnvironmentVariableA("PATH", (bin + ";" + Environment("PATH")).c_str());
        ::SetEnvironmentVariableA("PRICORYTEST_RECORDS", records.c_str());
        // The user's own settings, the launcher's included, are the test's.
        ::SetEnvironmentVariableA("APPDATA", appData.c_str());

        arranged.files = files;
        arranged.pageBrowser = pageBrowser;
        arranged.otherBrowsers = {{"page.pricoryie", upperIe}};
        // The system's open operation starts the page's own program, when
        // there is one to start.
        arranged.noBrowser = {{"page.pricoryedit", "editor"},
                              {"page.pricorynone", ""},
                              {"page.pricorygone", ""},
                              {"missing.htm", ""}};
        arranged.pageForTheOpener = "page.pricoryedit";
        arranged.openerOfThatPage = "editor";
        arranged.chosenBrowser = "C:\\Chosen\\Browser.exe";
        arranged.maximized = std::to_string(SW_SHOWMAXIMIZED);
    }
    bool Associated() const {
        return pages.Set() && pictures.Set() && edited.Set() && goneProgram.Set() && web.Taken();
    }

    const testsupport::TempDir root;
    const std::string bin = In("bin");
    const std::string records = In("records");
    const std::string files = In("files");
    const std::string appData = In("AppData\\Roaming");
    const std::string pageBrowser;
    const std::string upperIe;
    const std::string editor;
    const std::string gone;
    const std::string launcher;
    const Association pages{".htm", "PricoryLauncherTest.Page", pageBrowser};
    const Association pictures{".pricoryie", "PricoryLauncherTest.Ie", upperIe};
    const Association edited{".pricoryedit", "PricoryLauncherTest.Edit", editor};
    const Association goneProgram{".pricorygone", "PricoryLauncherTest.Gone", gone};
    // Web addresses open with that Internet Explorer too, so that it is the
    // user's browser: named by an association where another program takes
    // them, it gives way to that one.
    const testsupport::HttpHandler web{upperIe};
    // The installation's defaults in the Windows folder, shared by the
    // prefix: none while the tests run, so only the user's files count.
    const testsupport::RestoredFile pricoryIni{testsupport::WindowsFolder() + "\\pricory.ini"};
    const testsupport::RestoredFile navrunIni{testsupport::WindowsFolder() + "\\navrun.ini"};
    Arrangement arranged;

private:
    std::string In(const std::string& name) const { return root.path() + "\\" + name; }
};

const LauncherDesktop& Desktop() {
    static const LauncherDesktop desktop;
    return desktop;
}

// The functions may keep what they read of a file; the test reads and
// removes the files behind them.
void ForgetProfile(const char* file) {
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

} // namespace

const Arrangement& Arranged() {
    return Desktop().arranged;
}

void PrepareTest() {
    ASSERT_TRUE(Desktop().Associated()) << "the registry took no association";
}

void ClearRecords() {
    for (const auto& entry : std::filesystem::directory_iterator(Desktop().records))
        std::filesystem::remove(entry.path());
}

std::string UsersSettingsFile(const char* file) {
    return Desktop().appData + "\\Pricory\\" + file;
}

void RemoveSettings() {
    for (const char* file : {"pricory.ini", "navrun.ini"}) {
        const std::string path = UsersSettingsFile(file);
        ForgetProfile(path.c_str());
        ::DeleteFileA(path.c_str());
    }
}

platform::ProfileFiles Profiles() {
    return platform::ProfileFiles{};
}

std::string Settings(const char* file) {
    const std::string path = UsersSettingsFile(file);
    ForgetProfile(path.c_str());
    return testsupport::Exists(path) ? ReadFile(path) : "(none)";
}

std::string AsBrowserPath(const std::string& program) {
    return text::LowerAscii(program);
}

std::string ShortForm(const std::string& path) {
    std::string shortPath(MAX_PATH, '\0');
    const DWORD n = ::GetShortPathNameA(path.c_str(), shortPath.data(), MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return path;
    shortPath.resize(n);
    return shortPath;
}

namespace {

// Where program leaves its record.
std::string RecordOf(const std::string& program) {
    return Desktop().records + "\\" + program;
}

// The record of program, as its command line and show state, once it has
// run.
std::optional<std::pair<std::string, std::string>> WaitForRecord(const std::string& program) {
    const auto text = testsupport::WaitForRecord(RecordOf(program), 10000);
    if (!text)
        return std::nullopt;
    const std::size_t brk = text->rfind('\n');
    return std::pair{text->substr(0, brk), text->substr(brk + 1)};
}

} // namespace

std::optional<Started> WaitForStart(const std::string& program) {
    const auto record = WaitForRecord(program);
    if (!record)
        return std::nullopt;
    std::vector<std::string> words = platform::SplitCommandLine(record->first);
    if (!words.empty())
        words.erase(words.begin());
    return Started{words, record->second};
}

bool HasStarted(const std::string& program) {
    return testsupport::Exists(RecordOf(program));
}

bool AnythingStarted() {
    return !std::filesystem::is_empty(Desktop().records);
}

LauncherAndOpenerAway::LauncherAndOpenerAway() {
    std::filesystem::rename(Desktop().launcher, Desktop().launcher + ".away");
    std::filesystem::rename(Desktop().editor, Desktop().editor + ".away");
}

LauncherAndOpenerAway::~LauncherAndOpenerAway() {
    std::filesystem::rename(Desktop().launcher + ".away", Desktop().launcher);
    std::filesystem::rename(Desktop().editor + ".away", Desktop().editor);
}

namespace {

// The install folder's long name holds blanks; the command line the launcher
// is started with holds none, since it carries the short form, and names the
// launcher bare, for the system to find.
TEST_F(LauncherTest, TheLauncherIsStartedMaximisedWithTheShortFormOfThePage) {
    const std::string folder = Arranged().files + "\\An Install Folder";
    std::filesystem::create_directories(folder);
    testsupport::WriteFile(folder + "\\shopper.htm", "<html></html>\r\n");
    settings::MainDir = folder + "\\";
    ShowMain();
    OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
    const auto record = WaitForRecord("navrun");
    ASSERT_TRUE(record) << "the launcher did not run";
    std::string carried = ShortForm(folder + "\\shopper.htm");
    ASSERT_EQ(carried.find(' '), std::string::npos) << "no short form: " << carried;
    ASSERT_EQ(carried[1], ':');
    carried[1] = '|';
    std::replace(carried.begin(), carried.end(), '\\', '/');
    EXPECT_EQ(record->first, "navrun.exe >file:///" + carried);
    EXPECT_EQ(record->second, std::to_string(SW_SHOWMAXIMIZED));
}

// Pages associated with today's browser, where it installs itself: accepted
// when the same program, by whatever name, also takes the http: addresses.
TEST_F(LauncherTest, TodaysBrowserIsKnownAsTheHandlerOfWebAddresses) {
    const testsupport::InstalledChrome chrome{FakeProgram()};
    ASSERT_TRUE(chrome.Made());
    const Association pages{".htm", "PricoryLauncherTest.Chrome", chrome.path};
    ASSERT_TRUE(pages.Set());
    std::string upper = chrome.path;
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const struct {
        const char* name;
        std::string handler;
        bool accepted;
    } cases[] = {
        {"the same path", chrome.path, true},
        {"its short form", ShortForm(chrome.path), true},
        {"in capitals", upper, true},
        {"another browser", Arranged().pageBrowser, false},
    };
    ShowMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::HttpHandler web{c.handler};
        ASSERT_TRUE(web.Taken());
        browser::BrowserPath.clear();
        ClearRecords();
        RemoveSettings();
        if (c.accepted) {
            ShowInTheBrowserFound(chrome.path);
        } else {
            std::vector<std::string> seen;
            ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
                seen.push_back(box.text);
                ui->AnswerNextWindow(
                    [&](const std::string&) { ClickIn(options::names::ButtonCancel); });
            });
            Click(wizard::names::ButtonShowShop);
            EXPECT_EQ(seen.size(), 1u) << "Pricory cannot locate your browser";
            EXPECT_EQ(browser::BrowserPath, "");
            EXPECT_EQ(Settings("pricory.ini"), "(none)");
            // The system's open operation starts the page's own program.
            EXPECT_TRUE(WaitForStart("chrome"));
        }
    }
}

// Internet Explorer is retired: named by the pages' association (".htm" left
// on the system's own page class) while another browser takes the web
// addresses, it would only hand the page over to that one, which is then the
// browser found and remembered. Where it takes them itself, it stays.
TEST_F(LauncherTest, InternetExplorerGivesWayToTheHandlerOfWebAddresses) {
    const testsupport::InstalledChrome chrome{FakeProgram()};
    ASSERT_TRUE(chrome.Made());
    const Association pages{".htm", "PricoryLauncherTest.Explorer", Desktop().upperIe};
    ASSERT_TRUE(pages.Set());
    const struct {
        const char* name;
        std::string handler;
        std::string browser;
    } cases[] = {
        {"another browser takes web addresses", chrome.path, chrome.path},
        {"it takes them itself", Desktop().upperIe, Desktop().upperIe},
    };
    ShowMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::HttpHandler web{c.handler};
        ASSERT_TRUE(web.Taken());
        browser::BrowserPath.clear();
        ClearRecords();
        RemoveSettings();
        ShowInTheBrowserFound(c.browser);
    }
}

// The launcher that ships, found beside the program as the installer puts
// it, with the browser that detection found: the browser gets the page.
TEST_F(LauncherTest, TheLauncherThatShipsShowsThePageInTheBrowserFound) {
    const std::string shipped = platform::ExecutableDir() + "\\" + NAVRUN_EXE_FROM_TESTS;
    ASSERT_TRUE(testsupport::Exists(shipped)) << shipped;
    const std::string path = Environment("PATH");
    const std::string folder = shipped.substr(0, shipped.rfind('\\'));
    ASSERT_TRUE(::SetEnvironmentVariableA("PATH", (folder + ";" + path).c_str()));
    ShowMain();
    OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
    const auto shown = WaitForRecord("Browser");
    ::SetEnvironmentVariableA("PATH", path.c_str());
    ASSERT_TRUE(shown) << "the launcher started no browser";
    EXPECT_FALSE(HasStarted("navrun")) << "the fake launcher ran instead";

    const std::string browser = AsBrowserPath(Arranged().pageBrowser);
    ASSERT_EQ(ShortForm(browser).find(' '), std::string::npos) << "no short form";
    EXPECT_EQ(Settings("navrun.ini"),
              "[WWW-BROWSER]\r\nPATH=" + ShortForm(browser) + "\r\nUSER SET=Y\r\n");
    const std::vector<std::string> words = platform::SplitCommandLine(shown->first);
    ASSERT_EQ(words.size(), 2u) << shown->first;
    EXPECT_EQ(words[0], ShortForm(browser)) << "the browser of navrun.ini";
    std::string page = ShortForm(Page("shopper.htm"));
    std::replace(page.begin(), page.end(), '\\', '/');
    EXPECT_EQ(words[1], "file:///" + page);
}

} // namespace
} // namespace launchertest
