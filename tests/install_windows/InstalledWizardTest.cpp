// The installed wizard as a user meets it: pricory.exe started from the
// install folder that "cmake --install" laid out, its "main dir" in the
// Windows folder's "pricory.ini" as the installer writes it, the user's own
// settings and ad folder in the user's folders, and driven from
// this process through the system's window functions alone. The folder and a
// work folder of the test's own come from run-installed.sh, which lays them
// out and runs each group of cases under a time limit.
#include "OutsideDriver.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "support/CrLfLines.h"
#include "support/RestoredFile.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/WindowsFolder.h"
#include "support/win32/Records.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <oleacc.h>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Every window takes and shows texts of any script: they are wide ones.
constexpr const char* WideFormClass = "PricoryFormW";
constexpr const char* BoxClass = "#32770";
constexpr const char* HomeWarning = "You must enter your home page URL.";
constexpr const char* NoBrowser = "Pricory cannot locate your browser. Please specify the path "
                                  "to your browser in the Options dialog box.";

std::wstring Wide(const std::string& utf8) {
    const std::u16string units = text::Utf16FromUtf8(utf8);
    return {units.begin(), units.end()};
}

std::string Utf8(const std::wstring& wide) {
    return text::Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

// As UTF-8: the ANSI environment would give a folder outside the code page
// as a row of "?".
std::string FromEnvironment(const char* name) {
    const std::wstring wideName = Wide(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    std::wstring value(size, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (size == 0 || n == 0 || n >= size) {
        ADD_FAILURE() << name << " is not set: run the cases through run-installed.sh";
        return {};
    }
    value.resize(n);
    return Utf8(value);
}

std::string ShortForm(const std::string& path) {
    const std::wstring wide = Wide(path);
    std::wstring form(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetShortPathNameW(wide.c_str(), form.data(), static_cast<DWORD>(form.size()));
        if (n == 0)
            return path;
        if (n < form.size()) {
            form.resize(n);
            return Utf8(form);
        }
        form.resize(n);
    }
}

// A file address as the launcher writes it: the bytes of a character
// outside ASCII percent-encoded.
std::string Addressed(const std::string& path) {
    std::string address;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            address += c;
            continue;
        }
        constexpr char Hex[] = "0123456789ABCDEF";
        address += '%';
        address += Hex[byte >> 4];
        address += Hex[byte & 0x0F];
    }
    return address;
}

std::string ProfileString(const std::string& file, const char* section, const char* key) {
    std::string value(32768, '\0');
    value.resize(::GetPrivateProfileStringA(section, key, "", value.data(),
                                            static_cast<DWORD>(value.size()), file.c_str()));
    return value;
}

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Whether the system refuses to write into a read-only file: Windows does;
// Wine run as root does not, as root's writes pass every file's mode.
// Byte for byte, with a hex dump around the first difference when not.
void ExpectSameBytes(const std::string& seen, const std::string& wanted) {
    EXPECT_TRUE(seen == wanted) << outside::HexAroundFirstDifference(seen, wanted);
}

// The Windows folder's pages open with the test's fake browser for as long
// as the object lives, set in the prefix's registry as an installed browser
// sets itself; what ".htm" named before is put back afterwards.
class HtmAssociation {
public:
    explicit HtmAssociation(const std::string& browser) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            existed_ = true;
            DWORD type = 0;
            DWORD size = 0;
            if (::RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                type == REG_SZ) {
                std::string value(size, '\0');
                ::RegQueryValueExA(key, nullptr, nullptr, &type,
                                   reinterpret_cast<BYTE*>(value.data()), &size);
                value.resize(value.find('\0') == std::string::npos ? value.size()
                                                                   : value.find('\0'));
                saved_ = value;
            }
            ::RegCloseKey(key);
        }
        const std::string command = "\"" + browser + "\" \"%1\"";
        set_ = Set(".htm", ProgId) && Set(std::string(ProgId) + "\\shell\\open\\command", command);
    }
    HtmAssociation(const HtmAssociation&) = delete;
    HtmAssociation& operator=(const HtmAssociation&) = delete;
    ~HtmAssociation() {
        const std::string base = ProgId;
        for (const std::string& key :
             {base + "\\shell\\open\\command", base + "\\shell\\open", base + "\\shell", base})
            ::RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
        if (!existed_) {
            ::RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm");
        } else if (saved_) {
            (void)Set(".htm", *saved_);
        } else {
            HKEY key = nullptr;
            if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_SET_VALUE, &key) ==
                ERROR_SUCCESS) {
                ::RegDeleteValueA(key, nullptr);
                ::RegCloseKey(key);
            }
        }
    }
    [[nodiscard]] bool IsSet() const { return set_; }

private:
    static constexpr const char* ProgId = "PricoryOutsideTest.Page";
    static bool Set(const std::string& key, const std::string& value) {
        return ::RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(),
                              static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
    }
    bool existed_ = false;
    std::optional<std::string> saved_;
    bool set_ = false;
};

// The user's own folders (APPDATA, LOCALAPPDATA) are in the work folder,
// emptied for each case, and given to the programs started. The settings
// files of the Windows folder, the installation's defaults, and the ".htm"
// association are shared by every program of the prefix: ctest's locks keep
// the other tests away, and each is put back as it was found.
class InstalledWizard : public ::testing::Test {
protected:
    const std::string install = FromEnvironment("PRICORYTEST_INSTALL_FOLDER");
    const std::string work = FromEnvironment("PRICORYTEST_WORK_FOLDER");
    const testsupport::RestoredFile installed{testsupport::WindowsFolder() + "\\pricory.ini"};
    const testsupport::RestoredFile installedLauncher{testsupport::WindowsFolder() +
                                                      "\\navrun.ini"};
    const std::string appData = work + "\\AppData\\Roaming";
    const std::string localAppData = work + "\\AppData\\Local";
    const std::string settings = appData + "\\Pricory\\pricory.ini";
    const std::string launcherSettings = appData + "\\Pricory\\navrun.ini";
    const std::string adFolder = localAppData + "\\Pricory\\shopad";
    // Under a folder named as the browser the wizard recognises by its path.
    const std::string browser = work + "\\Netscape\\browser.exe";
    const std::string record = work + "\\browser-record.txt";
    const HtmAssociation association{browser};
    std::unique_ptr<outside::StartedProgram> program;
    HWND main = nullptr;
    bool shown_ = false;

    void SetUp() override {
        ASSERT_FALSE(install.empty() || work.empty());
        ASSERT_TRUE(association.IsSet());
        ::CreateDirectoryA((work + "\\Netscape").c_str(), nullptr);
        // The fake browser writes the command line it got into the record.
        ASSERT_TRUE(::CopyFileA((platform::ExecutableDir() + "\\pricorytest-recorder.exe").c_str(),
                                browser.c_str(), FALSE));
        ::DeleteFileA(record.c_str());
        std::error_code ec;
        std::filesystem::remove_all(work + "\\AppData", ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    void TearDown() override { ShowWhatWasSeen(); }

    testsupport::EnvironmentChanges UsersFolders() const {
        return {{"APPDATA", appData}, {"LOCALAPPDATA", localAppData}};
    }

    // Once, while the program still runs: its windows as the case left them.
    void ShowWhatWasSeen() {
        if (!HasFailure() || !program || shown_)
            return;
        shown_ = true;
        std::cout << "The windows of pricory.exe when the case failed:\n"
                  << outside::Describe(program->Id()) << std::flush;
    }

    // "main dir" as the installer writes it: the folder with its backslash.
    void GiveMainDir(const std::string& value) {
        WriteFile(installed.path(), "[Settings]\r\nmain dir=" + value + "\r\n");
    }
    void GiveUserSettings(const std::string& contents) {
        std::filesystem::create_directories(appData + "\\Pricory");
        WriteFile(settings, contents);
    }

    void Start(const std::string& workingDir = {}) {
        program = std::make_unique<outside::StartedProgram>(
            install + "\\pricory.exe",
            testsupport::EnvironmentChanges{{"PRICORYTEST_RECORD", record},
                                            {"APPDATA", appData},
                                            {"LOCALAPPDATA", localAppData}},
            workingDir);
        main = outside::WaitForMainWindow(*program, WideFormClass, "Pricory");
        ASSERT_NE(main, nullptr) << "no main window; the program showed:\n"
                                 << outside::Describe(program->Id());
    }

    HWND Button(const char* caption, HWND in = nullptr) const {
        return outside::FindControl(in ? in : main, "Button", caption);
    }

    // Presses a button of the main window and fails when there is none.
    void Press(const char* caption) {
        HWND button = Button(caption);
        ASSERT_NE(button, nullptr) << "no button \"" << caption << "\"";
        outside::Click(button);
    }

    void TickCustom() {
        HWND box = Button("I want to create a custom comparison shopper");
        ASSERT_NE(box, nullptr);
        outside::Click(box);
        ASSERT_TRUE(outside::WaitUntil([&] { return outside::IsChecked(box); }));
    }

    HWND Memo() const { return outside::FindMultiLineEdit(main); }

    // Next on the first page, then the code page with the code in its box.
    void NextToTheCode() {
        ASSERT_NO_FATAL_FAILURE(Press("Next &>"));
        ASSERT_TRUE(outside::WaitUntil([&] {
            HWND memo = Memo();
            return memo && ::IsWindowVisible(memo) && !outside::TextOf(memo).empty();
        })) << "the code page did not show";
    }

    // The message box the program shows with the caption "Pricory".
    HWND WaitForMessage() const {
        return outside::WaitForWindow(program->Id(), BoxClass, "Pricory", 10000);
    }

    void PressOk(HWND box) {
        HWND ok = Button("OK", box);
        ASSERT_NE(ok, nullptr) << "the message box has no OK button";
        outside::Click(ok);
        ASSERT_TRUE(outside::WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }))
            << "the message box stayed";
    }

    // "Pricory cannot locate your browser", then the Options dialog, left by
    // Cancel.
    void AnswerNoBrowserFound() {
        HWND box = WaitForMessage();
        ASSERT_NE(box, nullptr) << "no message";
        EXPECT_EQ(::GetWindow(box, GW_OWNER), main);
        const auto texts = outside::StaticTexts(box);
        EXPECT_NE(std::find(texts.begin(), texts.end(), NoBrowser), texts.end())
            << "the message shows: " << ::testing::PrintToString(texts);
        EXPECT_EQ(outside::IconOf(box), nullptr) << "this message has no icon";
        ASSERT_NO_FATAL_FAILURE(PressOk(box));
        HWND options = outside::WaitForWindow(program->Id(), WideFormClass, "Options", 10000);
        ASSERT_NE(options, nullptr) << "the Options dialog did not open";
        HWND cancel = Button("Cancel", options);
        ASSERT_NE(cancel, nullptr);
        outside::Click(cancel);
        ASSERT_TRUE(outside::WaitUntil([&] { return !::IsWindowVisible(options); }));
    }

    // The close box ends the program, with status 0.
    void CloseByTheCloseBox() {
        ShowWhatWasSeen();
        ASSERT_NE(main, nullptr);
        outside::PressCloseBox(main);
        const auto status = program->WaitForExit(15000);
        ASSERT_TRUE(status) << "still running after the close box";
        EXPECT_EQ(*status, 0u);
    }

    // The command line the fake browser was started with, as words, once it
    // has run.
    std::optional<std::vector<std::string>> BrowserWords(int timeoutMs = 15000) const {
        const auto text = testsupport::WaitForRecord(record, timeoutMs);
        if (!text)
            return std::nullopt;
        return platform::SplitCommandLine(text->substr(0, text->find('\n')));
    }

    // Show in Browser, then the command line the fake browser was started
    // with: its path and the address; nothing when it did not run.
    std::vector<std::string> ShowInBrowserToTheFake() {
        Press("Show in Browser");
        const auto words = BrowserWords();
        if (!words || words->size() != 2) {
            ADD_FAILURE() << "the fake browser did not run with one address: "
                          << ::testing::PrintToString(words.value_or(std::vector<std::string>{}));
            return {};
        }
        return *words;
    }

    // The wizard passes the page's short form; the launcher gives the browser
    // the address with the drive's colon back.
    std::string InstalledPageAddress() const {
        return "file:///" + Addressed(Slashed(ShortForm(install + "\\shopper.htm")));
    }

    // What the installed pricory-code prints for the same entries.
    std::string CodeCommandOutput(std::vector<std::string> args,
                                  const std::string& workingDir = {}) const {
        testsupport::ProgramRun run;
        run.program = install + "\\pricory-code.exe";
        run.args = std::move(args);
        run.workingDir = workingDir;
        run.env = UsersFolders();
        return testsupport::RunProgram(run).out;
    }

    // The help viewer's text for the shown page.
    std::string HelpViewerText() {
        Press("&Help");
        HWND viewer = nullptr;
        EXPECT_TRUE(outside::WaitUntil([&] {
            for (HWND w : outside::TopWindows(program->Id(), WideFormClass))
                if (outside::TextOf(w).starts_with("Pricory Help"))
                    viewer = w;
            return viewer != nullptr;
        })) << "no help viewer";
        return viewer ? outside::TextOf(outside::FindMultiLineEdit(viewer)) : std::string{};
    }
};

struct CodeCase {
    const char* name;
    bool custom;
    bool compact;
    std::string title, home, logo; // typed when custom
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class InstalledWizardCode : public InstalledWizard,
                            public ::testing::WithParamInterface<CodeCase> {};

// Next and Copy: the clipboard holds the code byte for byte, CR LF and all,
// as pricory-code prints it for the same entries.
TEST_P(InstalledWizardCode, CopyPutsWhatTheCodeCommandPrintsOnTheClipboard) {
    const CodeCase& c = GetParam();
    GiveMainDir(install + "\\");
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<std::string> options;
    if (c.custom) {
        ASSERT_NO_FATAL_FAILURE(TickCustom());
        for (const auto& [label, text, option] :
             {std::tuple{"Title for your Comparison Shopper ", c.title, "--title"},
              std::tuple{"Your Home Page URL", c.home, "--home"},
              std::tuple{"URL for your custom logo (Optional)", c.logo, "--logo"}}) {
            HWND box = outside::ControlLabelledBy(main, label);
            ASSERT_NE(box, nullptr) << "no box after \"" << label << "\"";
            ASSERT_TRUE(outside::SetText(box, text));
            options.insert(options.end(), {option, text});
        }
        options.push_back("--custom");
    }
    if (c.compact) {
        HWND compact = Button("Compact");
        ASSERT_NE(compact, nullptr);
        outside::Click(compact);
        ASSERT_TRUE(outside::WaitUntil([&] { return outside::IsChecked(compact); }));
        options.push_back("--compact");
    }
    outside::EmptyTheClipboard();
    ASSERT_NO_FATAL_FAILURE(NextToTheCode());
    ASSERT_NO_FATAL_FAILURE(Press("Copy"));
    std::optional<std::string> copied;
    EXPECT_TRUE(outside::WaitUntil([&] {
        copied = outside::ClipboardText();
        return copied && !copied->empty();
    })) << "nothing on the clipboard";

    if (c.custom) {
        // The user's own ad folder, before pricory-code fills it again.
        EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), ReadFile(install + "\\sa.dat"));
        EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), ReadFile(install + "\\b.dat"));
    } else {
        EXPECT_FALSE(Exists(localAppData)) << "the standard code touches no file";
    }
    EXPECT_FALSE(Exists(install + "\\shopad")) << "the install folder is not the user's";
    const std::string printed = CodeCommandOutput(options);
    ASSERT_FALSE(testsupport::CrLfLines(printed).empty()) << "pricory-code printed:\n" << printed;
    ExpectSameBytes(copied.value_or(""), printed);
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, InstalledWizardCode,
    ::testing::Values(CodeCase{"standard_full", false, false, {}, {}, {}},
                      CodeCase{"custom_compact", true, true, "Joe's \"Best\" <Shop> & %s",
                               "http://www.example.com/shop/", "http://www.example.com/logo.gif"}),
    [](const auto& info) { return std::string{info.param.name}; });

using InstalledWizardHome = InstalledWizard;

// The custom check box with the home page box as it starts ("http://"): the
// warning, owned by the main window, and after OK the focus in that box.
TEST_F(InstalledWizardHome, NextWithTheInitialHomePageWarnsThenFocusesTheBox) {
    GiveMainDir(install + "\\");
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND home = outside::ControlLabelledBy(main, "Your Home Page URL");
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(outside::TextOf(home), "http://");
    ASSERT_NO_FATAL_FAILURE(TickCustom());
    ASSERT_NO_FATAL_FAILURE(Press("Next &>"));

    HWND box = WaitForMessage();
    ASSERT_NE(box, nullptr) << "no message box with the caption \"Pricory\"";
    EXPECT_EQ(::GetWindow(box, GW_OWNER), main) << "the message is owned by the main window";
    const auto texts = outside::StaticTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), HomeWarning), texts.end())
        << "the message shows: " << ::testing::PrintToString(texts);
    EXPECT_NE(outside::IconOf(box), nullptr) << "the warning has its icon";
    EXPECT_FALSE(::IsWindowEnabled(main)) << "the message is modal";
    ASSERT_NO_FATAL_FAILURE(PressOk(box));

    EXPECT_TRUE(outside::WaitUntil([&] { return outside::FocusIn(main) == home; }))
        << "the focus is in " << outside::ClassOf(outside::FocusIn(main)) << " \""
        << outside::TextOf(outside::FocusIn(main)) << "\"";
    EXPECT_FALSE(::IsWindowVisible(Memo())) << "the first page stays";
    EXPECT_FALSE(::IsWindowEnabled(Button("&< Back")));
    EXPECT_FALSE(Exists(localAppData)) << "nothing was composed";
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
}

using InstalledWizardBrowser = InstalledWizard;

// Show in Browser through the real launcher: the association names the fake,
// the wizard records it, and the launcher hands it the installed page.
TEST_F(InstalledWizardBrowser, ShowInBrowserReachesTheBrowserThroughTheLauncher) {
    GiveMainDir(install + "\\");
    const std::string defaults = ReadFile(installed.path());
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto words = ShowInBrowserToTheFake();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], InstalledPageAddress());

    // The path is lower-cased before anything is recorded, the short form
    // taken of that; both go into the user's own files, which navrun.exe
    // reads, and the installation's stay as they were.
    const std::string lowered = text::LowerAscii(browser);
    EXPECT_EQ(ProfileString(settings, "Settings", "browser"), lowered);
    EXPECT_EQ(ProfileString(settings, "Settings", "main dir"), "") << "the installer's alone";
    EXPECT_EQ(ProfileString(launcherSettings, "WWW-BROWSER", "PATH"), ShortForm(lowered));
    EXPECT_NE(ShortForm(lowered), lowered) << "the work folder's name has a short form";
    EXPECT_EQ(ProfileString(launcherSettings, "WWW-BROWSER", "USER SET"), "Y");
    EXPECT_EQ(ReadFile(installed.path()), defaults) << "byte for byte";
    EXPECT_FALSE(Exists(installedLauncher.path()));
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase(words[0], ShortForm(lowered))) << words[0];
    EXPECT_TRUE(outside::TopWindows(program->Id(), BoxClass).empty()) << "no message";
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
}

using InstalledWizardUnicode = InstalledWizard;

// Installed in a folder the ANSI code page cannot name, with "main dir" as
// the installer writes it there (UTF-8 with its mark): the help file opens
// and the sample page reaches the browser by its own name.
TEST_F(InstalledWizardUnicode, HelpAndTheSamplePageComeFromAFolderOutsideTheCodePage) {
    ASSERT_NE(install.find("\xE6\x97\xA5\xE6\x9C\xAC"), std::string::npos)
        << install << ": run through run-installed.sh with PRICORYTEST_INSTALL_UNDER";
    WriteFile(installed.path(), "\xEF\xBB\xBF[Settings]\r\nmain dir=" + install + "\\\r\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string help = HelpViewerText();
    EXPECT_NE(help.find("Pricory makes a comparison shopper"), std::string::npos) << help;
    EXPECT_EQ(help.find("could not be opened"), std::string::npos) << help;
    const auto words = ShowInBrowserToTheFake();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], InstalledPageAddress());
    EXPECT_EQ(words[1].find("%3F"), std::string::npos) << words[1];
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
}

using InstalledWizardClose = InstalledWizard;

TEST_F(InstalledWizardClose, TheCloseBoxEndsTheProgramWithZeroOnEitherPage) {
    GiveMainDir(install + "\\");
    for (const bool onCodePage : {false, true}) {
        SCOPED_TRACE(onCodePage ? "on the code page" : "on the first page");
        ASSERT_NO_FATAL_FAILURE(Start());
        if (onCodePage) {
            ASSERT_NO_FATAL_FAILURE(NextToTheCode());
        }
        ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
        EXPECT_TRUE(outside::TopWindows(program->Id()).empty()) << "a window stayed";
    }
}

// Settings and files as a user's machine may have them: no crash, nothing
// lost, the behaviour's message where it gives one.
using InstalledWizardBadInput = InstalledWizard;

// "main dir" is read into 256 bytes: of 300 characters the first 255 name
// the folder, as the help viewer's file name shows; the names built from it
// are longer than the system's "A" functions take, so the page is not found
// and no ad folder can be made, and the code is shown all the same.
TEST_F(InstalledWizardBadInput, AMainDirOf300CharactersIsCutTo255) {
    ASSERT_LT(install.size(), 240u);
    const std::string value = install + "\\" + std::string(300 - install.size() - 1, 'm');
    GiveMainDir(value);
    const std::string written = ReadFile(installed.path());
    const std::string cut = value.substr(0, 255);
    ASSERT_NO_FATAL_FAILURE(Start());

    const std::string help = HelpViewerText();
    EXPECT_NE(help.find(cut + "pricory.hlp"), std::string::npos) << help;
    EXPECT_EQ(help.find(value.substr(0, 256)), std::string::npos) << help;

    ASSERT_NO_FATAL_FAILURE(Press("Show in Browser"));
    ASSERT_NO_FATAL_FAILURE(AnswerNoBrowserFound());
    ASSERT_NO_FATAL_FAILURE(TickCustom());
    HWND home = outside::ControlLabelledBy(main, "Your Home Page URL");
    ASSERT_TRUE(outside::SetText(home, "http://www.example.com/"));
    ASSERT_NO_FATAL_FAILURE(NextToTheCode());
    ExpectSameBytes(outside::TextOf(Memo()),
                    CodeCommandOutput({"--custom", "--home", "http://www.example.com/"}));
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
    EXPECT_FALSE(BrowserWords(500)) << "no browser was started";
    EXPECT_EQ(ReadFile(installed.path()), written) << "the settings file is as it was";
    EXPECT_FALSE(Exists(appData)) << "nothing was recorded";
}

// Without "pricory.ini" the data files are the ones beside the program,
// whatever folder it was started in (as a shortcut's "Start in" gives it):
// the ad folder is filled from there, and the page there is shown.
TEST_F(InstalledWizardBadInput, WithoutTheSettingsFileTheProgramsFolderServes) {
    ASSERT_FALSE(Exists(installed.path()));
    const std::string folder = work + "\\start-in";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    WriteFile(folder + "\\b.dat", "not the installed banner");
    ASSERT_NO_FATAL_FAILURE(Start(folder));

    ASSERT_NO_FATAL_FAILURE(TickCustom());
    HWND home = outside::ControlLabelledBy(main, "Your Home Page URL");
    ASSERT_TRUE(outside::SetText(home, "http://www.example.com/"));
    ASSERT_NO_FATAL_FAILURE(NextToTheCode());
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), ReadFile(install + "\\b.dat"));
    EXPECT_FALSE(Exists(install + "\\shopad"));
    EXPECT_FALSE(Exists(folder + "\\shopad"));
    EXPECT_FALSE(Exists(settings)) << "composing writes no settings";

    ASSERT_NO_FATAL_FAILURE(Press("&< Back"));
    const auto words = ShowInBrowserToTheFake();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], InstalledPageAddress());
    EXPECT_EQ(ProfileString(settings, "Settings", "browser"), text::LowerAscii(browser));
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
    EXPECT_FALSE(Exists(installed.path()));
}

// A data file gone from the install folder: the page cannot be looked up, so
// no browser is found, and the user is sent to the Options dialog; the rest
// of the program goes on.
TEST_F(InstalledWizardBadInput, AMissingPageSendsTheUserToTheOptions) {
    GiveMainDir(install + "\\");
    const std::string page = install + "\\shopper.htm";
    const std::string aside = work + "\\shopper.htm.aside";
    ASSERT_TRUE(::MoveFileA(page.c_str(), aside.c_str()));
    struct PutBack {
        const std::string& from;
        const std::string& to;
        ~PutBack() { ::MoveFileA(from.c_str(), to.c_str()); }
    } putBack{aside, page};
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(Press("Show in Browser"));
    ASSERT_NO_FATAL_FAILURE(AnswerNoBrowserFound());
    ASSERT_NO_FATAL_FAILURE(NextToTheCode());
    ExpectSameBytes(outside::TextOf(Memo()), CodeCommandOutput({}));
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
    EXPECT_FALSE(BrowserWords(500)) << "no browser was started";
    EXPECT_FALSE(Exists(launcherSettings)) << "no browser was recorded";
    EXPECT_EQ(ProfileString(settings, "Settings", "browser"), "");
}

// A read-only "pricory.ini" of the user's is read as any other; the
// browser's record in it is refused, as Windows refuses to write into such a
// file, and the page is shown all the same.
TEST_F(InstalledWizardBadInput, AReadOnlySettingsFileStillStartsAndShowsThePage) {
    GiveMainDir(work + "\\nowhere\\");
    GiveUserSettings("[Settings]\r\nmain dir=" + install + "\\\r\n");
    const std::string written = ReadFile(settings);
    ASSERT_TRUE(::SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_NO_FATAL_FAILURE(Start());

    const auto words = ShowInBrowserToTheFake();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], InstalledPageAddress()) << "the user's main dir wins";
    EXPECT_EQ(ProfileString(launcherSettings, "WWW-BROWSER", "USER SET"), "Y");
    ASSERT_NO_FATAL_FAILURE(NextToTheCode());
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
    EXPECT_EQ(ReadFile(settings), written) << "the read-only file is as it was";
    EXPECT_NE(::GetFileAttributesA(settings.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    ::SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The names a screen reader would announce for the window and its
// controls, asked of the system's accessibility layer from outside, as a
// reader asks; a window without an accessible object is left out.
std::vector<std::string> AccessibleNames(HWND top) {
    static const bool comReady = SUCCEEDED(::CoInitialize(nullptr));
    EXPECT_TRUE(comReady) << "COM could not be started";
    std::vector<HWND> windows{top};
    ::EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::string> names;
    for (HWND w : windows) {
        IAccessible* accessible = nullptr;
        if (FAILED(::AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT),
                                                IID_IAccessible,
                                                reinterpret_cast<void**>(&accessible))) ||
            !accessible)
            continue;
        VARIANT self;
        ::VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (accessible->get_accName(self, &name) == S_OK && name) {
            names.push_back(text::Utf8FromUtf16(std::u16string_view{
                reinterpret_cast<const char16_t*>(name), ::SysStringLen(name)}));
            ::SysFreeString(name);
        }
        accessible->Release();
    }
    return names;
}

class InstalledWizardLibraries : public InstalledWizard {};

// A DLL named as a system library and put beside the program is never
// loaded: the program asks for the system's own by its full path. Windows
// takes such a DLL over the system's wherever the name is not one of its
// known DLLs, as the accessibility library's is not; Wine does the same for
// a library it is told to take natively first (WINEDLLOVERRIDES).
TEST_F(InstalledWizardLibraries, ALibraryPlantedBesideTheProgramIsNeverLoaded) {
    GiveMainDir(install + "\\");
    const std::string planted = install + "\\oleacc.dll";
    const std::string mark = install + "\\planted-library-loaded.txt";
    ASSERT_TRUE(::CopyFileA((platform::ExecutableDir() + "\\planted\\oleacc.dll").c_str(),
                            planted.c_str(), FALSE));
    struct Unplant {
        const std::string& dll;
        const std::string& mark;
        ~Unplant() {
            ::DeleteFileA(dll.c_str());
            ::DeleteFileA(mark.c_str());
        }
    } unplant{planted, mark};
    // run-installed.sh sets it for this group; without it Wine would take its
    // own library whatever the program asked for, and the case prove nothing.
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    ASSERT_TRUE(overrides && std::string_view(overrides).find("oleacc=n,b") != std::string::npos)
        << "WINEDLLOVERRIDES does not put a native oleacc first";
    ASSERT_NO_FATAL_FAILURE(Start());

    // The program loads the accessibility library when a reader first asks.
    const std::vector<std::string> names = AccessibleNames(main);
    EXPECT_NE(std::find(names.begin(), names.end(), "Your Home Page URL"), names.end())
        << "a reader hears: " << ::testing::PrintToString(names);
    EXPECT_FALSE(Exists(mark)) << "the planted DLL was loaded by: " << ReadFile(mark);
    ASSERT_NO_FATAL_FAILURE(CloseByTheCloseBox());
}

} // namespace
