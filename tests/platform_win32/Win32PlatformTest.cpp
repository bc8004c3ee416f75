#include "platform/AdFolder.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/ProfileFiles.h"
#include "platform/Programs.h"
#include "platform/Text.h"
#include "support/TempDir.h"
#include "support/win32/Records.h"

#include <gtest/gtest.h>
#include <windows.h>

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::string WindowsFolder() {
    std::string folder(MAX_PATH, '\0');
    const UINT n = ::GetWindowsDirectoryA(folder.data(), MAX_PATH);
    folder.resize(n);
    return folder;
}

bool IsThere(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string In(const TempDir& dir, const std::string& name) {
    return dir.path() + "\\" + name;
}

// ---- Profile files ---------------------------------------------------------

// A file of this test process's own in the Windows folder, so tests running
// side by side never share one; removed afterwards.
class ProfileFunctionsTest : public ::testing::Test {
protected:
    const std::string name = "pricorytest-" + std::to_string(::GetCurrentProcessId()) + ".ini";
    const std::string file = WindowsFolder() + "\\" + name;
    const platform::ProfileFiles profiles;

    void TearDown() override {
        // The functions may hold the file's contents in a cache of their own.
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str());
        ::DeleteFileA(file.c_str());
    }
    std::string Read(const char* section, const char* key,
                     std::optional<std::size_t> capacity = std::nullopt) const {
        return profiles.ReadString(section, key, "(default)", capacity, name);
    }
    void Flush() const { ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str()); }
};

TEST_F(ProfileFunctionsTest, BareNamesAreFilesInTheWindowsFolder) {
    EXPECT_TRUE(platform::DefaultProfileLocations().userDir.empty());
    EXPECT_TRUE(platform::DefaultProfileLocations().defaultsDir.empty());
    ASSERT_TRUE(
        profiles.WriteString("Settings", "browser", "c:\\program files\\ie\\iexplore.exe", name));
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "USER SET", "Y", name));
    Flush();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    EXPECT_NE(text.find("browser=c:\\program files\\ie\\iexplore.exe"), std::string::npos) << text;
    EXPECT_NE(text.find("USER SET=Y"), std::string::npos) << text;
    EXPECT_EQ(Read("Settings", "browser"), "c:\\program files\\ie\\iexplore.exe");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "c:\\other.exe", name));
    EXPECT_EQ(Read("Settings", "browser"), "c:\\other.exe") << "replaced in place";
    EXPECT_EQ(Read("WWW-BROWSER", "USER SET"), "Y") << "other lines stay";
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::string value;
};

const ReadCase Reads[] = {
    {"as written", "[Settings]\r\nmain dir=C:\\Pricory\\\r\n", "Settings", "main dir",
     "C:\\Pricory\\"},
    {"names in capitals", "[SETTINGS]\r\nMAIN DIR=C:\\P\\\r\n", "settings", "Main Dir", "C:\\P\\"},
    {"blanks and one pair of quotes", "[Settings]\r\nmain dir =  \"C:\\P\\\"  \r\n", "Settings",
     "main dir", "C:\\P\\"},
    {"missing key", "[Settings]\r\nother=1\r\n", "Settings", "main dir", "(default)"},
    {"missing section", "[Other]\r\nmain dir=C:\\P\\\r\n", "Settings", "main dir", "(default)"},
};

TEST_F(ProfileFunctionsTest, ReadingFollowsTheFunctionsRules) {
    EXPECT_EQ(Read("Settings", "main dir"), "(default)") << "no file";
    for (const auto& c : Reads) {
        Flush();
        WriteFile(file, c.text);
        EXPECT_EQ(Read(c.section, c.key), c.value) << c.name;
    }
}

TEST_F(ProfileFunctionsTest, ACapacityCutsTheValueAndNoneReadsItWhole) {
    const std::string longValue(300, 'd');
    const std::string veryLong(5000, 'v');
    WriteFile(file, "[Settings]\r\nmain dir=" + longValue + "\r\nlong=" + veryLong + "\r\n");
    EXPECT_EQ(Read("Settings", "main dir", 256), std::string(255, 'd'));
    EXPECT_EQ(Read("Settings", "main dir"), longValue);
    EXPECT_EQ(Read("Settings", "long"), veryLong) << "the buffer grows until the value fits";
    EXPECT_EQ(Read("Settings", "long", 1), "");
    EXPECT_EQ(Read("Settings", "long", 0), "");
}

// The functions themselves would write a line break as it is, and the next
// read would find a line the caller never wrote.
TEST_F(ProfileFunctionsTest, LineBreaksAreRefusedBeforeTheWrite) {
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "c:\\b.exe", name));
    Flush();
    const std::string before = ReadFile(file);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Settings", "browser", "c:\\x.exe\r\nmain dir=C:\\evil\\"},
        {"Settings", "browser", "c:\\x.exe\nmain dir=C:\\evil\\"},
        {"Settings", "browser", "c:\\x.exe\rmain dir=C:\\evil\\"},
        {"Settings", "main dir\r\nx", "C:\\evil\\"},
        {"Settings]\r\n[Other", "main dir", "C:\\evil\\"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(profiles.WriteString(c.section, c.key, c.value, name)) << c.value;
    }
    Flush();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Read("Settings", "main dir"), "(default)");
    EXPECT_FALSE(profiles.WriteString("Settings", std::string_view("browser\0x", 9), "y", name));
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", std::string_view("c:\\a\0b", 6), name))
        << "a zero byte would cut the value";
    EXPECT_EQ(Read("Settings", "browser"), "c:\\b.exe");
}

TEST_F(ProfileFunctionsTest, NamesWithAFolderOrDriveReachNoFile) {
    for (const char* bad : {"..\\pricorytest.ini", "sub\\pricorytest.ini", "C:pricorytest.ini",
                            "a/pricorytest.ini", ".", "..", ""}) {
        EXPECT_FALSE(profiles.WriteString("Settings", "browser", "x", bad)) << bad;
        EXPECT_EQ(profiles.ReadString("Settings", "browser", "(default)", std::nullopt, bad),
                  "(default)")
            << bad;
    }
}

// Folders of a caller's own (the tests of the layers above) are named in
// full, with the defaults file behind the user's as on Linux.
TEST(ProfileFoldersOnWindows, TheUsersFileComesFirstAndTheDefaultsFillItsGaps) {
    const TempDir root;
    const std::string user = In(root, "config\\pricory");
    const std::string defaults = In(root, "defaults");
    ASSERT_TRUE(::CreateDirectoryA(defaults.c_str(), nullptr));
    WriteFile(defaults + "\\pricory.ini", "[Settings]\r\nmain dir=C:\\D\\\r\nbrowser=d\r\n");
    const platform::ProfileFiles profiles{{user, defaults}};
    const auto read = [&](const char* key) {
        return profiles.ReadString("Settings", key, "(default)", std::nullopt, "pricory.ini");
    };
    EXPECT_EQ(read("main dir"), "C:\\D\\");
    ASSERT_TRUE(profiles.WriteString("settings", "BROWSER", "", "pricory.ini"))
        << "folders are made";
    EXPECT_TRUE(IsThere(user + "\\pricory.ini"));
    EXPECT_EQ(read("browser"), "") << "an empty value in the user's file counts";
    EXPECT_EQ(read("main dir"), "C:\\D\\") << "the key is missing in the user's file";
    EXPECT_EQ(read("nothing"), "(default)");
}

// ---- Files -----------------------------------------------------------------

TEST(FilesOnWindows, FoldersAreMadeLevelByLevel) {
    const TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(In(dir, "shopad")));
    EXPECT_FALSE(platform::MakeFolder(In(dir, "shopad"))) << "it exists";
    EXPECT_FALSE(platform::MakeFolder(In(dir, "missing\\shopad")));
    EXPECT_TRUE(platform::MakeFolders(In(dir, "a\\b\\c")));
    EXPECT_TRUE(platform::MakeFolders(In(dir, "a\\b\\c"))) << "already there";
    WriteFile(In(dir, "file"), "x");
    EXPECT_FALSE(platform::MakeFolders(In(dir, "file")));
    EXPECT_FALSE(platform::MakeFolders(In(dir, "file\\below")));
}

TEST(FilesOnWindows, CopiesReplaceTheDestination) {
    const TempDir dir;
    const std::string bytes = std::string("<html>\r\n\0\xFF</html>", 18);
    WriteFile(In(dir, "sa.dat"), bytes);
    WriteFile(In(dir, "shopperad.htm"), "an older and longer ad");
    ASSERT_TRUE(platform::CopyFileReplacing(In(dir, "sa.dat"), In(dir, "shopperad.htm")));
    EXPECT_EQ(ReadFile(In(dir, "shopperad.htm")), bytes);
    EXPECT_FALSE(platform::CopyFileReplacing(In(dir, "missing.dat"), In(dir, "x.htm")));
    const std::string why = platform::LastFileErrorText();
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find_first_of("\r\n"), std::string::npos) << why;
    EXPECT_FALSE(platform::CopyFileReplacing(In(dir, "sa.dat"), In(dir, "no-folder\\x.htm")));
    EXPECT_FALSE(IsThere(In(dir, "x.htm")));
}

TEST(FilesOnWindows, AtomicWritesLeaveOnlyTheFile) {
    const TempDir dir;
    const std::string path = In(dir, "navrun.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "[A]\r\nb=1\r\n"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "[A]\r\nb=2\r\n"));
    EXPECT_EQ(ReadFile(path), "[A]\r\nb=2\r\n");
    int files = 0;
    WIN32_FIND_DATAA found{};
    const HANDLE search = ::FindFirstFileA(In(dir, "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        const std::string_view entry = found.cFileName;
        if (entry != "." && entry != "..")
            ++files;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    ASSERT_TRUE(::CreateDirectoryA(In(dir, "folder.ini").c_str(), nullptr));
    EXPECT_FALSE(platform::WriteFileAtomically(In(dir, "folder.ini"), "x"));
}

TEST(FilesOnWindows, OnlyRegularFilesAreRead) {
    const TempDir dir;
    using Result = platform::FileRead::Result;
    WriteFile(In(dir, "small.ini"), "[A]\r\n");
    EXPECT_EQ(platform::ReadRegularFile(In(dir, "missing.ini"), 100).result, Result::Missing);
    EXPECT_EQ(platform::ReadRegularFile(In(dir, "gone\\missing.ini"), 100).result, Result::Missing);
    const platform::FileRead small = platform::ReadRegularFile(In(dir, "small.ini"), 100);
    EXPECT_EQ(small.result, Result::Read);
    EXPECT_EQ(small.text, "[A]\r\n");
    EXPECT_EQ(platform::ReadRegularFile(In(dir, "small.ini"), 4).result, Result::Unusable)
        << "too large";
    ASSERT_TRUE(::CreateDirectoryA(In(dir, "folder").c_str(), nullptr));
    EXPECT_EQ(platform::ReadRegularFile(In(dir, "folder"), 100).result, Result::Unusable);
    EXPECT_EQ(platform::ReadRegularFile("NUL", 100).result, Result::Unusable) << "a device";
    EXPECT_EQ(platform::ReadWholeFile(In(dir, "small.ini")), "[A]\r\n");
}

TEST(FilesOnWindows, PathsAreWindowsPaths) {
    EXPECT_EQ(platform::PathSeparator(), '\\');
    EXPECT_FALSE(platform::FileNamesAreCaseSensitive());
    for (const char* mainDir : {"C:\\Pricory\\", "C:\\Pricory", ""})
        EXPECT_EQ(platform::FolderSettingAsPrefix(mainDir), mainDir) << "used as it is";
    EXPECT_EQ(platform::AdFolderLevels("C:\\Pricory\\"),
              std::vector<std::string>{"C:\\Pricory\\shopad"});
    EXPECT_EQ(platform::AdFolderLevels(""), std::vector<std::string>{"shopad"});
    const std::string own = platform::ExecutableDir();
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own.back(), '\\');
    EXPECT_TRUE(IsThere(own + "\\pricorytest-recorder.exe")) << own;
}

// ---- Programs --------------------------------------------------------------

std::string RecorderExe() {
    return platform::ExecutableDir() + "\\pricorytest-recorder.exe";
}

// Pages of this kind open with the recorder, set in the prefix's registry
// the way an installed browser sets it. The extension is the tests' own, so
// no other test's association of pages is touched.
constexpr const char* Extension = ".pricorytest";

void AssociateWithRecorder() {
    const std::string command = "\"" + RecorderExe() + "\" \"%1\"";
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, Extension, REG_SZ, "PricoryTest.Page", 16),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, "PricoryTest.Page\\shell\\open\\command", REG_SZ,
                             command.c_str(), static_cast<DWORD>(command.size())),
              ERROR_SUCCESS);
}

struct Record {
    std::string commandLine;
    std::string show;
};

class ProgramsOnWindowsTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string record = In(dir, "record.txt");
    const std::string page = In(dir, "A long folder name") + "\\shopper" + Extension;

    void SetUp() override {
        AssociateWithRecorder();
        ASSERT_TRUE(::SetEnvironmentVariableA("PRICORYTEST_RECORD", record.c_str()));
        ASSERT_TRUE(::CreateDirectoryA(In(dir, "A long folder name").c_str(), nullptr));
        WriteFile(page, "<html></html>\r\n");
    }
    // The started program runs on its own: wait for what it wrote.
    std::optional<Record> WaitForRecord() const {
        const auto text = testsupport::WaitForRecord(record, 20000);
        if (!text)
            return std::nullopt;
        ::DeleteFileA(record.c_str());
        const std::size_t brk = text->rfind('\n');
        return Record{text->substr(0, brk), text->substr(brk + 1)};
    }
    std::vector<std::string> ArgsOf(const Record& r) const {
        std::vector<std::string> words = platform::SplitCommandLine(r.commandLine);
        if (!words.empty())
            words.erase(words.begin());
        return words;
    }
};

TEST_F(ProgramsOnWindowsTest, TheAssociatedProgramIsFoundForAnExistingFile) {
    EXPECT_TRUE(
        platform::EqualsIgnoringAsciiCase(platform::FindAssociatedProgram(page), RecorderExe()))
        << platform::FindAssociatedProgram(page);
    EXPECT_EQ(platform::FindAssociatedProgram(In(dir, "missing") + Extension), "");
    WriteFile(In(dir, "page.pricorynothing"), "x");
    EXPECT_EQ(platform::FindAssociatedProgram(In(dir, "page.pricorynothing")), "");
    EXPECT_EQ(platform::FindAssociatedProgram(""), "");
    EXPECT_FALSE(platform::IsDefaultHttpHandler(RecorderExe()))
        << "on Windows the two browsers' names alone decide";
}

TEST_F(ProgramsOnWindowsTest, ShortFormsNameTheSameFileWithoutBlanks) {
    const auto shortForm = platform::ShortPathName(page);
    ASSERT_TRUE(shortForm);
    EXPECT_EQ(shortForm->find(' '), std::string::npos) << *shortForm;
    EXPECT_LT(shortForm->size(), 256u);
    std::string longForm(MAX_PATH, '\0');
    const DWORD n = ::GetLongPathNameA(shortForm->c_str(), longForm.data(), MAX_PATH);
    ASSERT_GT(n, 0u);
    longForm.resize(n);
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase(longForm, page)) << longForm;
    EXPECT_FALSE(platform::ShortPathName(In(dir, "missing.htm")));
    EXPECT_FALSE(platform::ShortPathName(""));
    EXPECT_FALSE(platform::CommandLinePathsNeedQuoting());
}

TEST_F(ProgramsOnWindowsTest, ACommandLineStartsWithItsShowState) {
    const struct {
        platform::ShowState show;
        const char* sw;
    } cases[] = {{platform::ShowState::Hidden, "0"},
                 {platform::ShowState::Normal, "1"},
                 {platform::ShowState::Maximized, "3"}};
    for (const auto& c : cases) {
        const std::string line = "\"" + RecorderExe() + "\" >file:///C|/SHOPWIZ/SHOPPER.HTM";
        ASSERT_TRUE(platform::StartCommandLine(line, c.show)) << c.sw;
        const auto got = WaitForRecord();
        ASSERT_TRUE(got) << "the program did not run";
        EXPECT_EQ(got->commandLine, line);
        EXPECT_EQ(got->show, c.sw);
    }
    EXPECT_FALSE(
        platform::StartCommandLine("pricorytest-nothing.exe x", platform::ShowState::Maximized));
    std::string withZero = "\"" + RecorderExe() + "\" a";
    withZero += '\0';
    withZero += "b";
    EXPECT_FALSE(platform::StartCommandLine(withZero, platform::ShowState::Normal))
        << "a zero byte would cut the line";
    EXPECT_FALSE(IsThere(record));
}

TEST_F(ProgramsOnWindowsTest, TheFallbackOpensTheFileWithItsProgramShownNormally) {
    ASSERT_TRUE(platform::OpenWithAssociatedProgram(page));
    const auto got = WaitForRecord();
    ASSERT_TRUE(got) << "nothing was opened";
    EXPECT_EQ(ArgsOf(*got), std::vector<std::string>{page});
    EXPECT_EQ(got->show, "1");
    EXPECT_FALSE(platform::OpenWithAssociatedProgram(In(dir, "missing") + Extension));
}

TEST_F(ProgramsOnWindowsTest, AProgramGetsItsArgumentsWhole) {
    const std::vector<std::string> args = {"file:///C:/a%20b/shopper.htm",
                                           "two  blanks",
                                           "",
                                           "a \"quote\"",
                                           "back\\slash\\",
                                           "tab\there"};
    ASSERT_TRUE(platform::StartProgram(RecorderExe(), args));
    const auto got = WaitForRecord();
    ASSERT_TRUE(got);
    EXPECT_EQ(ArgsOf(*got), args) << got->commandLine;

    ASSERT_TRUE(platform::StartProgram("START", {page})) << "the system's opener";
    const auto opened = WaitForRecord();
    ASSERT_TRUE(opened);
    EXPECT_EQ(ArgsOf(*opened), std::vector<std::string>{page});

    EXPECT_FALSE(platform::StartProgram(In(dir, "missing.exe"), {}));
    EXPECT_FALSE(platform::StartProgram(RecorderExe(), {std::string("a\0b", 3)}));
    EXPECT_FALSE(IsThere(record)) << "nothing started";
}

} // namespace
