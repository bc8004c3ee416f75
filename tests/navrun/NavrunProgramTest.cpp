#include "platform/CommandLine.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/posix/Records.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using testsupport::Exists;
using testsupport::ProgramResult;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Writes its arguments, one a line, under its own name in NAVRUN_TEST_RECORDS,
// and the file appears there whole (written aside under a name of this
// process alone, then renamed), however many run at once.
constexpr const char* Recorder = R"sh(#!/bin/sh
out="$NAVRUN_TEST_RECORDS/${0##*/}"
for a in "$@"; do printf '%s\n' "$a"; done > "$out.$$.part"
mv "$out.$$.part" "$out"
)sh";

// Lets go of the launcher's output at once, says it is running, and records
// only when told to, so that it is still running after the launcher has gone.
constexpr const char* PatientBrowser = R"sh(#!/bin/sh
exec >/dev/null 2>&1
out="$NAVRUN_TEST_RECORDS/${0##*/}"
echo $$ > "$out.pid.$$.part"
mv "$out.pid.$$.part" "$out.pid"
n=0
while [ ! -e "$NAVRUN_TEST_RECORDS/go" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done
for a in "$@"; do printf '%s\n' "$a"; done > "$out.$$.part"
mv "$out.$$.part" "$out"
)sh";

void WriteProgram(const std::string& path, std::string_view script) {
    WriteFile(path, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The browser and the opener are started detached: the test waits for what
// they record, with a bound, so that a fault fails rather than hangs.
std::optional<std::string> WaitForRecord(const std::string& path) {
    return testsupport::WaitForRecordFile(path, std::chrono::seconds(10));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A home, settings folder, programs and pages of the test's own, so that
// neither the machine's browser settings nor its opener take part.
class Navrun : public testing::Test {
protected:
    TempDir dir;
    const std::string config = dir / "config";
    const std::string bin = dir / "bin";          // the fake opener, first on PATH
    const std::string browsers = dir / "my apps"; // a folder name with a blank
    const std::string browser = browsers + "/fake-browser";
    const std::string records = dir / "records";
    const std::string pages = dir / "pages";
    std::string path = bin + ":/usr/bin:/bin";

    void SetUp() override {
        for (const std::string& folder :
             {config + "/pricory", bin, browsers, records, pages, dir / "home", dir / "empty"}) {
            std::filesystem::create_directories(folder);
        }
        WriteProgram(bin + "/xdg-open", Recorder);
        WriteProgram(browser, Recorder);
        WriteProgram(bin + "/fake-browser", Recorder);
    }

    void SetBrowser(const std::string& value) {
        WriteFile(config + "/pricory/navrun.ini",
                  "[WWW-BROWSER]\r\nPATH=" + value + "\r\nUSER SET=Y\r\n");
    }

    // A page at pages/relative.
    std::string MakePage(const std::string& relative) {
        const std::string file = pages + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        WriteFile(file, "<html></html>\n");
        return file;
    }

    // workingDir: empty for this process's own.
    ProgramResult RunWithArgs(std::vector<std::string> args, std::string workingDir = {}) {
        testsupport::ProgramRun run;
        run.program = NAVRUN_EXE;
        run.args = std::move(args);
        run.workingDir = std::move(workingDir);
        run.env = {{"HOME", dir / "home"},
                   {"XDG_CONFIG_HOME", config},
                   {"PATH", path},
                   {"NAVRUN_TEST_RECORDS", records}};
        return testsupport::RunProgram(run);
    }

    // Starts the launcher as the wizard's command line does for a path that
    // needs no quotes: the first colon made "|", split by the Windows rules.
    ProgramResult Launch(std::string filePath) {
        if (const std::size_t colon = filePath.find(':'); colon != std::string::npos) {
            filePath[colon] = '|';
        }
        std::vector<std::string> words =
            platform::SplitCommandLine("navrun.exe >file:///" + filePath);
        words.erase(words.begin());
        return RunWithArgs(std::move(words));
    }

    // What the program of that name recorded; nothing when it did not run.
    std::optional<std::vector<std::string>> Recorded(const std::string& name) {
        const std::optional<std::string> text = WaitForRecord(records + "/" + name);
        if (!text) {
            return std::nullopt;
        }
        return Lines(*text);
    }

    std::vector<std::string> RecordNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(records)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct PageCase {
    const char* name;
    std::string page;    // under pages/
    std::string encoded; // what follows pages/ in the address
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class NavrunPage : public Navrun, public testing::WithParamInterface<PageCase> {};

TEST_P(NavrunPage, BrowserGetsTheFilesAddressAsItsOneArgument) {
    const PageCase& c = GetParam();
    SetBrowser(browser);
    const std::string file = MakePage(c.page);
    const ProgramResult r = Launch(file);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto args = Recorded("fake-browser");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file://" + pages + "/" + c.encoded});
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"fake-browser"}) << "the opener ran too";
}

// The test's folder has only letters, digits, "/", "-", "_" and "." in it, which
// the address keeps as they are.
INSTANTIATE_TEST_SUITE_P(
    Pages, NavrunPage,
    testing::Values(PageCase{"Plain", "shopper.htm", "shopper.htm"},
                    PageCase{"BlanksMakeSeveralArguments", "x y/a b c/shopper.htm",
                             "x%20y/a%20b%20c/shopper.htm"},
                    PageCase{"FolderWithAColon", "a:b/shopper.htm", "a:b/shopper.htm"},
                    PageCase{"FolderWithABar", "a|b/shopper.htm", "a%7Cb/shopper.htm"},
                    PageCase{"CharactersThatWouldChangeTheAddress", "50% #1?/shopper.htm",
                             "50%25%20%231%3F/shopper.htm"},
                    PageCase{"NonAsciiLetters",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e/shopper.htm",
                             "Gr%C3%BC%C3%9Fe/shopper.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navrun, WindowsDriveFormBecomesADriveAddress) {
    SetBrowser(browser);
    const ProgramResult r = RunWithArgs({">file:///C|/SHOPWIZ/SHOPPER.HTM"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto args = Recorded("fake-browser");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file:///C:/SHOPWIZ/SHOPPER.HTM"});
}

// "file:///" followed by a path without its own leading "/" is what the wizard
// sends for a relative path (an empty main folder): it is read from the
// current folder, as the wizard's own relative path was. A path from the root
// brings its own "/", hence four slashes.
TEST_F(Navrun, ThreeSlashesReadFromTheCurrentFolderFourFromTheRoot) {
    SetBrowser(browser);
    const std::string work = dir / "work";
    std::filesystem::create_directories(work);
    const struct {
        const char* text;
        std::string address;
    } cases[] = {
        {">file:///tmp/x", "file://" + work + "/tmp/x"},
        {">file:////tmp/x", "file:///tmp/x"},
        {">file://///server/share/x", "file:////server/share/x"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(records);
        std::filesystem::create_directories(records);
        const ProgramResult r = RunWithArgs({c.text}, work);
        ASSERT_EQ(r.exitStatus, 0) << c.text << ": " << r.err;
        const auto args = Recorded("fake-browser");
        ASSERT_TRUE(args) << c.text;
        EXPECT_EQ(*args, std::vector<std::string>{c.address}) << c.text;
    }
}

TEST_F(Navrun, BareBrowserNameIsFoundThroughPath) {
    SetBrowser("fake-browser");
    const ProgramResult r = Launch(MakePage("shopper.htm"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto args = Recorded("fake-browser");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file://" + pages + "/shopper.htm"});
}

struct NoBrowserCase {
    const char* name;
    std::optional<std::string> settings; // navrun.ini's content; nothing: no file
};

void PrintTo(const NoBrowserCase& c, std::ostream* os) {
    *os << c.name;
}

class NavrunWithoutBrowser : public Navrun, public testing::WithParamInterface<NoBrowserCase> {
protected:
    void WriteSettings() {
        if (const auto& settings = GetParam().settings) {
            std::string text = *settings;
            for (const auto& [marker, value] :
                 {std::pair<std::string, std::string>{"@DIR@", dir.path()},
                  {"@BROWSERS@", browsers}}) {
                for (std::size_t at = text.find(marker); at != std::string::npos;
                     at = text.find(marker)) {
                    text.replace(at, marker.size(), value);
                }
            }
            WriteFile(config + "/pricory/navrun.ini", text);
        }
    }
};

TEST_P(NavrunWithoutBrowser, OpensTheAddressWithTheSystemsOpener) {
    WriteSettings();
    WriteFile(browsers + "/not-a-program", "#!/bin/sh\nexit 0\n");
    const ProgramResult r = Launch(MakePage("x y/shopper.htm"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto args = Recorded("xdg-open");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file://" + pages + "/x%20y/shopper.htm"});
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"xdg-open"});
}

TEST_P(NavrunWithoutBrowser, FailsInOneLineWithoutAnOpener) {
    WriteSettings();
    WriteFile(browsers + "/not-a-program", "#!/bin/sh\nexit 0\n");
    path = dir / "empty";
    const ProgramResult r = Launch(MakePage("shopper.htm"));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("navrun: cannot open file://" + pages + "/shopper.htm")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
    EXPECT_TRUE(RecordNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NavrunWithoutBrowser,
    testing::Values(
        NoBrowserCase{"NoSettingsFile", std::nullopt},
        NoBrowserCase{"NoSection", "[Other]\r\nPATH=@BROWSERS@/fake-browser\r\n"},
        NoBrowserCase{"NoKey", "[WWW-BROWSER]\r\nUSER SET=Y\r\n"},
        NoBrowserCase{"EmptyPath", "[WWW-BROWSER]\r\nPATH=\r\nUSER SET=Y\r\n"},
        NoBrowserCase{"PathIsAFolder", "[WWW-BROWSER]\r\nPATH=@BROWSERS@\r\n"},
        NoBrowserCase{"PathIsNotExecutable", "[WWW-BROWSER]\r\nPATH=@BROWSERS@/not-a-program\r\n"},
        NoBrowserCase{"PathIsMissing", "[WWW-BROWSER]\r\nPATH=@DIR@/gone/fake-browser\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navrun, CommandLinesThatNameNoFileAreRefusedInOneLine) {
    SetBrowser(browser);
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{}, "no address"},
        {{"file:///" + pages + "/shopper.htm"}, "no address"},
        {{">"}, "not a file address"},
        {{">http://www.example.com/"}, "not a file address"},
        {{">file:///"}, "names no file"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = RunWithArgs(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.mentions;
        EXPECT_EQ(r.out, "") << c.mentions;
        EXPECT_TRUE(r.err.starts_with("navrun: ")) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(">file:///"), std::string::npos) << "says what is expected";
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(RecordNames().empty()) << "nothing is started";
}

// A FIFO where navrun.ini belongs must not keep the launcher waiting for a
// writer: it counts as no settings, and the opener shows the page.
TEST_F(Navrun, AFifoAsItsSettingsFileIsTakenAsNoSettings) {
    ASSERT_EQ(::mkfifo((config + "/pricory/navrun.ini").c_str(), 0600), 0);
    // Launch's run is killed after its time limit, so a wait fails the test.
    const ProgramResult r = Launch(MakePage("shopper.htm"));
    ASSERT_EQ(r.exitStatus, 0) << "killed after waiting: " << r.err;
    const auto args = Recorded("xdg-open");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file://" + pages + "/shopper.htm"});
}

// The launcher exits at once; the browser it started must not go with it.
TEST_F(Navrun, BrowserOutlivesTheLauncher) {
    WriteProgram(browsers + "/patient-browser", PatientBrowser);
    SetBrowser(browsers + "/patient-browser");
    const ProgramResult r = Launch(MakePage("shopper.htm"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::optional<std::string> pidText = WaitForRecord(records + "/patient-browser.pid");
    ASSERT_TRUE(pidText);
    const int pid = std::stoi(*pidText);
    EXPECT_EQ(::kill(pid, 0), 0) << "the browser is gone with the launcher";
    EXPECT_FALSE(Exists(records + "/patient-browser"));
    WriteFile(records + "/go", "");
    const auto args = Recorded("patient-browser");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"file://" + pages + "/shopper.htm"});
}

} // namespace
