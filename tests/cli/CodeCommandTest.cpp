/*
 * Starts the real pricory-code program with a list of arguments and checks the exit status,
 * standard output and standard error that come back. Printed code is compared byte for byte with
 * golden files or with another run, while help and complaints are only searched for the words that
 * matter. Where folders are to be made, the disk is checked too. The shared fixture supplies the
 * temporary folder and the runner. The statuses expected here are 0 for success, 1 for a failed
 * write and 2 for a wrong command line.
 */
#include "PricoryCodeTest.h"
#include "ShopCodeText.h"
#include "support/SystemRules.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// What pricory-code does alike on every system.
using PricoryCodeEverywhere = PricoryCodeTest;

TEST_F(PricoryCodeEverywhere, PrintsTheStandardCodeByteForByte) {
    auto full = Run({}, dir.path());
    EXPECT_EQ(full.exitStatus, 0);
    EXPECT_EQ(full.out, testsupport::GoldenShopCode("standard-full.htm"));
    EXPECT_EQ(full.err, "");
    auto compact = Run({"--compact"}, dir.path());
    EXPECT_EQ(compact.exitStatus, 0);
    EXPECT_EQ(compact.out, testsupport::GoldenShopCode("standard-compact.htm"));
    // The standard code ignores the boxes, as the wizard does.
    auto ignoring = Run({"--title", "x", "--home", "y", "--logo=http://logo.example/"}, dir.path());
    EXPECT_EQ(ignoring.out, full.out);
    // All three runs had this folder as their current one, so a file that any of them dropped
    // there would show.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no ad folder, wherever it would go";
}

TEST_F(PricoryCodeEverywhere, WrongCommandLinesSayWhatIsWrongInOneLine) {
    const struct {
        std::vector<std::string> args;
        // Text the complaint must contain; it also labels the case when a check fails. After "--"
        // even a known option such as "--custom" is a stray word, so it must be named as one.
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--title"}, "--title"},
        {{"stray"}, "stray"},
        {{"--compact=yes"}, "--compact"},
        {{"-x"}, "-x"},
        {{"--", "stray"}, "stray"},
        {{"--", "--custom"}, "--custom"},
        {{"--ad-folder="}, "--ad-folder"},
        {{"--ad-folder"}, "--ad-folder"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.mentions;
        EXPECT_EQ(r.out, "") << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        // Counting only '\n' gives 1 for a line ended by LF and for one ended by CR LF.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(PricoryCodeEverywhere, HelpAndVersion) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // The spaces around the bare "--" make it match its own entry in the list; without them the
    // start of "--compact" would do.
    for (const char* option : {"--compact", "--custom", "--title", "--home", "--logo", "--main-dir",
                               "--ad-folder", "-h, --help", "--version", "  --  "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find("shopperad.htm"), std::string::npos) << "what --ad-folder receives";
    EXPECT_EQ(Run({"-h"}).out, help.out);
    const auto version = Run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // Only the name is compared, so a new version number does not break the test.
    EXPECT_TRUE(version.out.starts_with("pricory-code ")) << version.out;
}

TEST_F(PricoryCodeEverywhere, DoubleDashEndsTheOptions) {
    const auto full = Run({});
    const auto ended = Run({"--"});
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
    EXPECT_EQ(ended.out, full.out);
    // An option before the "--" still counts.
    const auto compact = Run({"--compact", "--"});
    EXPECT_EQ(compact.exitStatus, 0) << compact.err;
    EXPECT_EQ(compact.out, testsupport::GoldenShopCode("standard-compact.htm"));
}

// A site's folder named before it exists is made, as mkdir -p makes it:
// named from the current folder or in full, with one level missing or many.
TEST_F(PricoryCodeEverywhere, TheAdFolderOptionMakesTheFoldersAboveIt) {
    GiveDataFiles(dir / "data");
    const std::string sep{testsupport::Separator()};
    const struct {
        // Each case starts with a top folder of its own, since all share one temporary folder and
        // an earlier case would otherwise have made the parents already.
        std::string option;
        // Has no separator at its end even where the option has one, because the checks below add
        // it before the file name.
        std::string made;
    } cases[] = {
        {"site/ads", dir / "site" + sep + "ads"},
        {"web" + sep + "shop" + sep + "ads" + sep, dir / "web" + sep + "shop" + sep + "ads"},
        {dir / "deep" + sep + "er" + sep + "ads", dir / "deep" + sep + "er" + sep + "ads"},
    };
    for (const auto& c : cases) {
        const auto r = Run({"--custom", "--home", "http://www.example.com/", "--main-dir",
                            dir / "data", "--ad-folder", c.option},
                           dir.path());
        EXPECT_EQ(r.exitStatus, 0) << c.option << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.option;
        EXPECT_EQ(testsupport::ReadFile(c.made + sep + "shopperad.htm"), "ad page") << c.option;
        EXPECT_EQ(testsupport::ReadFile(c.made + sep + "banner.gif"), "banner") << c.option;
    }
}

// What --help says of the folders is this system's: no Linux folder on
// Windows, no Windows one on Linux.
TEST_F(PricoryCodeEverywhere, HelpNamesThisSystemsOwnFolders) {
    const std::string help = Run({"--help"}).out;
    const struct {
        const char* words;
        bool onLinux;
        bool onWindows;
    } cases[] = {
        {"~/.local/share", true, false},           {"$XDG_DATA_HOME", true, false},
        {"~/.config/pricory", true, false},        {"%LOCALAPPDATA%\\Pricory\\shopad", false, true},
        {"%APPDATA%\\Pricory", false, true},       {"Windows folder", false, true},
        {"with the folders above it", true, true},
    };
    // A false flag demands that the words are absent: "$XDG_DATA_HOME" must be found on Linux and
    // must not be found on Windows.
    for (const auto& c : cases)
        EXPECT_EQ(help.find(c.words) != std::string::npos,
                  testsupport::PerSystem(c.onLinux, c.onWindows))
            << c.words << "\n"
            << help;
}

TEST_F(PricoryCodeEverywhere, AFailedWriteIsAFailure) {
    // Filled in by hand to set stdoutRefusesWrites; with no arguments, it is the standard code
    // that cannot be written.
    testsupport::ProgramRun run;
    run.program = PricoryCodeExe();
    run.env = {{"XDG_CONFIG_HOME", config}};
    run.stdoutRefusesWrites = true;
    const auto r = testsupport::RunProgram(run);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

} // namespace
