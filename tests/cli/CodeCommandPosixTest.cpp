/*
 * Runs the pricory-code tool as a process of its own and checks its exit status, its two output
 * streams and the files it leaves. A test lays down the data files, in most cases names their
 * folder in the settings, runs the tool and compares. The code goes to standard output, while two
 * data files are copied into an ad folder, below the user's data home unless an option names
 * another. The statuses tell the outcomes apart: 0 for success, 1 for a missing entry, 2 for a
 * wrong command line, 3 for code printed with an ad folder left incomplete.
 */
#include "PricoryCodeTest.h"
#include "ShopCodeText.h"
#include "support/CrLfLines.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The settings in the user's configuration folder, the ad folder in the
// user's data home.
class PricoryCode : public PricoryCodeTest {
protected:
    // Takes dataHome from the base class, which is constructed before this member.
    std::string userAdFolder = dataHome + "/pricory/shopad";

    // Writes only the setting. The folder it names is not made, which the test of the --main-dir
    // option relies on.
    void GiveMainDir(const std::string& mainDir) {
        std::filesystem::create_directories(config + "/pricory");
        WriteFile(config + "/pricory/pricory.ini", "[Settings]\r\nmain dir=" + mainDir + "\r\n");
    }
};

// Here "/?" names a file, not a wish for help: the tool takes none.
TEST_F(PricoryCode, SlashQuestionMarkIsAnArgumentLikeAnyOther) {
    const auto r = Run({"/?"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pricory-code: unexpected argument '/?'; try 'pricory-code --help'\n");
}

TEST_F(PricoryCode, BareCustomIsRefusedLikeTheWizardsInitialEntries) {
    // Data files and setting are in place, so that the missing home address is the only ground for
    // refusal.
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    const auto r = Run({"--custom"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    // Worded without the "pricory-code: " in front that the wrong command lines get.
    EXPECT_EQ(r.err, "You must enter your home page URL.\n");
    EXPECT_FALSE(Exists(dir / "data/shopad")) << "no folder or file is touched";
    EXPECT_FALSE(Exists(dataHome)) << "no folder or file is touched";
}

TEST_F(PricoryCode, CustomShopperCarriesTheEntriesAndFillsTheAdFolder) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    // The title is chosen for its risks: a double quote would end the HTML attribute and has to
    // become &quot;, and %s would be lost if the text were ever used as a format. The apostrophe
    // does no harm between double quotes and stays.
    const auto r = Run({"--custom", "--compact", "--title", "Joe's \"Best\" %s", "--home",
                        "http://www.example.com/", "--logo", "http://www.example.com/l.gif"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = testsupport::CrLfLines(r.out);
    // Stops here on a wrong count, since the lines below are taken by index.
    ASSERT_EQ(lines.size(), 35u);
    // Logo, home, title: the code's own order, not that of the arguments, which gave the title
    // first.
    EXPECT_EQ(lines[4],
              "<input type=\"hidden\" name=\"logo\" value=\"http://www.example.com/l.gif\">");
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://www.example.com/\">");
    EXPECT_EQ(lines[6],
              "<input type=\"hidden\" name=\"title\" value=\"Joe's &quot;Best&quot; %s\">");
    EXPECT_EQ(lines[8], "<select name=\"category\" size=\"1\">");
    EXPECT_EQ(r.err, "");
    // The copy of sa.dat, which gets this new name in the ad folder.
    EXPECT_EQ(ReadFile(userAdFolder + "/shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(userAdFolder + "/banner.gif"), "banner");
    EXPECT_FALSE(Exists(dir / "data/shopad")) << "the install folder is not the user's";
}

TEST_F(PricoryCode, CharactersOutsideAsciiReachTheCodeAsReferences) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    // UTF-8 bytes, turned into decimal references by code point: C5 81 is 5 * 64 + 1 = 321, C3 A9
    // is 3 * 64 + 41 = 233. The literal is split before the "d", which is a hex digit and would
    // otherwise be read as part of the escape \xB3.
    const auto r = Run({"--custom", "--title",
                        "\xC5\x81\xC3\xB3"
                        "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9",
                        "--home", "http://\xC3\xA9.com/"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = testsupport::CrLfLines(r.out);
    ASSERT_EQ(lines.size(), 35u);
    // The address is treated like the title: a reference, with no percent or host name encoding.
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://&#233;.com/\">");
    EXPECT_EQ(lines[6], "<input type=\"hidden\" name=\"title\" "
                        "value=\"&#321;&#243;d&#378; &#26085;&#26412; Caf&#233;\">");
}

// A Linux argument is bytes; the tool takes them as UTF-8, and what is not
// cannot be told apart from a typing mistake.
TEST_F(PricoryCode, AnArgumentThatIsNoUtf8IsAWrongCommandLineAndTouchesNothing) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    const std::string home = "http://www.example.com/";
    // Different ways of not being UTF-8: a lone Latin-1 byte, a sequence cut short, an overlong
    // form (C0 AF), a byte that UTF-8 never uses (FF), an encoded surrogate (ED A0 80) and a stray
    // continuation byte. The last case shows that --help does not win over a bad argument.
    const struct {
        // Arguments count from 1 without the program's name: --custom is 1, --home 2, its address
        // 3, --title 4 and the title 5.
        std::vector<std::string> args;
        // Only the offending bytes are written as \x and two capital hex digits; the valid C3 A9
        // after C0 AF comes through unchanged.
        std::string err;
    } cases[] = {
        {{"--custom", "--home", home, "--title", "caf\xE9"},
         "pricory-code: argument 5 is not UTF-8 text: 'caf\\xE9'\n"},
        {{"--custom", "--home", "http://www.example.com/\xC3"},
         "pricory-code: argument 3 is not UTF-8 text: 'http://www.example.com/\\xC3'\n"},
        {{"--custom", "--home", home, "--logo=http://x/\xC0\xAF\xC3\xA9"},
         "pricory-code: argument 4 is not UTF-8 text: '--logo=http://x/\\xC0\\xAF\xC3\xA9'\n"},
        {{"--custom", "--home", home, "--ad-folder", dir / "ad\xFF"},
         "pricory-code: argument 5 is not UTF-8 text: '" + (dir / "ad") + "\\xFF'\n"},
        {{"--custom", "--home", home, "--main-dir", dir / "data\xED\xA0\x80"},
         "pricory-code: argument 5 is not UTF-8 text: '" + (dir / "data") + "\\xED\\xA0\\x80'\n"},
        {{"--help", "\x80"}, "pricory-code: argument 2 is not UTF-8 text: '\\x80'\n"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.err;
        // The check comes before any work: neither the data home, nor the ad folder asked for, nor
        // one beside the data files may appear.
        EXPECT_FALSE(Exists(dataHome)) << c.err << ": nothing is touched";
        EXPECT_FALSE(Exists(dir / "ad\xFF")) << c.err;
        EXPECT_FALSE(Exists(dir / "data/shopad")) << c.err;
    }
}

TEST_F(PricoryCode, MainDirOptionWinsOverTheSettingAndIsAFolder) {
    GiveDataFiles(dir / "other");
    GiveMainDir(dir / "data/");
    // The setting names a folder that is never made, so the banner can only come from the option's
    // folder. That one is given without a slash at its end, unlike the setting, and still has to
    // be taken as a folder.
    const auto r =
        Run({"--custom", "--home", "http://www.example.com/", "--main-dir", dir / "other"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(userAdFolder + "/banner.gif"), "banner");
    EXPECT_FALSE(Exists(dir / "other/shopad")) << "no empty ad folder beside the data files";
    EXPECT_FALSE(Exists(dir / "data"));
}

TEST_F(PricoryCode, EmptyMainDirUsesTheCurrentFolder) {
    GiveDataFiles(dir / "cwd");
    // No settings file is written here; the second argument is the folder the tool is started in.
    const auto r = Run({"--custom", "--home", "http://www.example.com/"}, dir / "cwd");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(userAdFolder + "/shopperad.htm"), "ad page");
}

TEST_F(PricoryCode, WithoutADataHomeTheAdGoesBelowTheHomeFolder) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    // No value at all, and a relative path, which the XDG rules tell programs to ignore. Both have
    // to lead to .local/share below HOME.
    for (const std::optional<std::string>& value : {std::optional<std::string>{}, {"relative"}}) {
        // Otherwise the second round could pass on the files of the first.
        std::filesystem::remove_all(dir / ".local");
        // Put together by hand, since the test needs its own choice of environment variables.
        testsupport::ProgramRun run;
        run.program = PricoryCodeExe();
        run.args = {"--custom", "--home", "http://www.example.com/"};
        run.env = {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", value}};
        const auto r = testsupport::RunProgram(run);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(ReadFile(dir / ".local/share/pricory/shopad/shopperad.htm"), "ad page");
        EXPECT_EQ(ReadFile(dir / ".local/share/pricory/shopad/banner.gif"), "banner");
    }
}

TEST_F(PricoryCode, AdFolderOptionPutsTheTwoFilesIntoThatFolder) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    std::filesystem::create_directories(dir / "site");
    // Once without and once with a slash at the end. Only "site" exists beforehand; the tool makes
    // the last folder itself.
    for (const std::string& option :
         {"--ad-folder=" + (dir / "site/ad"), std::string{"--ad-folder=" + (dir / "site/ad2/")}}) {
        const auto r = Run({"--custom", "--home", "http://www.example.com/", option});
        ASSERT_EQ(r.exitStatus, 0) << option << r.err;
        // The option changes where the files go, not the code. This second run has no option and
        // so fills the data home.
        EXPECT_EQ(r.out.size(), Run({"--custom", "--home", "http://www.example.com/"}).out.size());
    }
    for (const char* folder : {"site/ad", "site/ad2"}) {
        EXPECT_EQ(ReadFile(dir / folder + "/shopperad.htm"), "ad page") << folder;
        EXPECT_EQ(ReadFile(dir / folder + "/banner.gif"), "banner") << folder;
    }
    // Clears what the comparison runs above left there, so that the check below speaks of the next
    // run alone. That run gives the option and its folder as two arguments.
    std::filesystem::remove_all(dataHome);
    const auto r =
        Run({"--custom", "--home", "http://www.example.com/", "--ad-folder", dir / "site/ad"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_FALSE(Exists(dataHome)) << "the data home is passed over";
}

// A script learns that its ad folder is incomplete, and why; the code it
// asked for is printed all the same.
TEST_F(PricoryCode, AnAdFolderThatCannotBeFilledIsToldWithStatusThree) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    // The code as printed when all goes well, to compare the failing runs with.
    const auto good = Run({"--custom", "--home", "http://www.example.com/"});
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    std::filesystem::remove(dir / "data/sa.dat");
    // The good run filled the ad folder; without this its banner would still be there and prove
    // nothing about the next run.
    std::filesystem::remove_all(dataHome);

    const auto missing = Run({"--custom", "--home", "http://www.example.com/"});
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_EQ(missing.out, good.out);
    EXPECT_EQ(missing.err, "pricory-code: cannot copy " + (dir / "data/sa.dat") + " to " +
                               userAdFolder + "/shopperad.htm: No such file or directory\n");
    EXPECT_EQ(ReadFile(userAdFolder + "/banner.gif"), "banner") << "the other copy is made";

    // A file where a folder above the ad folder should be.
    WriteFile(dir / "blocked", "a file");
    const std::string nowhere = dir / "blocked/ad";
    const auto unmade =
        Run({"--custom", "--home", "http://www.example.com/", "--ad-folder", nowhere});
    EXPECT_EQ(unmade.exitStatus, 3);
    EXPECT_EQ(unmade.out, good.out);
    // Three lines in all, of which only the first, about the folder, is compared by its text.
    EXPECT_EQ(std::count(unmade.err.begin(), unmade.err.end(), '\n'), 3) << unmade.err;
    EXPECT_TRUE(unmade.err.starts_with("pricory-code: cannot make the folder " + (dir / "blocked") +
                                       ": File exists\n"))
        << unmade.err;
    // The file in the way must be neither replaced nor emptied.
    EXPECT_EQ(ReadFile(dir / "blocked"), "a file");
}

// What stands where a data file should be and is no regular file is refused
// at once, each told by its name and why; the code is printed all the same.
// A FIFO, which a plain open() waits on for ever, kept the tool from ever
// ending: killed after a few seconds, the run fails the test.
TEST_F(PricoryCode, WhatIsNoRegularFileInADataFilesPlaceIsToldAtOnceWithStatusThree) {
    GiveDataFiles(dir / "data");
    GiveMainDir(dir / "data/");
    const auto good = Run({"--custom", "--home", "http://www.example.com/"});
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    // Each case puts something else in the place of sa.dat. Links are judged by what they lead to,
    // and /dev/zero would feed a simple copy loop without end.
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make; // at sa.dat's place
        const char* why;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Is a FIFO, not a regular file"},
        {"a link to a FIFO",
         [&](const std::string& path) {
             ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink(dir / "fifo", path);
         },
         "Is a FIFO, not a regular file"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "Is a directory"},
        {"a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Is a device, not a regular file"},
    };
    // Longer than the five seconds allowed below: a slow refusal fails on the time, a hanging tool
    // is killed and shows as status -1.
    timeoutSeconds = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all takes a file, a FIFO or a folder alike, and of a link only the link itself,
        // so /dev/zero is left alone. The first round removes the real data file.
        std::filesystem::remove_all(dir / "data/sa.dat");
        // A FIFO left from an earlier case would make mkfifo fail.
        std::filesystem::remove_all(dir / "fifo");
        c.make(dir / "data/sa.dat");
        // Something to lose: it survives only if the tool refuses the source before it empties or
        // replaces the target.
        WriteFile(userAdFolder + "/shopperad.htm", "an older copy");
        // A steady clock, so that a change of the system time cannot spoil the measure.
        const auto start = std::chrono::steady_clock::now();
        const auto refused = Run({"--custom", "--home", "http://www.example.com/"});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(refused.exitStatus, 3) << "-1: killed, since it never ended";
        EXPECT_EQ(refused.out, good.out);
        EXPECT_EQ(refused.err, "pricory-code: cannot copy " + (dir / "data/sa.dat") + " to " +
                                   userAdFolder + "/shopperad.htm: " + c.why + "\n");
        EXPECT_EQ(ReadFile(userAdFolder + "/shopperad.htm"), "an older copy");
        EXPECT_EQ(ReadFile(userAdFolder + "/banner.gif"), "banner") << "the other copy is made";
    }
}

} // namespace
