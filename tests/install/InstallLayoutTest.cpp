#include "install/Installation.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using installtest::InstallInto;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;

namespace {

struct InstalledFile {
    const char* path; // below the prefix
    bool program;
};

constexpr InstalledFile InstalledFiles[] = {
    {"bin/pricory", true},
    {"bin/navrun", true},
    {"bin/pricory-code", true},
    {"share/pricory/shopper.htm", false},
    {"share/pricory/sa.dat", false},
    {"share/pricory/b.dat", false},
    {"share/pricory/pricory.hlp", false},
    {"share/pricory/pricory.ini", false},
    {"share/applications/com.gleanix.pricory.desktop", false},
    {"share/icons/hicolor/scalable/apps/pricory.svg", false},
    {"share/metainfo/com.gleanix.pricory.metainfo.xml", false},
    {"share/man/man1/pricory.1.gz", false},
    {"share/man/man1/pricory-code.1.gz", false},
    {"share/man/man1/navrun.1.gz", false},
};

// Every regular file below root, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

std::string Defaults(const std::string& dataDir) {
    return "[Settings]\r\nmain dir=" + dataDir + "\r\n";
}

// The installed code tool, run as a user with a home of the test's own.
testsupport::ProgramResult RunInstalledCodeTool(const std::string& prefix, const std::string& home,
                                                const std::string& config,
                                                std::vector<std::string> args) {
    testsupport::ProgramRun run;
    run.program = prefix + "/bin/pricory-code";
    run.args = std::move(args);
    run.env = {{"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", std::nullopt}};
    run.workingDir = home;
    return testsupport::RunProgram(run);
}

const std::vector<std::string> CustomHome = {"--custom", "--home", "http://www.example.com/"};

class InstallTest : public ::testing::Test {
protected:
    TempDir temp;
    std::string prefix = temp / "prefix";
    std::string home = temp / "home";
    std::string config = temp / "config";
    // Where the user's ad folder goes, with no data home of the user's own.
    std::string adFolder = home + "/.local/share/pricory/shopad";

    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(config);
    }
};

TEST_F(InstallTest, LaysOutExactlyItsFilesWithRunnablePrograms) {
    InstallInto(prefix);
    std::set<std::string> expected;
    for (const InstalledFile& file : InstalledFiles) {
        SCOPED_TRACE(file.path);
        expected.insert(file.path);
        const std::string path = prefix + "/" + file.path;
        ASSERT_TRUE(fs::is_regular_file(path)) << "missing";
        const fs::perms perms = fs::status(path).permissions();
        EXPECT_EQ((perms & fs::perms::owner_exec) != fs::perms::none, file.program)
            << "executable or not";
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << "readable by everyone";
    }
    EXPECT_EQ(FilesBelow(prefix), expected) << "nothing else is installed";

    const auto version = RunInstalledCodeTool(prefix, home, config, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_TRUE(version.out.starts_with("pricory-code ")) << version.out;

    // The launcher with nothing to show says so in one line and fails.
    testsupport::ProgramRun navrun;
    navrun.program = prefix + "/bin/navrun";
    navrun.env = {{"HOME", home}, {"XDG_CONFIG_HOME", config}};
    const auto launcher = testsupport::RunProgram(navrun);
    EXPECT_NE(launcher.exitStatus, 0);
    EXPECT_EQ(std::count(launcher.err.begin(), launcher.err.end(), '\n'), 1) << launcher.err;
}

TEST_F(InstallTest, DefaultsFileNamesTheInstalledDataFolder) {
    InstallInto(prefix);
    EXPECT_EQ(ReadFile(prefix + "/share/pricory/pricory.ini"),
              Defaults(prefix + "/share/pricory/"));
}

TEST_F(InstallTest, DesktopEntryStartsThePricoryOnPathWithTheInstalledIcon) {
    InstallInto(prefix);
    std::istringstream lines(ReadFile(prefix + "/share/applications/com.gleanix.pricory.desktop"));
    std::vector<std::string> entry;
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("["))
            section = line;
        else if (section == "[Desktop Entry]")
            entry.push_back(line);
    }
    // The window names itself after the program (Wayland's app id, X's
    // WM_CLASS), which the desktop matches to this entry by StartupWMClass.
    for (const char* line :
         {"Type=Application", "Exec=pricory", "Icon=pricory", "StartupWMClass=pricory"})
        EXPECT_NE(std::find(entry.begin(), entry.end(), line), entry.end()) << line;
    // The icon's name is the installed icon file's.
    EXPECT_TRUE(Exists(prefix + "/share/icons/hicolor/scalable/apps/pricory.svg"));
}

// Whatever the user's settings hold, the installed tool reads "main dir" as
// the profile rules say: from the user's file when it has the key, from the
// installation's defaults file when it does not.
struct UserSettingsCase {
    const char* name;
    const char* userFile; // nullptr: no file at all
    bool ownMainDir;      // the user's file names a folder of its own
};

void PrintTo(const UserSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class InstalledCodeTool : public InstallTest,
                          public ::testing::WithParamInterface<UserSettingsCase> {};

TEST_P(InstalledCodeTool, FillsTheAdFolderOfTheDataFolderItFinds) {
    const UserSettingsCase& c = GetParam();
    InstallInto(prefix);
    const std::string data = prefix + "/share/pricory";
    // A data folder of the user's own, with files of its own to fill the ad
    // folder from.
    const std::string other = temp / "other";
    fs::create_directories(other);
    for (const char* file : {"sa.dat", "b.dat"})
        WriteFile(other + "/" + file, std::string{"own "} + file);
    const std::string from = c.ownMainDir ? other : data;
    if (c.userFile) {
        fs::create_directories(config + "/pricory");
        std::string text = c.userFile;
        if (c.ownMainDir)
            text += "main dir=" + other + "/\r\n";
        WriteFile(config + "/pricory/pricory.ini", text);
    }
    const std::set<std::string> configBefore = FilesBelow(config);

    const auto result = RunInstalledCodeTool(prefix, home, config, CustomHome);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("http://www.example.com/"), std::string::npos) << result.out;

    ASSERT_TRUE(Exists(adFolder + "/shopperad.htm")) << adFolder;
    EXPECT_EQ(ReadFile(adFolder + "/shopperad.htm"), ReadFile(from + "/sa.dat"));
    ASSERT_TRUE(Exists(adFolder + "/banner.gif"));
    EXPECT_EQ(ReadFile(adFolder + "/banner.gif"), ReadFile(from + "/b.dat"));
    EXPECT_FALSE(Exists(data + "/shopad")) << "the install folder is left as installed";
    EXPECT_FALSE(Exists(other + "/shopad"));
    EXPECT_EQ(FilesBelow(config), configBefore) << "the tool writes no settings";
    EXPECT_EQ(FilesBelow(home),
              (std::set<std::string>{".local/share/pricory/shopad/banner.gif",
                                     ".local/share/pricory/shopad/shopperad.htm"}))
        << "nothing in the home folder but the ad folder";
}

INSTANTIATE_TEST_SUITE_P(
    UserSettings, InstalledCodeTool,
    ::testing::Values(UserSettingsCase{"NoSettingsYet", nullptr, false},
                      // What the wizard leaves after its first Show in Browser.
                      UserSettingsCase{"SettingsWithoutMainDir",
                                       "[Settings]\r\nbrowser=/usr/bin/firefox\r\n", false},
                      UserSettingsCase{"OwnMainDir", "[Settings]\r\n", true}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST_F(InstallTest, StagedInstallNamesTheFinalPrefixNotTheStagingFolder) {
    const std::string stage = temp / "stage";
    const std::string finalPrefix = "/opt/pricory-test";
    const bool finalExisted = Exists(finalPrefix);
    InstallInto(finalPrefix, stage);

    const std::string staged = stage + finalPrefix;
    std::set<std::string> expected;
    for (const InstalledFile& file : InstalledFiles)
        expected.insert(file.path);
    ASSERT_TRUE(fs::is_directory(staged));
    EXPECT_EQ(FilesBelow(staged), expected);
    EXPECT_EQ(FilesBelow(stage).size(), expected.size()) << "nothing outside the staged prefix";
    EXPECT_EQ(ReadFile(staged + "/share/pricory/pricory.ini"),
              Defaults(finalPrefix + "/share/pricory/"));
    if (!finalExisted) {
        EXPECT_FALSE(Exists(finalPrefix)) << "a staged install writes nothing to the prefix itself";
    }

    // Moving an installation means editing that one line, so nothing else
    // may name the prefix (the programs find their data relative to
    // themselves).
    for (const std::string& file : FilesBelow(staged)) {
        if (file == "share/pricory/pricory.ini")
            continue;
        EXPECT_EQ(ReadFile(staged + "/" + file).find(finalPrefix), std::string::npos)
            << file << " names the prefix";
    }
}

TEST_F(InstallTest, MovedInstallationWorksOnceItsDefaultsLineIsEdited) {
    InstallInto(prefix);
    const std::string moved = temp / "moved";
    fs::rename(prefix, moved);
    const std::string data = moved + "/share/pricory/";
    WriteFile(data + "pricory.ini", Defaults(data));

    const auto result = RunInstalledCodeTool(moved, home, config, CustomHome);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_TRUE(Exists(adFolder + "/shopperad.htm"));
    EXPECT_EQ(ReadFile(adFolder + "/shopperad.htm"), ReadFile(data + "sa.dat"));
    EXPECT_EQ(ReadFile(adFolder + "/banner.gif"), ReadFile(data + "b.dat"));
    EXPECT_FALSE(Exists(prefix)) << "nothing goes back to the old place";
}

} // namespace
