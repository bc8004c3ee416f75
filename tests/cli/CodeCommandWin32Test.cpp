#include "PricoryCodeTest.h"
#include "ShopCodeText.h"
#include "platform/SystemText.h"
#include "platform/win32/WideText.h"
#include "shopcode/ComposeShopCode.h"
#include "support/CrLfLines.h"
#include "support/RestoredFile.h"
#include "support/SystemRules.h"
#include "support/WindowsFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <windows.h>

using testsupport::AsSystemPath;
using testsupport::ProgramResult;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

bool IsThere(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::string Home = "http://www.example.com/";

// The user's own "pricory.ini" and ad folder are below the test's folder
// (APPDATA, LOCALAPPDATA); the installer's "main dir" is in the Windows
// folder's "pricory.ini", one for every program of the prefix: the tests
// that write it hold ctest's lock on it, and each puts back what it found.
class PricoryCode : public PricoryCodeTest {
protected:
    const testsupport::RestoredFile restored{testsupport::WindowsFolder() + "\\pricory.ini"};
    const std::string& settings = restored.path();
    std::string userSettings = appData + "\\Pricory\\pricory.ini";
    std::string adFolder = localAppData + "\\Pricory\\shopad";
    std::string data = In("data");

    std::string In(const std::string& name) const { return dir.path() + "\\" + name; }
    // As the installer writes it.
    void GiveMainDir(const std::string& mainDir) {
        WriteFile(settings, "[Settings]\r\nmain dir=" + mainDir + "\r\n");
    }
    void GiveUserSettings(const std::string& contents) {
        std::filesystem::create_directories(appData + "\\Pricory");
        WriteFile(userSettings, contents);
    }
    ProgramResult RunCustom(std::vector<std::string> more = {}, std::string workingDir = "") {
        std::vector<std::string> args = {"--custom", "--home", Home};
        args.insert(args.end(), more.begin(), more.end());
        return Run(std::move(args), std::move(workingDir));
    }
};

TEST_F(PricoryCode, TheAdFolderIsTheUsersOwnInLocalAppData) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto r = RunCustom({"--compact", "--title", "Joe's \"Best\" %s"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = testsupport::CrLfLines(r.out);
    ASSERT_EQ(lines.size(), 35u) << "CR LF once per line, never CR CR LF";
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://www.example.com/\">");
    EXPECT_EQ(lines[6],
              "<input type=\"hidden\" name=\"title\" value=\"Joe's &quot;Best&quot; %s\">");
    EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner");
    EXPECT_FALSE(IsThere(data + "\\shopad")) << "the install folder is not the user's";
    EXPECT_FALSE(IsThere(dataHome)) << "no data home on Windows";
    EXPECT_FALSE(IsThere(appData)) << "nothing is written into the settings";
}

// "/?" asks a Windows program for its help, wherever it stands among the
// options; as the value of an option it is only that value.
TEST_F(PricoryCode, SlashQuestionMarkShowsTheHelp) {
    const auto help = Run({"--help"});
    ASSERT_EQ(help.exitStatus, 0);
    const std::vector<std::string> asking[] = {{"/?"}, {"--compact", "/?"}, {"/?", "--custom"}};
    for (const auto& args : asking) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitStatus, 0) << args.back();
        EXPECT_EQ(r.out, help.out) << args.back();
        EXPECT_EQ(r.err, "") << args.back();
    }
    const auto titled = Run({"--title", "/?"});
    EXPECT_EQ(titled.exitStatus, 0) << titled.err;
    EXPECT_EQ(titled.out, Run({}).out) << "the standard code, which takes no title";
}

// The installer always writes the backslash; a value without one is glued
// to each name, a plain prefix there.
TEST_F(PricoryCode, MainDirIsUsedAsItStands) {
    WriteFile(In("datasa.dat"), "glued ad page");
    WriteFile(In("datab.dat"), "glued banner");
    GiveMainDir(data);
    const auto r = RunCustom();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "glued ad page");
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "glued banner");
}

// The user's file comes first, key by key; the Windows folder's fills in
// what it lacks.
TEST_F(PricoryCode, TheUsersSettingsWinOverTheWindowsFolderKeyByKey) {
    GiveDataFiles(data);
    GiveDataFiles(In("mine"));
    GiveMainDir(data + "\\");
    const struct {
        const char* what;
        std::string user;
        std::string used;
    } cases[] = {
        {"own main dir", "[Settings]\r\nmain dir=" + In("mine") + "\\\r\n", In("mine")},
        {"only a browser", "[Settings]\r\nbrowser=c:\\b.exe\r\n", data},
        {"another section", "[Other]\r\nmain dir=" + In("mine") + "\\\r\n", data},
        {"no file", "", data},
    };
    for (const auto& c : cases) {
        ::DeleteFileA(userSettings.c_str());
        if (!c.user.empty())
            GiveUserSettings(c.user);
        WriteFile(c.used + "\\sa.dat", c.what);
        const auto r = RunCustom();
        ASSERT_EQ(r.exitStatus, 0) << c.what << ": " << r.err;
        EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), c.what);
    }
}

TEST_F(PricoryCode, BareCustomIsRefusedAndTouchesNothing) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto r = Run({"--custom"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "You must enter your home page URL.\r\n");
    EXPECT_FALSE(IsThere(localAppData));
    EXPECT_FALSE(IsThere(data + "\\shopad"));
}

TEST_F(PricoryCode, MainDirOptionIsAFolderAndWinsOverTheSetting) {
    GiveDataFiles(In("other"));
    GiveMainDir(data + "\\");
    const auto r = RunCustom({"--main-dir", In("other")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner");
    EXPECT_FALSE(IsThere(data));
}

// Without "pricory.ini", with "main dir" missing from it or empty, the data
// files are the ones beside the program, wherever it runs from.
TEST_F(PricoryCode, NoMainDirMeansTheProgramsOwnFolder) {
    const std::string program = In("Program Folder");
    GiveDataFiles(program);
    ASSERT_TRUE(::CopyFileA(AsSystemPath(PricoryCodeExe()).c_str(),
                            (program + "\\pricory-code.exe").c_str(), FALSE));
    GiveDataFiles(In("cwd"));
    WriteFile(In("cwd\\sa.dat"), "the current folder's");
    for (const char* contents :
         {static_cast<const char*>(nullptr), "[Settings]\r\nother=1\r\n",
          "[Settings]\r\nmain dir=\r\n", "[Settings]\r\nmain dir= \"\" \r\n"}) {
        ::DeleteFileA(settings.c_str());
        if (contents)
            WriteFile(settings, contents);
        ::DeleteFileA((adFolder + "\\shopperad.htm").c_str());
        testsupport::ProgramRun run;
        run.program = program + "\\pricory-code.exe";
        run.args = {"--custom", "--home", Home};
        run.env = {{"APPDATA", appData}, {"LOCALAPPDATA", localAppData}};
        run.workingDir = In("cwd");
        const auto r = testsupport::RunProgram(run);
        const char* what = contents ? contents : "no file";
        ASSERT_EQ(r.exitStatus, 0) << what << r.err;
        EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "ad page") << what;
        EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner") << what;
    }
}

TEST_F(PricoryCode, AdFolderOptionPutsTheTwoFilesThere) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    ::CreateDirectoryA(In("site").c_str(), nullptr);
    for (const std::string& folder : {In("site\\ad"), In("site\\ad2") + "\\"}) {
        const auto r = RunCustom({"--ad-folder", folder});
        ASSERT_EQ(r.exitStatus, 0) << folder << r.err;
        EXPECT_EQ(ReadFile(folder + (folder.back() == '\\' ? "" : "\\") + "shopperad.htm"),
                  "ad page");
    }
    EXPECT_EQ(ReadFile(In("site\\ad2\\banner.gif")), "banner");
    EXPECT_FALSE(IsThere(localAppData)) << "the user's ad folder is passed over";
}

TEST_F(PricoryCode, AMissingDataFileIsToldWithStatusThree) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto good = RunCustom();
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    ::DeleteFileA((data + "\\sa.dat").c_str());
    ::DeleteFileA((adFolder + "\\shopperad.htm").c_str());

    const auto missing = RunCustom();
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_EQ(missing.out, good.out) << "the code is printed all the same";
    const std::string told =
        "pricory-code: cannot copy " + data + "\\sa.dat to " + adFolder + "\\shopperad.htm: ";
    EXPECT_TRUE(missing.err.starts_with(told)) << missing.err;
    EXPECT_TRUE(missing.err.ends_with("\r\n")) << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_GT(missing.err.size(), told.size() + 2) << "the system's reason follows";
    EXPECT_FALSE(IsThere(adFolder + "\\shopperad.htm"));
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner") << "the other copy is made";
}

// What stands where a data file should be and is no regular file is refused
// at once, told by its name and why; the code is printed all the same. A
// named pipe whose other end never writes kept CopyFileW waiting for ever:
// killed after a few seconds, the run fails the test.
TEST_F(PricoryCode, WhatIsNoRegularFileInADataFilesPlaceIsToldAtOnceWithStatusThree) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto good = RunCustom();
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    timeoutSeconds = 10;

    ::DeleteFileA((data + "\\sa.dat").c_str());
    ASSERT_TRUE(::CreateDirectoryA((data + "\\sa.dat").c_str(), nullptr));
    WriteFile(adFolder + "\\shopperad.htm", "an older copy");
    auto start = std::chrono::steady_clock::now();
    const auto folder = RunCustom();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(folder.exitStatus, 3);
    EXPECT_EQ(folder.out, good.out);
    EXPECT_EQ(folder.err, "pricory-code: cannot copy " + data + "\\sa.dat to " + adFolder +
                              "\\shopperad.htm: " +
                              testsupport::SystemWords(testsupport::FileFailure::IsAFolder) +
                              "\r\n");
    EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "an older copy");

    // The data files in a folder of pipes: the ad page a pipe, the banner
    // nothing at all.
    const std::string pipes = "\\\\.\\pipe\\pricorytest-" + std::to_string(::GetCurrentProcessId());
    const HANDLE pipe = ::CreateNamedPipeA((pipes + "\\sa.dat").c_str(), PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    start = std::chrono::steady_clock::now();
    const auto piped = RunCustom({"--main-dir", pipes});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::DisconnectNamedPipe(pipe);
    ::CloseHandle(pipe);
    EXPECT_EQ(piped.exitStatus, 3) << "-1: killed, since it never ended";
    EXPECT_EQ(piped.out, good.out);
    EXPECT_TRUE(piped.err.starts_with("pricory-code: cannot copy " + pipes + "\\sa.dat to " +
                                      adFolder +
                                      "\\shopperad.htm: Is a pipe, not a regular file\r\n"))
        << piped.err;
    EXPECT_EQ(std::count(piped.err.begin(), piped.err.end(), '\n'), 2) << piped.err;
    EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "an older copy");
}

// The profile functions read a read-only file as any other.
TEST_F(PricoryCode, AReadOnlySettingsFileIsRead) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    ASSERT_TRUE(::SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto r = RunCustom();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(adFolder + "\\shopperad.htm"), "ad page");
}

// Started through the wide functions, as the system's shell starts it: the
// characters of no single code page reach the code all the same.
TEST_F(PricoryCode, AWideCommandLineCarriesCharactersOutsideTheCodePage) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto r = RunWide({"--custom", "--home", "http://\xC3\xA9.com/", "--title",
                            "\xC5\x81\xC3\xB3"
                            "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = testsupport::CrLfLines(r.out);
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://&#233;.com/\">");
    EXPECT_EQ(lines[6], "<input type=\"hidden\" name=\"title\" "
                        "value=\"&#321;&#243;d&#378; &#26085;&#26412; Caf&#233;\">");
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner");
}

// A lone surrogate is no character: no UTF-8 holds it, and taking it as
// U+FFFD would put a character in the code that was never typed.
TEST_F(PricoryCode, ALoneSurrogateOnTheCommandLineIsAWrongCommandLine) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    std::string program = PricoryCodeExe();
    std::replace(program.begin(), program.end(), '/', '\\');
    std::wstring line = L"\"" + std::wstring(program.begin(), program.end()) + // ASCII
                        L"\" --custom --home http://www.example.com/ --title a\xD800z";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &info));
    ASSERT_EQ(::WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 0;
    ::GetExitCodeProcess(info.hProcess, &status);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    EXPECT_EQ(status, 2u);
    EXPECT_FALSE(IsThere(adFolder)) << "nothing is touched";
}

// The folders are used through the system's wide functions: a name of any
// script is the folder of that name, never a look-alike or a row of "?".
TEST_F(PricoryCode, AFolderNameOfAnyScriptNamesThatFolder) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const std::wstring wideDir(dir.path().begin(), dir.path().end()); // ASCII
    const struct {
        const char* name;
        std::string folder;
        std::wstring wide;
    } cases[] = {
        {"outside the code page", "\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
        {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA", L"\u0141\u00F3d\u017A"},
        {"a letter of the code page", "caf\xC3\xA9", L"caf\u00E9"},
    };
    for (const auto& c : cases) {
        const auto r = RunWide({"--custom", "--home", Home, "--ad-folder", In(c.folder)});
        ASSERT_EQ(r.exitStatus, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out, "") << c.name;
        EXPECT_NE(::GetFileAttributesW((wideDir + L"\\" + c.wide + L"\\banner.gif").c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << c.name;
    }
    EXPECT_EQ(::GetFileAttributesW((wideDir + L"\\Lodz").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW((wideDir + L"\\??").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(IsThere(adFolder)) << "the user's ad folder is passed over";
}

// "main dir" is read into 256 bytes: of a longer value the
// first 255 characters name the folder the data files are copied from.
TEST_F(PricoryCode, AMainDirOf300CharactersIsCutTo255) {
    const std::string base = In("");
    const std::string value = base + std::string(300 - base.size(), 'm');
    GiveMainDir(value);
    const auto r = RunCustom();
    EXPECT_EQ(r.exitStatus, 3);
    const auto plain = RunCustom({"--main-dir", In("nothing")});
    EXPECT_EQ(r.out, plain.out) << "the code does not depend on the folder";
    const std::string cut = value.substr(0, 255);
    EXPECT_TRUE(r.err.starts_with("pricory-code: cannot copy " + cut + "sa.dat to " + adFolder +
                                  "\\shopperad.htm: "))
        << r.err;
    EXPECT_EQ(r.err.find(value), std::string::npos) << "only the cut value is used";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

std::string AllBytes() {
    std::string s;
    for (int b = 1; b <= 255; ++b)
        s += static_cast<char>(b);
    return s;
}

// The composition in this process, with no files: what the program must
// print for the same entries.
class NoFiles final : public shopcode::AdFolderFiles {
public:
    shopcode::FileFailure MakeFolder(std::string_view) override { return std::nullopt; }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    char Separator() const override { return '\\'; }
};

using EntryMember = std::string shopcode::ShopEntries::*;
struct EntryCase {
    const char* name;
    const char* option;
    EntryMember box;
    std::string value;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

// What an ANSI command line can carry: every byte but the zero, in the
// system's ANSI code page, and up to 32,767 characters in all (so a title of
// 1 MB cannot reach the program at all; the shopper code's own tests compose
// one). Each byte reaches the program as the character it is in that code
// page, and the code as that character.
std::vector<EntryCase> EntryCases() {
    return {
        {"title_all_bytes", "--title", &shopcode::ShopEntries::title, AllBytes()},
        {"home_all_bytes", "--home", &shopcode::ShopEntries::homeUrl, AllBytes()},
        {"logo_all_bytes", "--logo", &shopcode::ShopEntries::logoUrl, AllBytes()},
        {"title_of_30000_characters", "--title", &shopcode::ShopEntries::title,
         std::string(30000, 't')},
    };
}

class HostileEntries : public PricoryCode, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HostileEntries, ReachTheCodeWhole) {
    const EntryCase& c = GetParam();
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const std::string logo = "http://www.example.com/logo.gif";
    const auto r = RunCustom({"--logo", logo, c.option, c.value});
    ASSERT_EQ(r.exitStatus, 0) << r.err;

    shopcode::ShopEntries entries{true, false, "MYSITE Comparison Shopper", Home, logo};
    entries.*c.box = platform::win32::Utf8FromAnsi(c.value);
    NoFiles files;
    const std::vector<std::string> nowhere{"shopad"};
    const auto composed = shopcode::ComposeShopCode(entries, "", nowhere, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(composed));
    const std::string& expected = std::get<shopcode::ShopCode>(composed).text;
    ASSERT_EQ(testsupport::CrLfLines(expected).size(), 35u);
    EXPECT_EQ(r.out, expected) << "a character was lost or changed on the way";
    EXPECT_EQ(ReadFile(adFolder + "\\banner.gif"), "banner");
}

INSTANTIATE_TEST_SUITE_P(Boxes, HostileEntries, ::testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return std::string{info.param.name}; });

} // namespace
