/*
 * Checks how the platform code finds and starts programs, against a private Linux desktop whose
 * programs are mostly scripts that record how they were run. One shared desktop object supplies
 * the folders, associations and programs; main builds it before the test framework evaluates the
 * parameter tables, which read its paths. A test of a successful start waits for the record under
 * the expected name and compares it with the request, since the return value tells only that
 * something started. The current folder, signal state and standard input belong to the whole
 * process, so tests that change them put the old ones back.
 */
#include "platform/Programs.h"

#include "platform/Files.h"
#include "support/IsolatedDesktop.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::WriteFile;

using testsupport::Record;
using testsupport::RecorderScript;
using testsupport::WriteProgram;

// The machine's desktop stays out of it: GIO sees only these programs.
class ProgramsDesktop : public testsupport::IsolatedDesktop {
public:
    // The first list describes the programs: name, command and accepted types. The second picks
    // the default program for a type. The commands differ on purpose: bare names, a full path, and
    // a quoted path with a blank in it. The program of pricorytest-gone is not created below, so
    // text/csv has an association that leads to no file.
    ProgramsDesktop()
        : IsolatedDesktop(
              {
                  {"pricorytest-browser", "pricorytest-browser %u",
                   "text/html;x-scheme-handler/http;"},
                  {"pricorytest-viewer", "@ROOT@/apps/pricorytest-viewer %f", "image/png;"},
                  {"pricorytest-editor", "pricorytest-editor %f", "application/xhtml+xml;"},
                  {"pricorytest-gone", "pricorytest-not-installed %f", "text/csv;"},
                  {"pricorytest-spaced", "\"@ROOT@/Program Files/pricorytest-spaced\" %f",
                   "text/x-tex;"},
              },
              {
                  {"text/html", "pricorytest-browser"},
                  {"x-scheme-handler/http", "pricorytest-browser"},
                  {"image/png", "pricorytest-viewer"},
                  {"application/xhtml+xml", "pricorytest-editor"},
                  {"text/csv", "pricorytest-gone"},
                  {"text/x-tex", "pricorytest-spaced"},
              }),
          apps(root / "apps") {
        // create_directory makes one level and fails if the parent is missing, so "files/a b"
        // relies on the base class having made the files folder. Nothing is put into empty-bin:
        // tests use it as a PATH folder that exists but offers no program.
        for (const char* folder : {"apps", "files/a b", "links", "empty-bin", "Program Files"})
            std::filesystem::create_directory(root / folder);
        // pricorytest-both exists with and without ".exe" so that a test can tell which is
        // preferred, while pricorytest-record exists only without it, so that a line naming
        // pricorytest-record.exe has to fall back to the shorter name.
        for (const char* name :
             {"pricorytest-browser", "pricorytest-editor", "xdg-open", "pricorytest-record",
              "pricorytest-both.exe", "pricorytest-both"}) {
            WriteProgram(bin + "/" + name, RecorderScript);
        }
        // Ends at once and leaves no record; the zombie test starts it in large numbers.
        WriteProgram(bin + "/pricorytest-quick", "#!/bin/sh\nexit 0\n");
        // Same text as the program above, but written as an ordinary file: the NotExecutable case
        // needs something that is found by name and still cannot be run.
        WriteFile(bin + "/pricorytest-plain", "#!/bin/sh\nexit 0\n");
        // A folder normally carries the execute permission too, so a lookup that tested that
        // permission alone would take this one for a program.
        std::filesystem::create_directory(bin + "/pricorytest-folder");
        WriteProgram(apps + "/pricorytest-viewer", RecorderScript);
        WriteProgram(root / "Program Files/pricorytest-spaced", RecorderScript);
        std::filesystem::create_symlink(bin + "/pricorytest-browser", root / "links/browser-link");

        // The files all have the same content, so only their names can tell their types apart.
        // missing.htm is left out because the FileMissing case needs a name with a known extension
        // and no file behind it.
        for (const char* name :
             {"page.htm", "page.html", "PAGE.HTM", "a b/page.htm", "picture.png", "page.xhtml",
              "notes.txt", "data.zzqq", "table.csv", "paper.tex"}) {
            WriteFile(files + "/" + name, "x\n");
        }
    }

    const std::string apps;
};

// The static is built by the first call and then shared, so the parameter tables and the test
// bodies see the same folders. It lives until the process ends.
const ProgramsDesktop& Desktop() {
    static const ProgramsDesktop desktop;
    return desktop;
}

// Started programs run on their own; the test waits for what it expects to
// happen, and gives up after a generous bound so that a fault fails rather
// than hangs.
template <typename Condition> bool WaitFor(Condition condition) {
    // The steady clock does not jump when the system time is set, so the bound is neither cut
    // short nor stretched.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tried before the clock is read. A condition that already holds returns
    // without sleeping, and one that comes true during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The name is the bare name the program ran under, not its path. Two programs of the same name in
// different folders therefore share a record name, and only the path inside the record tells them
// apart.
std::optional<Record> WaitForRecord(const std::string& name) {
    return testsupport::WaitForRecord(Desktop().records, name);
}

class ProgramsTest : public testing::Test {
protected:
    // Runs before each test of the fixture and of those derived from it. Without it, a record left
    // by an earlier test would satisfy the next wait for the same name at once, even if nothing
    // had started.
    void SetUp() override { testsupport::ClearRecords(Desktop().records); }
};

struct AssociationCase {
    // Also becomes the last part of the test's name, so it must be unique in its table and made of
    // characters that the framework accepts there, which leaves out blanks and hyphens.
    const char* name;
    std::string file;    // in the files folder
    std::string program; // expected, empty for none
};

// The framework finds this through argument-dependent lookup, so it must stay in the namespace of
// the struct. A failing test then prints the case's name instead of a dump of the struct's bytes.
void PrintTo(const AssociationCase& c, std::ostream* os) {
    *os << c.name;
}

class FindAssociatedProgramTest : public testing::TestWithParam<AssociationCase> {};

TEST_P(FindAssociatedProgramTest, GivesTheFullPathOfTheAssociatedProgram) {
    const AssociationCase& c = GetParam();
    EXPECT_EQ(platform::FindAssociatedProgram(Desktop().files + "/" + c.file), c.program);
}

// Traced for page.htm: its type is text/html, the default for that type is pricorytest-browser,
// whose command is "pricorytest-browser %u"; the placeholder is dropped and the bare name is
// looked up on PATH, which gives the file in bin. The last four rows break this chain at different
// links: no file, no default for the type, no known type, and a default whose program does not
// exist. All four must give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Files, FindAssociatedProgramTest,
    testing::Values(
        AssociationCase{"BareExecFoundThroughPath", "page.htm",
                        Desktop().bin + "/pricorytest-browser"},
        AssociationCase{"OtherNameOfTheSameType", "page.html",
                        Desktop().bin + "/pricorytest-browser"},
        AssociationCase{"ExtensionInCapitals", "PAGE.HTM", Desktop().bin + "/pricorytest-browser"},
        AssociationCase{"BlankInFolder", "a b/page.htm", Desktop().bin + "/pricorytest-browser"},
        AssociationCase{"ExecWithFullPath", "picture.png", Desktop().apps + "/pricorytest-viewer"},
        AssociationCase{"AnotherProgramForAnotherType", "page.xhtml",
                        Desktop().bin + "/pricorytest-editor"},
        AssociationCase{"QuotedProgramWithABlankInItsPath", "paper.tex",
                        Desktop().root / "Program Files/pricorytest-spaced"},
        AssociationCase{"FileMissing", "missing.htm", ""},
        AssociationCase{"NothingAssociatedWithTheType", "notes.txt", ""},
        AssociationCase{"UnknownType", "data.zzqq", ""},
        AssociationCase{"AssociatedProgramNotInstalled", "table.csv", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table because a row's file is appended to the files folder: an empty one would
// ask about that folder, not about an empty path.
TEST(FindAssociatedProgram, EmptyPathHasNoProgram) {
    EXPECT_EQ(platform::FindAssociatedProgram(""), "");
}

struct HttpHandlerCase {
    const char* name;
    std::string program;
    bool isHandler;
};

void PrintTo(const HttpHandlerCase& c, std::ostream* os) {
    *os << c.name;
}

class IsDefaultHttpHandlerTest : public testing::TestWithParam<HttpHandlerCase> {};

TEST_P(IsDefaultHttpHandlerTest, ComparesWithTheHandlerOfHttpAddresses) {
    EXPECT_EQ(platform::IsDefaultHttpHandler(GetParam().program), GetParam().isHandler);
}

// The link and the path through ".." spell the handler's file differently, so comparing texts is
// not enough. The missing program has the handler's file name in another folder, so comparing file
// names is not enough either.
INSTANTIATE_TEST_SUITE_P(
    Programs, IsDefaultHttpHandlerTest,
    testing::Values(HttpHandlerCase{"TheHandler", Desktop().bin + "/pricorytest-browser", true},
                    HttpHandlerCase{"LinkToTheHandler", Desktop().root / "links/browser-link",
                                    true},
                    HttpHandlerCase{"RoundaboutPathToTheHandler",
                                    Desktop().bin + "/../bin/./pricorytest-browser", true},
                    HttpHandlerCase{"ProgramAssociatedWithAFileTypeOnly",
                                    Desktop().bin + "/pricorytest-editor", false},
                    HttpHandlerCase{"MissingProgramOfTheSameName",
                                    "/nonexistent/bin/pricorytest-browser", false},
                    HttpHandlerCase{"EmptyPath", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An existing file and a missing one give the same result, so a caller cannot read the missing
// value as a sign that the file is not there.
TEST(ShortPathName, LinuxHasNoShortForm) {
    EXPECT_EQ(platform::ShortPathName(Desktop().files + "/page.htm"), std::nullopt);
    EXPECT_EQ(platform::ShortPathName("/nonexistent"), std::nullopt);
}

struct StartCase {
    const char* name;
    std::string commandLine;
    std::string recorder;    // whose record appears
    std::string programPath; // what it was started as
    // Without the program's own name: a line that holds only the program expects an empty list.
    std::vector<std::string> args;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes only the parameter interface, because ProgramsTest is already a testing::Test and
// TestWithParam would bring in a second one. The clearing of records in SetUp is kept this way.
class StartCommandLineTest : public ProgramsTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartCommandLineTest, StartsTheNamedProgramWithTheOtherWords) {
    const StartCase& c = GetParam();
    // Stops here on a refused start; going on would spend the full wait on a record that cannot
    // come.
    ASSERT_TRUE(platform::StartCommandLine(c.commandLine, platform::ShowState::Normal));
    const std::optional<Record> record = WaitForRecord(c.recorder);
    ASSERT_TRUE(record) << c.recorder << " did not run";
    // The record's name shows only which name ran. The path proves that it was the copy in the
    // expected folder.
    EXPECT_EQ(record->self, c.programPath);
    EXPECT_EQ(record->args, c.args);
}

// Quotes group words and blanks split them, so the unquoted "a b/shopper.htm" arrives as two
// arguments, the first still with its ">". In the PlainName row, "b c" stays whole, "" arrives as
// an empty argument and d\"e becomes d"e. The word start in either case is not looked up as a
// program: xdg-open gets the path. Shell characters arrive as written because no shell expands or
// redirects anything.
INSTANTIATE_TEST_SUITE_P(CommandLines, StartCommandLineTest,
                         testing::Values(StartCase{"StartOpensTheQuotedPathAsOneArgument",
                                                   R"(start "/tmp/x y/shopper.htm")",
                                                   "xdg-open",
                                                   Desktop().bin + "/xdg-open",
                                                   {"/tmp/x y/shopper.htm"}},
                                         StartCase{"StartInCapitals",
                                                   R"(START "/tmp/shopper.htm")",
                                                   "xdg-open",
                                                   Desktop().bin + "/xdg-open",
                                                   {"/tmp/shopper.htm"}},
                                         StartCase{
                                             "LauncherLineFindsTheProgramWithoutExe",
                                             "pricorytest-record.exe >file:///home/a b/shopper.htm",
                                             "pricorytest-record",
                                             Desktop().bin + "/pricorytest-record",
                                             {">file:///home/a", "b/shopper.htm"}},
                                         StartCase{"ExeInCapitals",
                                                   "pricorytest-record.EXE x",
                                                   "pricorytest-record",
                                                   Desktop().bin + "/pricorytest-record",
                                                   {"x"}},
                                         StartCase{"ProgramWithExeInItsNameIsTakenFirst",
                                                   "pricorytest-both.exe x",
                                                   "pricorytest-both.exe",
                                                   Desktop().bin + "/pricorytest-both.exe",
                                                   {"x"}},
                                         StartCase{"PlainName",
                                                   R"(pricorytest-record a "b c" "" d\"e)",
                                                   "pricorytest-record",
                                                   Desktop().bin + "/pricorytest-record",
                                                   {"a", "b c", "", "d\"e"}},
                                         StartCase{"NoArguments",
                                                   "pricorytest-record",
                                                   "pricorytest-record",
                                                   Desktop().bin + "/pricorytest-record",
                                                   {}},
                                         StartCase{"FullPath",
                                                   Desktop().apps + "/pricorytest-viewer one",
                                                   "pricorytest-viewer",
                                                   Desktop().apps + "/pricorytest-viewer",
                                                   {"one"}},
                                         StartCase{"ShellCharactersAreJustText",
                                                   "pricorytest-record ;echo $HOME `id` | > *",
                                                   "pricorytest-record",
                                                   Desktop().bin + "/pricorytest-record",
                                                   {";echo", "$HOME", "`id`", "|", ">", "*"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NotStartedCase {
    const char* name;
    std::string commandLine;
};

void PrintTo(const NotStartedCase& c, std::ostream* os) {
    *os << c.name;
}

class StartCommandLineFailureTest : public ProgramsTest,
                                    public testing::WithParamInterface<NotStartedCase> {};

// The return value is the whole check. To wait for a record that must not appear would cost the
// full bound in every case.
TEST_P(StartCommandLineFailureTest, StartsNothing) {
    EXPECT_FALSE(platform::StartCommandLine(GetParam().commandLine, platform::ShowState::Normal));
}

// The rows cover names that fail at different points. "/nonexistent/bin/pricorytest-record" ends
// in a name that PATH does offer, so a full path must not fall back to a search. ".exe" leaves
// nothing once the ending is taken off, and the last row has an argument but an empty program
// name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartCommandLineFailureTest,
    testing::Values(NotStartedCase{"ProgramMissing", "pricorytest-nothing x"},
                    NotStartedCase{"ProgramMissingWithExe", "pricorytest-nothing.exe x"},
                    NotStartedCase{"NotExecutable", "pricorytest-plain"},
                    NotStartedCase{"AFolder", "pricorytest-folder"},
                    NotStartedCase{"MissingFullPath", "/nonexistent/bin/pricorytest-record"},
                    NotStartedCase{"OnlyExe", ".exe"}, NotStartedCase{"EmptyLine", ""},
                    NotStartedCase{"BlankLine", " \t "},
                    NotStartedCase{"EmptyProgramName", R"("" x)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramsTest, StartFailsWithoutAnOpener) {
    // xdg-open still exists in bin, but PATH no longer leads there, so the start form has nothing
    // to hand the path to and must report failure.
    const ScopedEnv path("PATH", (Desktop().root / "empty-bin").c_str());
    EXPECT_FALSE(
        platform::StartCommandLine(R"(start "/tmp/shopper.htm")", platform::ShowState::Normal));
}

TEST_F(ProgramsTest, EmptyEntriesInPathDoNotMeanTheCurrentFolder) {
    // Gives two empty entries in front and one at the end. By the POSIX rule an empty entry means
    // the current folder.
    const ScopedEnv path("PATH", ("::" + (Desktop().root / "empty-bin") + ":").c_str());
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder now holds pricorytest-record, so a search that followed the POSIX rule
    // for empty entries would find it and the test would fail.
    std::filesystem::current_path(Desktop().bin);
    const bool started =
        platform::StartCommandLine("pricorytest-record", platform::ShowState::Normal);
    std::filesystem::current_path(before);
    EXPECT_FALSE(started);
}

// Wherever the user stands, a file of the current folder never stands in for
// a program named by a relative name: not through PATH entries that are
// relative, not as a relative path. The current folder here holds the
// recorder; PATH holds only an empty folder, after the relative entries.
TEST_F(ProgramsTest, NothingIsStartedFromTheCurrentFolder) {
    const std::string bin = Desktop().bin;
    const std::string emptyBin = Desktop().root / "empty-bin";
    // In each row the program would be found if its relative part were resolved against the
    // current folder. With "bin:" in PATH and the desktop's root as current folder, for example,
    // the search would arrive at bin/pricorytest-record.
    const struct {
        const char* name;
        std::string path;       // PATH
        std::string standingIn; // the current folder
        std::string program;
    } cases[] = {
        {"a dot in PATH", ".:" + emptyBin, bin, "pricorytest-record"},
        {"a relative folder in PATH", "bin:" + emptyBin, Desktop().root.path(),
         "pricorytest-record"},
        {"a dot-slash name", emptyBin, bin, "./pricorytest-record"},
        {"a relative path", emptyBin, Desktop().root.path(), "bin/pricorytest-record"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv path("PATH", c.path.c_str());
        std::filesystem::current_path(c.standingIn);
        // Both ways in are tried, the one with separate arguments and the one that splits a line,
        // so that neither can skip the rule.
        const bool started = platform::StartProgram(c.program, {"x"});
        const bool lineStarted =
            platform::StartCommandLine(c.program + " x", platform::ShowState::Normal);
        std::filesystem::current_path(before);
        EXPECT_FALSE(started);
        EXPECT_FALSE(lineStarted);
    }
    // The same name through a PATH folder named from the root is found (the
    // system's folders after it, for what the recorder runs).
    const ScopedEnv path("PATH", (bin + ":/usr/bin:/bin").c_str());
    // The counterpart to the refusals: the same name starts once PATH gives its folder in full, so
    // the failures above come from the relative names and not from a recorder that cannot run.
    std::filesystem::current_path(Desktop().root.path());
    const bool started = platform::StartProgram("pricorytest-record", {"x"});
    std::filesystem::current_path(before);
    ASSERT_TRUE(started);
    const std::optional<Record> record = WaitForRecord("pricorytest-record");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->self, bin + "/pricorytest-record");
}

// A program beside the running one comes before one of the same name on PATH,
// so that an installation starts its own launcher.
TEST_F(ProgramsTest, TheRunningProgramsFolderComesFirst) {
    // The file goes into the real folder of the test program, outside the temporary desktop. The
    // process id keeps test processes that run at the same time from using each other's file.
    const std::string name = "pricorytest-beside-" + std::to_string(getpid());
    const std::string beside = platform::ExecutableDir() + "/" + name;
    WriteProgram(Desktop().bin + "/" + name, RecorderScript);
    WriteProgram(beside, RecorderScript);
    // A destructor does the removal because a failing ASSERT returns from the test early, and the
    // file would otherwise stay beside the test program.
    struct Remove {
        std::string path;
        ~Remove() { std::filesystem::remove(path); }
    } const removeBeside{beside};

    // No file with the ".exe" ending exists in either folder, so the second round reaches the
    // shorter name by fallback, and the running program's folder must win there too.
    for (const std::string suffix : {"", ".exe"}) {
        SCOPED_TRACE(name + suffix);
        // Both rounds record under the same name, so the first round's record would answer the
        // second round's wait.
        std::filesystem::remove(Desktop().records + "/" + name);
        ASSERT_TRUE(platform::StartCommandLine(name + suffix + " x", platform::ShowState::Normal));
        const std::optional<Record> record = WaitForRecord(name);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->self, beside);
    }
}

// The program outlives the caller: it must not read the caller's input, hold
// its files open, share its session, or inherit its blocked or ignored
// signals.
TEST_F(ProgramsTest, StartedProgramIsDetachedFromTheCaller) {
    const std::string marker = Desktop().root / "leak-marker";
    WriteFile(marker, "");
    const int open = ::open(marker.c_str(), O_RDONLY); // no O_CLOEXEC on purpose
    ASSERT_GE(open, 0);
    // A descriptor made by dup2 does not close on exec, whatever the original had. This second one
    // sits well above the standard three, so closing just the lowest few descriptors would not
    // pass.
    const int leaked = ::dup2(open, 57);
    ASSERT_EQ(leaked, 57);

    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    // A new process inherits the signal mask of the thread that starts it and keeps it through
    // exec, so SIGUSR1 would stay blocked in the program unless the launcher resets the mask.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
    // Exec puts handled signals back to their default but leaves ignored ones ignored, so SIG_IGN
    // is the setting that could reach the program.
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);

    // Our own input becomes a pipe for the moment, so that passing it on shows.
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(input[0], STDIN_FILENO), STDIN_FILENO);

    const bool started =
        platform::StartCommandLine("pricorytest-record", platform::ShowState::Normal);

    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ::close(input[0]);
    ::close(input[1]);
    // The caller's state is put back before the start is asserted: a failing ASSERT returns at
    // once and would leave later tests with a changed input and changed signals.
    std::signal(SIGPIPE, previousPipe);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(leaked);
    ::close(open);

    ASSERT_TRUE(started);
    const std::optional<Record> record = WaitForRecord("pricorytest-record");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->stdinTarget, "/dev/null");
    // Compares what the descriptors point to and not their numbers, so this catches both the
    // opened descriptor and its copy.
    for (const std::string& target : record->fdTargets) {
        EXPECT_NE(target, marker) << "a descriptor of the caller stayed open";
    }

    // pid (name) state ppid pgrp session ...
    const std::string afterName = record->stat.substr(record->stat.rfind(')') + 2);
    // The name in parentheses may itself hold blanks or parentheses, so the fields are counted
    // from the last ")". From "812 (a b) S 1 812 812" the text left is "S 1 812 812", which gives
    // state, parent, group and session in that order.
    std::istringstream fields(afterName);
    std::string state, parent, group, session;
    fields >> state >> parent >> group >> session;
    // A session carries the process id of its leader, so the session field must equal the first
    // field of the line: 812 and 812 in the example above.
    EXPECT_EQ(session, record->stat.substr(0, record->stat.find(' ')))
        << "not the leader of a session of its own";

    // The masks are hexadecimal text. Here the whole mask must be zero, so no signal at all may
    // arrive blocked, not just the one blocked above.
    EXPECT_EQ(std::stoull(record->blockedSignals, nullptr, 16), 0u)
        << "blocked signals: " << record->blockedSignals;
    // Signal n is bit n-1 of the mask: SIGPIPE is 13 on Linux, so the bit is 0x1000. Only this bit
    // is checked, since other signals may have been ignored before the test began.
    EXPECT_EQ(std::stoull(record->ignoredSignals, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u)
        << "SIGPIPE stayed ignored";
}

TEST_F(ProgramsTest, NoZombieIsLeftAfterManyPrograms) {
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(platform::StartCommandLine("pricorytest-quick " + std::to_string(i),
                                               platform::ShowState::Normal));
    }
    // The result is not used: the comparison that follows reads the children again and, after a
    // timeout, prints those that are left. The wait is needed because a program may still be
    // ending when its start call returns.
    WaitFor([] { return testsupport::ChildrenOfThisProcess().empty(); });
    EXPECT_EQ(testsupport::ChildrenOfThisProcess(), std::vector<std::string>{})
        << "children (pid:state) still there";
}

} // namespace

int main(int argc, char** argv) {
    // Must come before InitGoogleTest, which evaluates the parameter tables and with them the
    // desktop's paths.
    Desktop();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
