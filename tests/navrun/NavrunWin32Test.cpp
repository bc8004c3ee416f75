#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Programs.h"
#include "support/RestoredFile.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/WindowsFolder.h"
#include "support/win32/Records.h"
#include "text/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <windows.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

std::string Folder(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

// The fake browser: it writes the command line it was started with into the
// file PRICORYTEST_RECORD names, then ends.
std::string RecorderExe() {
    return platform::ExecutableDir() + "\\pricorytest-recorder.exe";
}

// The built launcher, named from this test's folder.
std::string NavrunExe() {
    return platform::ExecutableDir() + "\\" + NAVRUN_EXE_FROM_TESTS;
}

// Pages of this kind open with the fake browser, through the prefix's
// registry: the system's opener finds it as it would find a real one. The
// extension is these tests' own, so no other test's association is touched.
constexpr const char* Extension = ".pricorynavrun";

void AssociateWithRecorder() {
    const std::string command = "\"" + RecorderExe() + "\" \"%1\"";
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, Extension, REG_SZ, "PricoryNavrunTest.Page", 22),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, "PricoryNavrunTest.Page\\shell\\open\\command",
                             REG_SZ, command.c_str(), static_cast<DWORD>(command.size())),
              ERROR_SUCCESS);
}

// What the wizard puts after ">": the path's first colon as "|", backslashes
// as slashes.
std::string Carried(std::string path) {
    if (const std::size_t colon = path.find(':'); colon != std::string::npos)
        path[colon] = '|';
    std::replace(path.begin(), path.end(), '\\', '/');
    return ">file:///" + path;
}

// The user's "navrun.ini" is in a folder of the test's own (APPDATA, for
// this process and the programs it starts); the Windows folder's, the
// installation's defaults, is one for the prefix: the tests hold ctest's
// lock on it and put back what they found.
class NavrunOnWindows : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    const std::string appData = In("Roaming");
    const testsupport::ScopedEnv appDataVariable{"APPDATA", appData.c_str()};
    const std::string userSettings = appData + "\\Pricory\\navrun.ini";
    const testsupport::RestoredFile defaults{testsupport::WindowsFolder() + "\\navrun.ini"};
    const std::string record = In("record.txt");
    const std::string browser = In("My Browser\\browser.exe"); // a folder name with a blank
    const std::string pages = In("pages");

    void SetUp() override {
        AssociateWithRecorder();
        ASSERT_TRUE(::CreateDirectoryA(Folder(browser).c_str(), nullptr));
        ASSERT_TRUE(::CopyFileA(RecorderExe().c_str(), browser.c_str(), FALSE));
        ASSERT_TRUE(::CreateDirectoryA(pages.c_str(), nullptr));
    }
    std::string In(const std::string& name) const { return dir.path() + "\\" + name; }

    void GiveUserSettings(const std::string& contents) {
        ::CreateDirectoryA(appData.c_str(), nullptr);
        ::CreateDirectoryA((appData + "\\Pricory").c_str(), nullptr);
        WriteFile(userSettings, contents);
    }
    void SetBrowser(const std::string& path) {
        GiveUserSettings("[WWW-BROWSER]\r\nPATH=" + path + "\r\nUSER SET=Y\r\n");
    }
    std::string MakePage(const std::string& name) {
        const std::string page = pages + "\\" + name;
        WriteFile(page, "<html></html>\r\n");
        return page;
    }
    testsupport::ProgramResult RunNavrun(std::vector<std::string> args) {
        testsupport::ProgramRun run;
        run.program = NavrunExe();
        run.args = std::move(args);
        run.env = {{"PRICORYTEST_RECORD", record}};
        return testsupport::RunProgram(run);
    }
    // The browser runs on its own: wait for what it wrote, with a bound.
    std::optional<std::vector<std::string>> RecordedWords(int tenthsOfASecond = 100) const {
        const auto text = testsupport::WaitForRecord(record, tenthsOfASecond * 100);
        if (!text)
            return std::nullopt;
        ::DeleteFileA(record.c_str());
        return platform::SplitCommandLine(text->substr(0, text->rfind('\n')));
    }
};

std::string ShortForm(const std::string& path) {
    const auto form = platform::ShortPathName(path);
    return form ? *form : path;
}

struct PageCase {
    const char* name;
    std::string page;        // in the pages folder
    bool shortForm;          // as the wizard passes it when there is one
    std::string addressTail; // the browser's address after the pages folder's
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class NavrunPage : public NavrunOnWindows, public ::testing::WithParamInterface<PageCase> {};

// The address the browser gets is percent-encoded UTF-8, whatever the path's
// code page: the ANSI "é" (0xE9) is "%C3%A9".
TEST_P(NavrunPage, TheBrowserGetsTheFilesAddressAsItsOneArgument) {
    const PageCase& c = GetParam();
    const std::string page = MakePage(c.page);
    SetBrowser(ShortForm(browser));
    const std::string passed = c.shortForm ? ShortForm(page) : page;
    // Started without quotes, a long path's blank splits it into two words.
    std::vector<std::string> args = platform::SplitCommandLine("x " + Carried(passed));
    args.erase(args.begin());
    const auto r = RunNavrun(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto words = RecordedWords();
    ASSERT_TRUE(words) << "the browser did not run";
    ASSERT_EQ(words->size(), 2u);
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase((*words)[0], ShortForm(browser))) << (*words)[0];
    std::string folder = c.shortForm ? ShortForm(pages) : pages;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string expected = "file:///" + folder + "/" + c.addressTail;
    if (c.shortForm) {
        // The short name of the page itself is the system's to choose.
        std::string shortPage = ShortForm(page);
        std::replace(shortPage.begin(), shortPage.end(), '\\', '/');
        expected = "file:///" + shortPage;
    }
    EXPECT_EQ((*words)[1], expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NavrunPage,
    ::testing::Values(PageCase{"short_form", "shopper.htm", true, ""},
                      PageCase{"long_path_with_a_blank", "my shopper.htm", false,
                               "my%20shopper.htm"},
                      PageCase{"ansi_letter", "caf\xE9.htm", false, "caf%C3%A9.htm"},
                      PageCase{"percent_and_hash", "50% #1.htm", false, "50%25%20%231.htm"}),
    [](const auto& info) { return std::string{info.param.name}; });

struct NoBrowserCase {
    const char* name;
    std::optional<std::string> settings; // navrun.ini, or none
};

class NavrunWithoutBrowser : public NavrunOnWindows,
                             public ::testing::WithParamInterface<NoBrowserCase> {};

void PrintTo(const NoBrowserCase& c, std::ostream* os) {
    *os << c.name;
}

// With no browser it can start, the launcher asks the system to open the
// address, which opens the page with the program associated with it.
TEST_P(NavrunWithoutBrowser, TheSystemOpensThePage) {
    const NoBrowserCase& c = GetParam();
    if (c.settings)
        GiveUserSettings(*c.settings);
    const std::string page = MakePage(std::string{"page"} + Extension);
    const auto r = RunNavrun({Carried(page)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto words = RecordedWords();
    ASSERT_TRUE(words) << "nothing was opened";
    ASSERT_EQ(words->size(), 2u);
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase((*words)[1], page)) << (*words)[1];
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NavrunWithoutBrowser,
    ::testing::Values(
        NoBrowserCase{"no_navrun_ini", std::nullopt},
        NoBrowserCase{"no_path", "[WWW-BROWSER]\r\nUSER SET=Y\r\n"},
        NoBrowserCase{"empty_path", "[WWW-BROWSER]\r\nPATH=\r\n"},
        NoBrowserCase{"missing_program", "[WWW-BROWSER]\r\nPATH=C:\\nowhere\\browser.exe\r\n"},
        NoBrowserCase{"not_a_program", "[WWW-BROWSER]\r\nPATH=C:\\windows\\win.ini\r\n"}),
    [](const auto& info) { return std::string{info.param.name}; });

// The user's own file comes first, key by key: its PATH, even an empty one,
// wins over the Windows folder's; without one, the Windows folder's counts.
TEST_F(NavrunOnWindows, TheUsersNavrunIniWinsOverTheWindowsFolders) {
    const std::string other = In("Other Browser\\browser.exe");
    ASSERT_TRUE(::CreateDirectoryA(Folder(other).c_str(), nullptr));
    ASSERT_TRUE(::CopyFileA(RecorderExe().c_str(), other.c_str(), FALSE));
    const std::string installed = "[WWW-BROWSER]\r\nPATH=" + ShortForm(other) + "\r\n";
    WriteFile(defaults.path(), installed);
    const std::string page = MakePage(std::string{"page"} + Extension);
    const struct {
        const char* what;
        std::optional<std::string> user;
        std::string started; // the program the record names
    } cases[] = {
        {"the user's browser", "[WWW-BROWSER]\r\nPATH=" + ShortForm(browser) + "\r\n", browser},
        {"the user's empty PATH", "[WWW-BROWSER]\r\nPATH=\r\n", RecorderExe()},
        {"no PATH of the user's", "[WWW-BROWSER]\r\nUSER SET=Y\r\n", other},
        {"no file of the user's", std::nullopt, other},
    };
    for (const auto& c : cases) {
        ::DeleteFileA(userSettings.c_str());
        if (c.user)
            GiveUserSettings(*c.user);
        const auto r = RunNavrun({Carried(page)});
        ASSERT_EQ(r.exitStatus, 0) << c.what << ": " << r.err;
        const auto words = RecordedWords();
        ASSERT_TRUE(words) << c.what << ": nothing was started";
        ASSERT_FALSE(words->empty());
        EXPECT_TRUE(text::EqualsIgnoringAsciiCase(ShortForm((*words)[0]), ShortForm(c.started)))
            << c.what << ": " << (*words)[0];
    }
    EXPECT_EQ(ReadFile(defaults.path()), installed) << "only read";
}

// As the wizard starts it: a command line with the bare name, maximised.
TEST_F(NavrunOnWindows, StartedAsTheWizardStartsIt) {
    const std::string page = MakePage("shopper.htm");
    SetBrowser(ShortForm(browser));
    const std::string navrunFolder = Folder(NavrunExe());
    ASSERT_TRUE(::SetEnvironmentVariableA("PRICORYTEST_RECORD", record.c_str()));
    std::string path(32767, '\0');
    path.resize(::GetEnvironmentVariableA("PATH", path.data(), 32767));
    ASSERT_TRUE(::SetEnvironmentVariableA("PATH", (navrunFolder + ";" + path).c_str()));
    const std::string line = "navrun.exe " + Carried(ShortForm(page));
    const bool started = platform::StartCommandLine(line, platform::ShowState::Maximized);
    ::SetEnvironmentVariableA("PATH", path.c_str());
    ASSERT_TRUE(started) << line;
    const auto words = RecordedWords();
    ASSERT_TRUE(words) << "the browser did not run";
    ASSERT_EQ(words->size(), 2u);
    std::string shortPage = ShortForm(page);
    std::replace(shortPage.begin(), shortPage.end(), '\\', '/');
    EXPECT_EQ((*words)[1], "file:///" + shortPage);
}

TEST_F(NavrunOnWindows, CommandLinesThatNameNoFileAreRefusedInOneLine) {
    SetBrowser(ShortForm(browser));
    const std::vector<std::vector<std::string>> cases = {
        {}, {"file:///C|/x.htm"}, {">http://www.example.com/"}, {">file:///"}};
    for (const auto& args : cases) {
        const auto r = RunNavrun(args);
        EXPECT_EQ(r.exitStatus, 2) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(r.err.starts_with("navrun: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(RecordedWords(10)) << "nothing was started";
}

} // namespace
