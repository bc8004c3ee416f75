#include "ShopCodeText.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::Exists;
using testsupport::ProgramResult;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Every run gets a home and settings folder of its own, so nothing of the
// machine's user leaks in and nothing is left in it.
class PricoryCode : public ::testing::Test {
protected:
    TempDir dir;
    std::string config = dir / "config";

    ProgramResult Run(std::vector<std::string> args, std::string workingDir = "") {
        testsupport::ProgramRun run;
        run.program = PRICORY_CODE_EXE;
        run.args = std::move(args);
        run.env = {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", config}};
        run.workingDir = std::move(workingDir);
        return testsupport::RunProgram(run);
    }
    void GiveMainDir(const std::string& mainDir) {
        std::filesystem::create_directories(config + "/pricory");
        WriteFile(config + "/pricory/pricory.ini", "[Settings]\r\nmain dir=" + mainDir + "\r\n");
    }
    void GiveDataFiles(const std::string& folder) {
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/sa.dat", "ad page");
        WriteFile(folder + "/b.dat", "banner");
    }
};

TEST_F(PricoryCode, PrintsTheStandardCodeByteForByte) {
    auto full = Run({});
    EXPECT_EQ(full.exitStatus, 0);
    EXPECT_EQ(full.out, testsupport::GoldenShopCode("standard-full.htm"));
    EXPECT_EQ(full.err, "");
    auto compact = Run({"--compact"});
    EXPECT_EQ(compact.exitStatus, 0);
    EXPECT_EQ(compact.out, testsupport::GoldenShopCode("standard-compact.htm"));
    // The standard code ignores the boxes, as the wizard does.
    auto ignoring = Run({"--title", "x", "--home", "y", "--logo=http://logo.example/"});
    EXPECT_EQ(ignoring.out, full.out);
    EXPECT_FALSE(Exists(dir / "shopad"));
}

TEST_F(PricoryCode, BareCustomIsRefusedLikeTheWizardsInitialEntries) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    const auto r = Run({"--custom"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "You must enter your home page URL.\n");
    EXPECT_FALSE(Exists(dir / "data/shopad")) << "no folder or file is touched";
}

TEST_F(PricoryCode, CustomShopperCarriesTheEntriesAndFillsTheAdFolder) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    const auto r = Run({"--custom", "--compact", "--title", "Joe's \"Best\" %s", "--home",
                        "http://www.example.com/", "--logo", "http://www.example.com/l.gif"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = testsupport::CrLfLines(r.out);
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[4],
              "<input type=\"hidden\" name=\"logo\" value=\"http://www.example.com/l.gif\">");
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://www.example.com/\">");
    EXPECT_EQ(lines[6],
              "<input type=\"hidden\" name=\"title\" value=\"Joe's &quot;Best&quot; %s\">");
    EXPECT_EQ(lines[8], "<select name=\"category\" size=\"1\">");
    EXPECT_EQ(ReadFile(dir / "data/shopad/shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(dir / "data/shopad/banner.gif"), "banner");
}

TEST_F(PricoryCode, MainDirOptionWinsOverTheSettingAndIsAFolder) {
    GiveDataFiles(dir / "other");
    GiveMainDir(dir / "data/");
    const auto r =
        Run({"--custom", "--home", "http://www.example.com/", "--main-dir", dir / "other"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "other/shopad/banner.gif"), "banner");
    EXPECT_FALSE(Exists(dir / "data"));
}

TEST_F(PricoryCode, EmptyMainDirUsesTheCurrentFolder) {
    GiveDataFiles(dir / "cwd");
    const auto r = Run({"--custom", "--home", "http://www.example.com/"}, dir / "cwd");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "cwd/shopad/shopperad.htm"), "ad page");
}

TEST_F(PricoryCode, WrongCommandLinesSayWhatIsWrongInOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--title"}, "--title"},
        {{"stray"}, "stray"},
        {{"--compact=yes"}, "--compact"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.mentions;
        EXPECT_EQ(r.out, "") << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(PricoryCode, HelpAndVersion) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option :
         {"--compact", "--custom", "--title", "--home", "--logo", "--main-dir", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const auto version = Run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_TRUE(version.out.starts_with("pricory-code ")) << version.out;
}

TEST_F(PricoryCode, AFailedWriteIsAFailure) {
    testsupport::ProgramRun run;
    run.program = PRICORY_CODE_EXE;
    run.env = {{"XDG_CONFIG_HOME", config}};
    run.stdoutPath = "/dev/full";
    const auto r = testsupport::RunProgram(run);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

} // namespace
