/*
 * Checks the platform layer against the real system: each group of tests calls platform functions
 * and compares the outcome with what plain Win32 calls, raw file bytes or a started program show.
 * Files are mostly made in a TempDir, while the defaults file, the pipe and the mutexes live in
 * shared places and so carry the process id in their names. The program tests start
 * pricorytest-recorder.exe, which must lie beside the test program; it learns from
 * PRICORYTEST_RECORD where to write its command line and show state, and the test waits for that
 * file. Environment variables and the current folder belong to the whole process, so tests that
 * change them restore them before the next one runs.
 */
#include "platform/AdFolder.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/ProfileFiles.h"
#include "platform/Programs.h"
#include "platform/RunningMark.h"
#include "support/HttpHandler.h"
#include "support/SystemRules.h"
#include "support/TempDir.h"
#include "support/win32/Records.h"
#include "systemlibrary/SystemLibrary.h"
#include "text/Text.h"

#include <aclapi.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <windows.h>

using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// On success the call returns the length without the terminating zero, so the resize cuts the
// buffer to the path itself.
std::string WindowsFolder() {
    std::string folder(MAX_PATH, '\0');
    const UINT n = ::GetWindowsDirectoryA(folder.data(), MAX_PATH);
    folder.resize(n);
    return folder;
}

// Files and folders both count, hidden ones included. A failure of the query for whatever reason
// reads as "not there".
bool IsThere(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A plain join: the name may hold several levels, and nothing checks that they exist.
std::string In(const TempDir& dir, const std::string& name) {
    return dir.path() + "\\" + name;
}

// ---- Profile files ---------------------------------------------------------

// The user's own file below a folder of the test's (APPDATA), and a
// defaults file of this test process's own in the Windows folder, so tests
// running side by side never share one; both removed afterwards.
class ProfileFunctionsTest : public ::testing::Test {
protected:
    // The order of these members matters, since each initializer uses ones above it: appData needs
    // home, the variable needs appData, and file needs appData and name.
    const TempDir home;
    const std::string appData = In(home, "Roaming");
    // Set before profiles is constructed, so the test's folder applies whether the locations are
    // looked up then or at each call.
    const ScopedEnv appDataVariable{"APPDATA", appData.c_str()};
    const std::string name = "pricorytest-" + std::to_string(::GetCurrentProcessId()) + ".ini";
    const std::string file = appData + "\\Pricory\\" + name;
    // Tests that write this file need the right to write into the Windows folder.
    const std::string defaults = WindowsFolder() + "\\" + name;
    const platform::ProfileFiles profiles;

    // CreateDirectoryA makes only the last level of a path, hence two calls, the outer folder
    // first. Tests that write the user's file directly rely on both being there.
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryA(appData.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((appData + "\\Pricory").c_str(), nullptr));
    }
    // Flushed before the deletes, so that no cached contents remain for files that are about to
    // go.
    void TearDown() override {
        Flush();
        ::DeleteFileA(file.c_str());
        ::DeleteFileA(defaults.c_str());
    }
    // The fallback "(default)" differs from each value the tests store, which lets a missing key
    // be told from a key with an empty value. Without a capacity the value is read whole.
    std::string Read(const char* section, const char* key,
                     std::optional<std::size_t> capacity = std::nullopt) const {
        return profiles.ReadString(section, key, "(default)", capacity, name);
    }
    // The functions may hold a file's contents in a cache of their own.
    void Flush() const {
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str());
    }
};

TEST_F(ProfileFunctionsTest, TheUsersFileIsInAppDataOverTheWindowsFolders) {
    EXPECT_EQ(platform::DefaultProfileLocations().userDir, appData + "\\Pricory");
    EXPECT_EQ(platform::DefaultProfileLocations().defaultsDir, WindowsFolder());
    // SetUp made both folders; they go again here, the inner one first because RemoveDirectoryA
    // takes only empty folders. The write that follows must then make two levels by itself.
    ASSERT_TRUE(::RemoveDirectoryA((appData + "\\Pricory").c_str()));
    ASSERT_TRUE(::RemoveDirectoryA(appData.c_str()));
    ASSERT_FALSE(IsThere(appData)) << "the folders are made by the first write";
    ASSERT_TRUE(
        profiles.WriteString("Settings", "browser", "c:\\program files\\ie\\iexplore.exe", name));
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "USER SET", "Y", name));
    // The raw file is read next, so whatever the system still holds in memory has to be written
    // out first.
    Flush();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    EXPECT_NE(text.find("browser=c:\\program files\\ie\\iexplore.exe"), std::string::npos) << text;
    EXPECT_NE(text.find("USER SET=Y"), std::string::npos) << text;
    EXPECT_EQ(Read("Settings", "browser"), "c:\\program files\\ie\\iexplore.exe");
    // Writes a key that already exists, while the file also holds a second section. Only this one
    // value may change.
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "c:\\other.exe", name));
    EXPECT_EQ(Read("Settings", "browser"), "c:\\other.exe") << "replaced in place";
    EXPECT_EQ(Read("WWW-BROWSER", "USER SET"), "Y") << "other lines stay";
    EXPECT_FALSE(IsThere(defaults)) << "nothing is written into the Windows folder";
}

// The installer's "main dir" stays visible behind the user's own settings,
// and the user's writes never touch the Windows folder's file.
TEST_F(ProfileFunctionsTest, TheUsersFileWinsKeyByKeyAndTheWindowsFoldersIsOnlyRead) {
    // The comment line and the bare "\n" line ends are there for the last check: a rewrite that
    // dropped the comment or normalized the line ends would change the bytes.
    const std::string installed = "; the installer's\n[Settings]\nmain dir=C:\\Installed\\\n"
                                  "browser=c:\\installed.exe\n[WWW-BROWSER]\nPATH=c:\\i.exe\n";
    WriteFile(defaults, installed);
    EXPECT_EQ(Read("Settings", "main dir"), "C:\\Installed\\") << "no user's file yet";
    EXPECT_EQ(Read("Settings", "browser"), "c:\\installed.exe");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "c:\\mine.exe", name));
    // The same key name in another section. It must not hide the "main dir" of [Settings], which
    // still has to come from the defaults file.
    ASSERT_TRUE(profiles.WriteString("Other", "main dir", "C:\\Elsewhere\\", name));
    // An empty value is stored as a value and does not delete the key: the read below must give
    // "", neither the "c:\i.exe" of the defaults nor "(default)".
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "PATH", "", name));
    Flush();
    EXPECT_EQ(Read("Settings", "browser"), "c:\\mine.exe");
    EXPECT_EQ(Read("Settings", "main dir"), "C:\\Installed\\") << "the key the user's file lacks";
    EXPECT_EQ(Read("WWW-BROWSER", "PATH"), "") << "an empty value of the user's counts";
    EXPECT_EQ(Read("Settings", "nothing"), "(default)");
    EXPECT_EQ(ReadFile(defaults), installed) << "byte for byte";
}

// Older systems set no variable, and a relative one would follow the
// current folder: the shell's own answer is taken instead.
TEST_F(ProfileFunctionsTest, AnUnsetOrRelativeAppDataIsAskedOfTheShell) {
    // The null pointer is cast because the elements of a braced list in a range-for must all have
    // one type, here const char*.
    for (const char* value : {static_cast<const char*>(nullptr), "Roaming", "."}) {
        // Overrides the fixture's own APPDATA for one turn of the loop.
        const ScopedEnv changed{"APPDATA", value};
        const std::string user = platform::DefaultProfileLocations().userDir;
        // The size is tested first, so that the characters at 1 and 2 exist when they are looked
        // at. Only a full path with a drive, such as "C:\x", passes.
        EXPECT_TRUE(user.size() > 3 && user[1] == ':' && user[2] == '\\') << user;
        EXPECT_TRUE(user.ends_with("\\Pricory")) << user;
        // The fixture's folder must not show up: that would mean an earlier value of the variable
        // was kept rather than looked up afresh.
        EXPECT_EQ(user.find(appData), std::string::npos) << user;
    }
}

// One text of the user's file, the section and key asked for, and the value expected. The name
// only labels a failure.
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
    // Has to come before the loop, as the first turn creates the file.
    EXPECT_EQ(Read("Settings", "main dir"), "(default)") << "no file";
    for (const auto& c : Reads) {
        // WriteFile goes round the profile functions, so a cache could still answer with the text
        // of the case before.
        Flush();
        WriteFile(file, c.text);
        EXPECT_EQ(Read(c.section, c.key), c.value) << c.name;
    }
}

// The capacity counts the terminating zero, as in the Win32 functions: 256 leaves room for 255 of
// the 300 characters, and 1 leaves room for none. A capacity of 0 gives an empty string too, not
// the default.
TEST_F(ProfileFunctionsTest, ACapacityCutsTheValueAndNoneReadsItWhole) {
    const std::string longValue(300, 'd');
    // Far longer than the other value, so that a read without a capacity cannot pass with one
    // modest fixed buffer.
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
    // Gives the file a known state, against which the refused writes below are compared byte for
    // byte.
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "c:\\b.exe", name));
    Flush();
    const std::string before = ReadFile(file);
    // A line break of each kind in the value (both characters, "\n" alone, "\r" alone), then one
    // in the key and one in the section. Written as they are, the first three would add a "main
    // dir" line to [Settings], and the last would open a section [Other].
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
    // The lengths are given because a view made from the plain literal would end at the zero byte.
    // "browser", the zero and "x" make 9; "c:\a", the zero and "b" make 6.
    EXPECT_FALSE(profiles.WriteString("Settings", std::string_view("browser\0x", 9), "y", name));
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", std::string_view("c:\\a\0b", 6), name))
        << "a zero byte would cut the value";
    EXPECT_EQ(Read("Settings", "browser"), "c:\\b.exe");
}

// Only a bare file name is accepted. "C:pricorytest.ini" has no separator, yet it names a file in
// the current folder of drive C, so the colon has to be refused as well. A refused name makes a
// write return false and a read return the default.
TEST_F(ProfileFunctionsTest, NamesWithAFolderOrDriveReachNoFile) {
    for (const char* bad : {"..\\pricorytest.ini", "sub\\pricorytest.ini", "C:pricorytest.ini",
                            "a/pricorytest.ini", ".", "..", ""}) {
        EXPECT_FALSE(profiles.WriteString("Settings", "browser", "x", bad)) << bad;
        EXPECT_EQ(profiles.ReadString("Settings", "browser", "(default)", std::nullopt, bad),
                  "(default)")
            << bad;
    }
}

// A path outside the code page is read back as it was written, whatever
// wrote it: the installer's UTF-8 with its mark, Pricory itself, or an
// earlier release in the ANSI code page.
TEST_F(ProfileFunctionsTest, AnyScriptIsReadBackExactlyAndAnsiFilesStillRead) {
    // The UTF-8 byte order mark, which the installer's file starts with and which files written by
    // WriteString carry too.
    const std::string mark = "\xEF\xBB\xBF";
    const std::string japanese = "C:\\Tools\\\xE6\x97\xA5\xE6\x9C\xAC\\Pricory\\";
    // The "d" is written as \x64 because a hex escape takes in every hex digit that follows: \xB3d
    // would be read as one number.
    const std::string lodz = "C:\\Program Files\\\xC5\x81\xC3\xB3\x64\xC5\xBA\\browser.exe";
    WriteFile(defaults, mark + "[Settings]\r\nmain dir=" + japanese + "\r\n");
    EXPECT_EQ(Read("Settings", "main dir", 256), japanese) << "the installer's file";

    // Calls the system directly to get a file in the ANSI code page. The byte E9 stands for "é"
    // there only if that code page has it so, as Windows-1252 does; the expected UTF-8 below
    // depends on it.
    ASSERT_TRUE(::WritePrivateProfileStringA("Settings", "old", "caf\xE9", file.c_str()))
        << "as an earlier release wrote it";
    Flush();
    // A lone E9 before a line end is not valid UTF-8, so it cannot be passed on unchanged. It
    // comes back as the two bytes C3 A9.
    EXPECT_EQ(Read("Settings", "old"), "caf\xC3\xA9");

    ASSERT_TRUE(profiles.WriteString("Settings", "browser", lodz, name));
    // The whole file is compared: one mark at the start, the old line now in UTF-8, and the new
    // key added at the end of the same section. Converting again on a later write would spoil the
    // "é".
    EXPECT_EQ(ReadFile(file), mark + "[Settings]\r\nold=caf\xC3\xA9\r\nbrowser=" + lodz + "\r\n")
        << "converted once, and marked";
    EXPECT_EQ(Read("Settings", "browser"), lodz);
    EXPECT_EQ(Read("Settings", "old"), "caf\xC3\xA9");
    // C5 opens a two-byte sequence in UTF-8 and "." cannot continue it. The write is refused and
    // the earlier value stays.
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "C:\\\xC5.exe", name))
        << "not UTF-8: no name to write";
    EXPECT_EQ(Read("Settings", "browser"), lodz);
}

// A read-only file is left as it is, on every Windows and every Wine alike
// (some let an administrator replace it); a hidden one stays hidden.
TEST_F(ProfileFunctionsTest, AReadOnlyFileIsLeftAsItIsAndAHiddenOneStaysHidden) {
    // The attributes are checked as well as the text: a write that cleared the read-only flag, or
    // replaced the file with a new one, would show up in one of the two.
    const std::string before = "[Settings]\r\nmain dir=C:\\D\\\r\n";
    WriteFile(file, before);
    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "b.exe", name));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_NE(::GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    // SetFileAttributesA replaces the whole set of attributes, so this also takes the read-only
    // flag off and the next write can succeed.
    ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "b.exe", name));
    EXPECT_EQ(ReadFile(file), before + "browser=b.exe\r\n");
    EXPECT_NE(::GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Folders of a caller's own (the tests of the layers above) are named in
// full, with the defaults file behind the user's as on Linux.
TEST(ProfileFoldersOnWindows, TheUsersFileComesFirstAndTheDefaultsFillItsGaps) {
    const TempDir root;
    // Neither "config" nor "config\pricory" exists yet; the first write has to make both.
    const std::string user = In(root, "config\\pricory");
    const std::string defaults = In(root, "defaults");
    ASSERT_TRUE(::CreateDirectoryA(defaults.c_str(), nullptr));
    WriteFile(defaults + "\\pricory.ini", "[Settings]\r\nmain dir=C:\\D\\\r\nbrowser=d\r\n");
    // The inner braces make the pair of locations, the user's folder first and the defaults folder
    // second.
    const platform::ProfileFiles profiles{{user, defaults}};
    const auto read = [&](const char* key) {
        return profiles.ReadString("Settings", key, "(default)", std::nullopt, "pricory.ini");
    };
    EXPECT_EQ(read("main dir"), "C:\\D\\");
    // Written as "settings" and "BROWSER" but read back as "Settings" and "browser", so names must
    // match without regard to case in a file WriteString made itself.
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
    // MakeFolder makes exactly one level and reports a folder that exists as a failure.
    // MakeFolders also makes the missing levels above and counts an existing folder as success.
    EXPECT_TRUE(platform::MakeFolder(In(dir, "shopad")));
    EXPECT_FALSE(platform::MakeFolder(In(dir, "shopad"))) << "it exists";
    EXPECT_FALSE(platform::MakeFolder(In(dir, "missing\\shopad")));
    EXPECT_TRUE(platform::MakeFolders(In(dir, "a\\b\\c")));
    EXPECT_TRUE(platform::MakeFolders(In(dir, "a\\b\\c"))) << "already there";
    // A regular file in the way fails in both places, as the folder asked for and as a level above
    // it.
    WriteFile(In(dir, "file"), "x");
    EXPECT_FALSE(platform::MakeFolders(In(dir, "file")));
    EXPECT_FALSE(platform::MakeFolders(In(dir, "file\\below")));
}

// The levels run from the outermost to the folder itself. What counts as the root is left out:
// "C:\", a bare "C:", a leading "\" or a whole "\\server\share". So "C:\web\shop\ads" gives three
// levels starting at "C:\web". Separators stay as written, a trailing one is dropped, and a path
// that is only a root gives itself.
TEST(FilesOnWindows, AFolderComesWithTheFoldersAboveItButNotItsRoot) {
    using Levels = std::vector<std::string>;
    const struct {
        const char* folder;
        Levels levels;
    } cases[] = {
        {"site\\ads", {"site", "site\\ads"}},
        {"site/ads", {"site", "site/ads"}},
        {"C:\\web\\shop\\ads", {"C:\\web", "C:\\web\\shop", "C:\\web\\shop\\ads"}},
        {"C:web\\ads", {"C:web", "C:web\\ads"}},
        {"\\\\server\\share\\a\\b", {"\\\\server\\share\\a", "\\\\server\\share\\a\\b"}},
        {"\\web\\ads\\", {"\\web", "\\web\\ads"}},
        {"C:\\", {"C:\\"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FolderAndItsParents(c.folder), c.levels) << c.folder;
}

TEST(FilesOnWindows, CopiesReplaceTheDestination) {
    const TempDir dir;
    // The length is given because a string made from the literal alone would end at the zero byte.
    // The 18 is 6 + 2 + 1 + 1 + 7 for the visible parts plus the literal's own terminating zero,
    // so zero bytes are copied in the middle and at the end.
    const std::string bytes = std::string("<html>\r\n\0\xFF</html>", 18);
    WriteFile(In(dir, "sa.dat"), bytes);
    // At 22 bytes this is longer than the 18 that replace it, so a copy that did not shorten the
    // file would leave a tail behind.
    WriteFile(In(dir, "shopperad.htm"), "an older and longer ad");
    ASSERT_TRUE(platform::CopyFileReplacing(In(dir, "sa.dat"), In(dir, "shopperad.htm")));
    EXPECT_EQ(ReadFile(In(dir, "shopperad.htm")), bytes);
    EXPECT_FALSE(platform::CopyFileReplacing(In(dir, "missing.dat"), In(dir, "x.htm")));
    // Asked right after the failed copy, before another file call can fail with a reason of its
    // own. The text has to fit on one line.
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
    // The second write covers replacing a file that exists, which is a different case from
    // creating it.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "[A]\r\nb=2\r\n"));
    EXPECT_EQ(ReadFile(path), "[A]\r\nb=2\r\n");
    int files = 0;
    WIN32_FIND_DATAA found{};
    // FindFirstFileA already delivers the first entry, hence the do-while: a plain loop over
    // FindNextFileA would miss it.
    const HANDLE search = ::FindFirstFileA(In(dir, "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        // A view into the buffer that FindNextFileA overwrites, so it is valid only within this
        // turn.
        const std::string_view entry = found.cFileName;
        if (entry != "." && entry != "..")
            ++files;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    // A folder that has the target's name cannot be replaced by a file, so the write has to report
    // failure.
    ASSERT_TRUE(::CreateDirectoryA(In(dir, "folder.ini").c_str(), nullptr));
    EXPECT_FALSE(platform::WriteFileAtomically(In(dir, "folder.ini"), "x"));
}

// Three outcomes are kept apart: Missing, also when the folder above is not there; Read; and
// Unusable for something that exists but cannot serve. The second argument is the largest size
// accepted: "[A]\r\n" has 5 bytes, so it passes with 100 and is Unusable with 4.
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

// A named pipe of the test's own whose other end never writes: CopyFileW
// opens it as it opens a file and waits for its data for ever.
class PipeServer {
public:
    // All instances share one name, which PIPE_UNLIMITED_INSTANCES allows. Each open by a client
    // uses up one instance, and with none free an open would fail as busy instead of reaching the
    // case under test.
    explicit PipeServer(const std::string& name) {
        for (HANDLE& instance : instances_)
            instance = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                          PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    }
    // The object owns its handles; a copy would close the same ones a second time.
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    ~PipeServer() { Close(); }
    // To be checked after construction, because the constructor reports nothing: one instance that
    // could not be made turns this false.
    [[nodiscard]] bool Listening() const {
        return std::none_of(std::begin(instances_), std::end(instances_),
                            [](HANDLE h) { return h == INVALID_HANDLE_VALUE; });
    }
    // Its end gone, a reader waiting on the pipe gets an error and returns.
    void Close() {
        for (HANDLE& instance : instances_) {
            if (instance != INVALID_HANDLE_VALUE) {
                ::DisconnectNamedPipe(instance);
                ::CloseHandle(instance);
            }
            // Marks the handle as closed, so that the destructor does nothing after an explicit
            // Close.
            instance = INVALID_HANDLE_VALUE;
        }
    }

private:
    // One for each opening of it: the copy, the two reads and the look.
    HANDLE instances_[4] = {};
};

// What may stand where a data file ("sa.dat", "b.dat", "shopper.htm", the
// help file) should be and is no regular file. make returns its name.
struct NoRegularFileCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    // Prepares the object and may store a server in pipe. The caller owns that pointer, which
    // keeps the server alive for as long as the test uses the name.
    std::function<std::string(const TempDir& dir, std::unique_ptr<PipeServer>& pipe)> make;
    std::string why; // the reason LastFileErrorText gives
};

// Named in the test's report by its name, not its bytes.
void PrintTo(const NoRegularFileCase& c, std::ostream* out) {
    *out << c.name;
}

const NoRegularFileCase NoRegularFileCases[] = {
    {"Folder",
     [](const TempDir& dir, auto&) {
         // EXPECT and not ASSERT, since ASSERT returns without a value and so works only in
         // functions that return void.
         EXPECT_TRUE(::CreateDirectoryA(In(dir, "sa.dat").c_str(), nullptr));
         return In(dir, "sa.dat");
     },
     testsupport::SystemWords(testsupport::FileFailure::IsAFolder)},
    {"DeviceName", [](const TempDir&, auto&) { return std::string{"NUL"}; },
     "Is a device, not a regular file"},
    {"DevicePath", [](const TempDir&, auto&) { return std::string{"\\\\.\\NUL"}; },
     "Is a device, not a regular file"},
    {"NamedPipe",
     [](const TempDir&, auto& pipe) {
         // The process id keeps test processes that run side by side from meeting at one pipe,
         // while the name still ends like a data file's.
         const std::string name =
             "\\\\.\\pipe\\pricorytest-" + std::to_string(::GetCurrentProcessId()) + "\\sa.dat";
         pipe = std::make_unique<PipeServer>(name);
         EXPECT_TRUE(pipe->Listening());
         return name;
     },
     "Is a pipe, not a regular file"},
};

// Empty: the tests need only the parameter, and the cases are attached by INSTANTIATE_TEST_SUITE_P
// below.
class NoRegularFile : public ::testing::TestWithParam<NoRegularFileCase> {};

// Refused at once by the copy and by the reads alike, with the reason told;
// an older copy stays as it was. A copy that waits fails the test: the pipe's
// other end goes after a few seconds, which lets it return.
TEST_P(NoRegularFile, IsRefusedAtOnceByTheCopyAndTheReads) {
    const TempDir dir;
    const std::string older = In(dir, "shopperad.htm");
    WriteFile(older, "an older copy");
    std::unique_ptr<PipeServer> pipe;
    const std::string from = GetParam().make(dir, pipe);

    // Each of these starts with the opposite of what is expected at the end, so a result that was
    // never assigned fails its check instead of passing by chance.
    bool copied = true;
    std::string why;
    platform::FileRead read{platform::FileRead::Result::Read, "not read"};
    std::optional<std::string> whole = "not read";
    bool seen = false;
    // Runs on a thread of its own so that the test can stop waiting for it. The locals are
    // captured by reference, which is sound because done.get() below waits for the task before
    // they go.
    auto done = std::async(std::launch::async, [&] {
        copied = platform::CopyFileReplacing(from, older);
        // Taken on the same thread and directly after the copy, before the reads can fail with
        // reasons of their own.
        why = platform::LastFileErrorText();
        read = platform::ReadRegularFile(from, 1 << 20);
        whole = platform::ReadWholeFile(from);
        seen = platform::IsThereButNoRegularFile(from);
    });
    const bool inTime = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The pipe has to be closed before get(): that call, like the destructor of a future from
    // std::async, waits for the task, and the task may itself be waiting for the pipe. Cases
    // without a server have nothing to close.
    if (!inTime && pipe)
        pipe->Close();
    done.get();
    // Only now may the test leave early, with the task finished. The results are not worth
    // checking after a wait, as they would come from the closed pipe.
    ASSERT_TRUE(inTime) << "it waited";
    EXPECT_FALSE(copied);
    EXPECT_EQ(why, GetParam().why);
    EXPECT_EQ(read.result, platform::FileRead::Result::Unusable);
    EXPECT_EQ(whole, std::nullopt);
    EXPECT_TRUE(seen) << "Show in Browser refuses it too";
    EXPECT_EQ(ReadFile(older), "an older copy");
}

// The counterpart of the cases above: a missing file, or one whose folder is missing, is not
// "there", so it must not be reported as the wrong kind of thing.
TEST(FilesOnWindows, ARegularFileOrNothingIsNoneOfThose) {
    const TempDir dir;
    WriteFile(In(dir, "shopper.htm"), "page");
    for (const char* name : {"shopper.htm", "missing.htm", "gone\\shopper.htm"})
        EXPECT_FALSE(platform::IsThereButNoRegularFile(In(dir, name))) << name;
}

// The generator makes names such as "NamedPipe" instead of plain numbers.
INSTANTIATE_TEST_SUITE_P(FilesOnWindows, NoRegularFile, ::testing::ValuesIn(NoRegularFileCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// The ad folder is the user's own, whatever the install folder.
TEST(FilesOnWindows, TheAdFolderIsInLocalAppData) {
    const ScopedEnv local{"LOCALAPPDATA", "C:\\users\\u\\AppData\\Local\\"};
    const std::vector<std::string> levels{"C:\\users",
                                          "C:\\users\\u",
                                          "C:\\users\\u\\AppData",
                                          "C:\\users\\u\\AppData\\Local",
                                          "C:\\users\\u\\AppData\\Local\\Pricory",
                                          "C:\\users\\u\\AppData\\Local\\Pricory\\shopad"};
    // An install folder and an empty setting must give the same levels, so the argument has no
    // influence here.
    for (const char* mainDir : {"C:\\Program Files\\Pricory\\", ""})
        EXPECT_EQ(platform::AdFolderLevels(mainDir), levels) << mainDir;
}

TEST(FilesOnWindows, WithoutASettingTheInstallFolderIsTheProgramsOwn) {
    // ExecutableDir comes without a trailing backslash, while the install folder is used as a
    // prefix and has one.
    EXPECT_EQ(platform::InstallFolderWhenUnset(), platform::ExecutableDir() + "\\");
}

TEST(FilesOnWindows, PathsAreWindowsPaths) {
    EXPECT_EQ(platform::PathSeparator(), '\\');
    EXPECT_FALSE(platform::FileNamesAreCaseSensitive());
    // Nothing is added or removed: "C:\Pricory" does not gain the backslash it lacks, and an empty
    // setting stays empty.
    for (const char* mainDir : {"C:\\Pricory\\", "C:\\Pricory", ""})
        EXPECT_EQ(platform::FolderSettingAsPrefix(mainDir), mainDir) << "used as it is";
    const std::string own = platform::ExecutableDir();
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own.back(), '\\');
    // The program tests further down start this file from here, so its absence is better noticed
    // at this point.
    EXPECT_TRUE(IsThere(own + "\\pricorytest-recorder.exe")) << own;
}

TEST(FilesOnWindows, WhatIsThereAndWhereWeStand) {
    TempDir dir;
    WriteFile(In(dir, "sa.dat"), "x");
    ASSERT_TRUE(::CreateDirectoryA(In(dir, "shopad").c_str(), nullptr));
    struct Case {
        std::string path;
        bool exists;
        bool folder;
    };
    // The pair tells a file (there, no folder) from a folder (both) and from nothing (neither). A
    // trailing backslash does not hide a folder, and an empty path is nothing rather than the
    // current folder.
    for (const Case& c :
         {Case{In(dir, "sa.dat"), true, false}, Case{In(dir, "shopad"), true, true},
          Case{In(dir, "shopad") + "\\", true, true}, Case{In(dir, "missing"), false, false},
          Case{In(dir, "missing\\shopad"), false, false}, Case{"", false, false}}) {
        EXPECT_EQ(platform::PathExists(c.path), c.exists) << c.path;
        EXPECT_EQ(platform::IsFolder(c.path), c.folder) << c.path;
    }

    const std::string before = platform::CurrentFolder();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.find('\\'), std::string::npos) << before << ": written with \"/\"";
    // Long, as deep as a folder the system's ANSI functions can stand in.
    std::string deep = In(dir, std::string(80, 'a'));
    // Two levels, made one at a time: 80 characters, then 82 with a blank among them.
    ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), nullptr));
    deep += "\\" + std::string(80, 'b') + " c";
    ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), nullptr));
    ASSERT_TRUE(::SetCurrentDirectoryA(deep.c_str()));
    std::string expected = deep;
    std::replace(expected.begin(), expected.end(), '\\', '/');
    // Only the answer is taken here. The check waits until the old folder is restored, since the
    // process would otherwise still stand in a folder that TempDir has to remove.
    const std::string inside = platform::CurrentFolder();
    ::SetCurrentDirectoryA(before.c_str());
    // Case is ignored because the system may spell the same folder differently.
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase(inside, expected)) << inside << " for " << expected;
}

// Bound on first use: a DLL or a function that is not there gives nothing,
// never a crash, and one that is gives the system's working function.
TEST(SystemLibraries, FunctionsAreFoundInTheSystemsDllsOnly) {
    EXPECT_EQ(systemlibrary::LoadSystemProcedure("pricory-no-such.dll", "Anything"), nullptr);
    EXPECT_EQ(systemlibrary::LoadSystemProcedure("kernel32.dll", "PricoryNoSuchFunction"), nullptr);
    // The type is taken from the system header's own declaration, so the pointer has the right
    // signature and calling convention. decltype does not call or import the function.
    const auto length =
        systemlibrary::LoadSystemFunction<decltype(&::lstrlenA)>("kernel32.dll", "lstrlenA");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("shopper"), 7);
    EXPECT_NE(systemlibrary::LoadSystemProcedure("shell32.dll", "FindExecutableA"), nullptr);
    EXPECT_NE(systemlibrary::LoadSystemProcedure("comdlg32.dll", "GetOpenFileNameA"), nullptr);
}

// ---- Programs --------------------------------------------------------------

std::string RecorderExe() {
    return platform::ExecutableDir() + "\\pricorytest-recorder.exe";
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        // Only a to z change; bytes of other characters, such as those of UTF-8 sequences, stay as
        // they are.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Pages of this kind open with the recorder, set in the prefix's registry
// the way an installed browser sets it. The extension is the tests' own, so
// no other test's association of pages is touched.
constexpr const char* Extension = ".pricorytest";

void AssociateWithRecorder() {
    // Both parts are quoted, so a blank in the recorder's path or in the page's path does not
    // split the command.
    const std::string command = "\"" + RecorderExe() + "\" \"%1\"";
    // RegSetValueA creates the key if needed and sets its default value. The 16 is the length of
    // "PricoryTest.Page" without its terminating zero. The extension points to this class name,
    // and the next call gives the class its open command.
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, Extension, REG_SZ, "PricoryTest.Page", 16),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, "PricoryTest.Page\\shell\\open\\command", REG_SZ,
                             command.c_str(), static_cast<DWORD>(command.size())),
              ERROR_SUCCESS);
}

// What the recorder wrote about one start: the command line as received, program name included,
// and the show state as a number in text form, such as "1".
struct Record {
    std::string commandLine;
    std::string show;
};

class ProgramsOnWindowsTest : public ::testing::Test {
protected:
    TempDir dir;
    // Uses dir, so it has to be declared after it; the same holds for page.
    const std::string record = In(dir, "record.txt");
    // The blanks in the folder's name are wanted: they show whether a path survives quoting and
    // whether a short form gets rid of them.
    const std::string page = In(dir, "A long folder name") + "\\shopper" + Extension;

    // Programs started later inherit this environment, which is how the recorder learns where to
    // write.
    void SetUp() override {
        AssociateWithRecorder();
        ASSERT_TRUE(::SetEnvironmentVariableA("PRICORYTEST_RECORD", record.c_str()));
        ASSERT_TRUE(::CreateDirectoryA(In(dir, "A long folder name").c_str(), nullptr));
        WriteFile(page, "<html></html>\r\n");
    }
    // The started program runs on its own: wait for what it wrote.
    std::optional<Record> WaitForRecord() const {
        // A record that arrives is deleted once read. The next wait therefore cannot pick up an
        // old one, and a file that exists later proves that something new was started.
        const auto text = testsupport::WaitForRecord(record, 20000);
        if (!text)
            return std::nullopt;
        ::DeleteFileA(record.c_str());
        // The show state follows the last line break, and everything before it is the command
        // line, even if that holds line breaks itself. Without a break both parts get the whole
        // text: npos takes it all for the first, and npos + 1 wraps to 0 for the second.
        const std::size_t brk = text->rfind('\n');
        return Record{text->substr(0, brk), text->substr(brk + 1)};
    }
    // The words after the program's name, split by platform::SplitCommandLine. An empty command
    // line gives no words.
    std::vector<std::string> ArgsOf(const Record& r) const {
        std::vector<std::string> words = platform::SplitCommandLine(r.commandLine);
        if (!words.empty())
            words.erase(words.begin());
        return words;
    }
};

TEST_F(ProgramsOnWindowsTest, TheAssociatedProgramIsFoundForAnExistingFile) {
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase(platform::FindAssociatedProgram(page), RecorderExe()))
        << platform::FindAssociatedProgram(page);
    // The extension is associated, but the file has to exist as well. Next comes the reverse, a
    // file that exists with an extension nobody opens; both give an empty string.
    EXPECT_EQ(platform::FindAssociatedProgram(In(dir, "missing") + Extension), "");
    WriteFile(In(dir, "page.pricorynothing"), "x");
    EXPECT_EQ(platform::FindAssociatedProgram(In(dir, "page.pricorynothing")), "");
    EXPECT_EQ(platform::FindAssociatedProgram(""), "");
}

// Today's browsers take the http: addresses when they are made the default;
// the command names the program in whichever form the installer wrote it.
TEST(DefaultHttpHandlerOnWindows, IsTheProgramOfTheHttpCommandByAnyOfItsNames) {
    const testsupport::InstalledChrome chrome{RecorderExe()};
    ASSERT_TRUE(chrome.Made());
    // The cases with a short form need one without blanks, so the test stops here if the system
    // gives none.
    const auto shortForm = platform::ShortPathName(chrome.path);
    ASSERT_TRUE(shortForm);
    ASSERT_EQ(shortForm->find(' '), std::string::npos) << *shortForm;
    const std::string upper = UpperAscii(chrome.path);
    const std::string lower = text::LowerAscii(chrome.path);
    // The answer is true when both sides name the same file, whatever the case or form. The folder
    // case guards against a comparison that is content with a common beginning.
    const struct {
        const char* name;
        std::string handler; // what the http command names
        std::string program; // what is asked about
        bool same;
    } cases[] = {
        {"as named", chrome.path, chrome.path, true},
        {"the lower-cased path detection keeps", chrome.path, lower, true},
        {"a command in capitals", upper, chrome.path, true},
        {"a command with the short form", *shortForm, lower, true},
        {"asked with the short form", chrome.path, *shortForm, true},
        {"another program", RecorderExe(), chrome.path, false},
        {"another program asked", chrome.path, RecorderExe(), false},
        {"a folder above it", chrome.path, chrome.Folder, false},
        {"nothing asked", chrome.path, "", false},
    };
    for (const auto& c : cases) {
        // Made anew in each turn with that case's command. If it could not be put in place, the
        // answer below would come from some other handler, hence the ASSERT.
        const testsupport::HttpHandler handler{c.handler};
        ASSERT_TRUE(handler.Taken()) << c.name;
        EXPECT_EQ(platform::IsDefaultHttpHandler(c.program), c.same) << c.name;
    }
}

TEST_F(ProgramsOnWindowsTest, ShortFormsNameTheSameFileWithoutBlanks) {
    const auto shortForm = platform::ShortPathName(page);
    ASSERT_TRUE(shortForm);
    EXPECT_EQ(shortForm->find(' '), std::string::npos) << *shortForm;
    EXPECT_LT(shortForm->size(), 256u);
    // The way back: the short form is expanded again and must lead to the page it came from.
    // GetLongPathNameA returns 0 on failure, otherwise the length without the zero.
    std::string longForm(MAX_PATH, '\0');
    const DWORD n = ::GetLongPathNameA(shortForm->c_str(), longForm.data(), MAX_PATH);
    ASSERT_GT(n, 0u);
    longForm.resize(n);
    EXPECT_TRUE(text::EqualsIgnoringAsciiCase(longForm, page)) << longForm;
    // The file system is what gives a file its short name, so a path with nothing behind it has
    // none, and the result is empty.
    EXPECT_FALSE(platform::ShortPathName(In(dir, "missing.htm")));
    EXPECT_FALSE(platform::ShortPathName(""));
    EXPECT_FALSE(platform::CommandLinePathsNeedQuoting());
}

TEST_F(ProgramsOnWindowsTest, ACommandLineStartsWithItsShowState) {
    // The numbers are the Win32 values SW_HIDE, SW_SHOWNORMAL and SW_SHOWMAXIMIZED, as the
    // recorder writes them.
    const struct {
        platform::ShowState show;
        const char* sw;
    } cases[] = {{platform::ShowState::Hidden, "0"},
                 {platform::ShowState::Normal, "1"},
                 {platform::ShowState::Maximized, "3"}};
    for (const auto& c : cases) {
        // ">" and "|" have a meaning in a command shell. The program must receive the line
        // character for character, which also shows that no shell is in between.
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
    // Appended as a single character, because adding it as part of a literal would stop at the
    // zero. Cut there, the line would still start the recorder, with "a" alone.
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
    // Exactly one argument, although the path has blanks: the quotes around %1 in the registered
    // command keep it together.
    EXPECT_EQ(ArgsOf(*got), std::vector<std::string>{page});
    EXPECT_EQ(got->show, "1");
    EXPECT_FALSE(platform::OpenWithAssociatedProgram(In(dir, "missing") + Extension));
}

TEST_F(ProgramsOnWindowsTest, AProgramGetsItsArgumentsWhole) {
    // Each entry is one that careless quoting would damage: a doubled blank, an empty argument,
    // inner quotes, a backslash at the end, a tab. StartProgram joins them into one line and
    // ArgsOf splits it again, so the two lists must be equal.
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

    // "START" is a special word here and not a file to look for: the page is opened by its
    // association, so the recorder gets the page as its only argument.
    ASSERT_TRUE(platform::StartProgram("START", {page})) << "the system's opener";
    const auto opened = WaitForRecord();
    ASSERT_TRUE(opened);
    EXPECT_EQ(ArgsOf(*opened), std::vector<std::string>{page});

    EXPECT_FALSE(platform::StartProgram(In(dir, "missing.exe"), {}));
    // The length of 3 keeps the zero byte inside the argument; without it the string would be "a"
    // and the start would succeed.
    EXPECT_FALSE(platform::StartProgram(RecorderExe(), {std::string("a\0b", 3)}));
    EXPECT_FALSE(IsThere(record)) << "nothing started";
}

// A bare name is looked for beside the running program and in the folders of
// PATH, never in the current folder, where the system itself would look
// right after the program's own: a file put where the user happens to be
// must not stand in for the browser. A relative path is nothing.
TEST_F(ProgramsOnWindowsTest, NothingIsStartedFromTheCurrentFolder) {
    // The same program is put in "standing here", which becomes the current folder, and in "on
    // path". "empty" holds nothing, so a PATH of only that folder cannot supply the program.
    const std::string here = In(dir, "standing here");
    const std::string onPath = In(dir, "on path");
    const std::string empty = In(dir, "empty");
    for (const std::string& folder : {here, onPath, empty})
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    for (const std::string& folder : {here, onPath})
        ASSERT_TRUE(
            ::CopyFileA(RecorderExe().c_str(), (folder + "\\pricorytest-here.exe").c_str(), FALSE));
    // Without a buffer the call returns the size needed, zero included; the second call returns
    // the length without it, and the resize drops the extra character.
    std::string savedPath(::GetEnvironmentVariableA("PATH", nullptr, 0), '\0');
    savedPath.resize(
        ::GetEnvironmentVariableA("PATH", savedPath.data(), static_cast<DWORD>(savedPath.size())));
    std::string savedFolder(MAX_PATH, '\0');
    savedFolder.resize(::GetCurrentDirectoryA(MAX_PATH, savedFolder.data()));
    // Restores PATH and the current folder on each way out, also when an ASSERT returns early. It
    // refers to the two saved strings, which are declared before it and so outlive it. The process
    // must have left the folder by the time the fixture's TempDir removes it.
    struct PutBack {
        const std::string& path;
        const std::string& folder;
        ~PutBack() {
            ::SetEnvironmentVariableA("PATH", path.c_str());
            ::SetCurrentDirectoryA(folder.c_str());
        }
    } putBack{savedPath, savedFolder};
    ASSERT_TRUE(::SetCurrentDirectoryA(here.c_str()));

    // Each case would reach the copy in the current folder if names were resolved the system's
    // way. The "." and "..\standing here" entries lead to that same folder through PATH, so
    // relative entries have to be passed over.
    const struct {
        const char* name;
        std::string path; // PATH
        std::string program;
    } cases[] = {
        {"a bare name", empty, "pricorytest-here.exe"},
        {"a bare name without .exe", empty, "pricorytest-here"},
        {"a dot in PATH", ".;" + empty, "pricorytest-here.exe"},
        {"a relative folder in PATH", "..\\standing here;" + empty, "pricorytest-here.exe"},
        {"a relative path", empty, ".\\pricorytest-here.exe"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(::SetEnvironmentVariableA("PATH", c.path.c_str()));
        EXPECT_FALSE(platform::StartProgram(c.program, {"x"})) << c.name;
    }
    // One wait serves all the cases, because a program started by mistake writes its record only
    // some time after StartProgram returned.
    EXPECT_FALSE(testsupport::WaitForRecord(record, 1000)) << "a program of the current folder ran";

    // Through PATH, with the ".exe" the system adds to a name without one.
    ASSERT_TRUE(::SetEnvironmentVariableA("PATH", (empty + ";\"" + onPath + "\"").c_str()));
    // The current folder still holds a program of the same name, yet the one on PATH has to be
    // used. Its entry stands in quotes, which must be taken off before the folder is searched.
    ASSERT_TRUE(platform::StartProgram("pricorytest-here", {"x"}));
    const auto got = WaitForRecord();
    ASSERT_TRUE(got) << "the program on PATH did not run";
    EXPECT_EQ(ArgsOf(*got), std::vector<std::string>{"x"});
}

// ---- The running mark -------------------------------------------------------

// What the installer asks, from any session: OpenMutex for waiting, where
// "access denied" would also mean that the mark is there.
DWORD LookForMark(const std::string& name) {
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, ("Global\\" + name).c_str());
    // The error itself is returned, so that a caller can tell "not found" from "access denied".
    if (mutex == nullptr)
        return ::GetLastError();
    ::CloseHandle(mutex);
    // The handle is closed before returning. A named mutex exists as long as a handle to it is
    // open, so a look that kept its handle would hold the mark in place by itself.
    return ERROR_SUCCESS;
}

TEST(RunningMarkOnWindows, AGlobalMutexIsThereWhileAnyCopyHoldsIt) {
    const std::string name = "PricoryTestMark" + std::to_string(::GetCurrentProcessId());
    // Without this check, a mark left by something else would make the later ones pass for the
    // wrong reason.
    ASSERT_EQ(LookForMark(name), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    {
        // Held by pointer so that it can be released while the second copy lives, which a nested
        // scope could not do in this order.
        auto first = std::make_unique<platform::RunningMark>(name);
        EXPECT_EQ(LookForMark(name), static_cast<DWORD>(ERROR_SUCCESS));
        // Not in the session's own namespace alone.
        HANDLE local = ::OpenMutexA(SYNCHRONIZE, FALSE, ("Local\\" + name).c_str());
        EXPECT_EQ(local, nullptr);
        if (local != nullptr)
            ::CloseHandle(local);
        {
            // Made while the first still holds the mark, so it joins a mutex that exists. After
            // the reset it is the only holder.
            const platform::RunningMark second{name};
            first.reset();
            EXPECT_EQ(LookForMark(name), static_cast<DWORD>(ERROR_SUCCESS))
                << "the second copy lets the mark go with the first";
        }
    }
    EXPECT_EQ(LookForMark(name), static_cast<DWORD>(ERROR_FILE_NOT_FOUND))
        << "the mark outlives the last copy";
}

// Anyone may wait on it, nobody but its maker may take it whole: the
// installer, another account's, still finds it.
TEST(RunningMarkOnWindows, EveryoneMayWaitOnTheMark) {
    // The "b" keeps this mark apart from that of the test above, which has the same process id.
    const std::string name = "PricoryTestMark" + std::to_string(::GetCurrentProcessId()) + "b";
    const platform::RunningMark mark{name};
    // Only the descriptor is allocated for the caller; dacl, and the entry taken from it, point
    // into it. It may therefore be freed only after the last use of both.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    // The list checked below grants nothing but waiting. An object's owner may read its security
    // even so, which makes this open succeed.
    HANDLE control = ::OpenMutexA(READ_CONTROL, FALSE, ("Global\\" + name).c_str());
    ASSERT_NE(control, nullptr) << "its maker may read its security";
    ASSERT_EQ(::GetSecurityInfo(control, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    ::CloseHandle(control);
    // A missing list is not an empty one: it would give everyone full access, so it must fail
    // here.
    ASSERT_NE(dacl, nullptr);
    ASSERT_EQ(dacl->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(::GetAce(dacl, 0, &entry));
    // The cast fits only an "access allowed" entry, which the type in the header confirms.
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    // Compared for equality, since a further right in the mask would let others do more than wait.
    EXPECT_EQ(allowed->Mask, static_cast<DWORD>(SYNCHRONIZE));
    // With the one part SECURITY_WORLD_RID this builds S-1-1-0, the well-known Everyone group.
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(
        ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    // The SID is stored inside the entry and starts at SidStart, so that field's address is the
    // SID's. EqualSid takes pointers without const, hence the cast, and changes nothing.
    EXPECT_TRUE(::EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone));
    ::FreeSid(everyone);
    ::LocalFree(descriptor);
}

} // namespace
