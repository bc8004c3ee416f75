#include "platform/ProfileFiles.h"

#include "platform/Files.h"
#include "support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::ProfileFiles;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class ProfileFilesTest : public ::testing::Test {
protected:
    TempDir root;
    std::string user = root / "config/pricory";
    std::string defaults = root / "share/pricory";
    ProfileFiles profiles{{user, defaults}};

    void SetUp() override {
        std::filesystem::create_directories(user);
        std::filesystem::create_directories(defaults);
    }
    std::string Read(const char* key, std::optional<std::size_t> capacity = std::nullopt) const {
        return profiles.ReadString("Settings", key, "(default)", capacity, "pricory.ini");
    }
};

TEST_F(ProfileFilesTest, MissingFilesGiveTheDefault) {
    EXPECT_EQ(Read("main dir"), "(default)");
    EXPECT_FALSE(testsupport::Exists(user + "/pricory.ini")) << "reading creates nothing";
}

TEST_F(ProfileFilesTest, UserFileComesFirstAndTheDefaultsFileFillsItsGaps) {
    WriteFile(defaults + "/pricory.ini", "[Settings]\nmain dir=/usr/share/pricory/\nbrowser=/d\n");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/");
    WriteFile(user + "/pricory.ini", "[Settings]\r\nbrowser=/usr/bin/b\r\n");
    EXPECT_EQ(Read("browser"), "/usr/bin/b");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/") << "key missing in the user's file";
    WriteFile(user + "/pricory.ini", "[Other]\r\nmain dir=/wrong/\r\n");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/") << "section missing in the user's file";
    EXPECT_EQ(Read("nothing"), "(default)");
}

TEST_F(ProfileFilesTest, CapacityCutsTheValue) {
    WriteFile(user + "/pricory.ini", "[Settings]\nmain dir=" + std::string(300, 'd') + "\n");
    EXPECT_EQ(Read("main dir", 256), std::string(255, 'd'));
    EXPECT_EQ(Read("main dir"), std::string(300, 'd'));
}

TEST_F(ProfileFilesTest, WriteCreatesFolderFileAndSection) {
    std::filesystem::remove_all(root / "config");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/usr/bin/b", "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), "[Settings]\r\nbrowser=/usr/bin/b\r\n");
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "PATH", "/usr/bin/b", "navrun.ini"));
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "USER SET", "Y", "navrun.ini"));
    EXPECT_EQ(ReadFile(user + "/navrun.ini"), "[WWW-BROWSER]\r\nPATH=/usr/bin/b\r\nUSER SET=Y\r\n");
}

TEST_F(ProfileFilesTest, WriteKeepsEveryOtherByteAndTheFileMode) {
    const std::string before = "; hand-written\n\n[Settings]\nmain dir=/x/\nbrowser=old\n[Z]\nq=1";
    WriteFile(user + "/pricory.ini", before);
    ::chmod((user + "/pricory.ini").c_str(), 0640);
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/new", "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"),
              "; hand-written\n\n[Settings]\nmain dir=/x/\nbrowser=/new\n[Z]\nq=1");
    struct stat st {};
    ASSERT_EQ(::stat((user + "/pricory.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(ProfileFilesTest, WriteThroughALinkReplacesTheFileItPointsTo) {
    WriteFile(root / "real.ini", "[Settings]\nbrowser=old\n");
    std::filesystem::create_symlink(root / "real.ini", user + "/pricory.ini");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/new", "pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_EQ(ReadFile(root / "real.ini"), "[Settings]\nbrowser=/new\n");
}

TEST_F(ProfileFilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string before = "[Settings]\r\nmain dir=/x/\r\n";
    WriteFile(user + "/pricory.ini", before);
    // A file size limit makes the kernel refuse the write part of the way
    // through, for root as for anyone.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        profiles.WriteString("Settings", "browser", std::string(10000, 'b'), "pricory.ini");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1)
        << "the half-written temporary file is removed";
}

TEST_F(ProfileFilesTest, AFolderThatCannotBeMadeWritesNothing) {
    std::filesystem::remove_all(root / "config");
    WriteFile(root / "config", "a file where the folder should be");
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/b", "pricory.ini"));
    EXPECT_EQ(ReadFile(root / "config"), "a file where the folder should be");
}

TEST_F(ProfileFilesTest, AnUnreadableSettingsFileIsNeitherReadNorReplaced) {
    std::filesystem::create_directories(user + "/pricory.ini/inside");
    EXPECT_EQ(Read("main dir"), "(default)");
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/b", "pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(user + "/pricory.ini/inside"));
}

TEST_F(ProfileFilesTest, RefusedValueLeavesTheFileAsItWas) {
    const std::string before = "[Settings]\nbrowser=old\n";
    WriteFile(user + "/pricory.ini", before);
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "a\n[Settings]\nmain dir=/evil/",
                                      "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), before);
}

TEST_F(ProfileFilesTest, OnlyBareNamesAreFiles) {
    WriteFile(root / "outside.ini", "[Settings]\nmain dir=/x/\n");
    EXPECT_EQ(profiles.ReadString("Settings", "main dir", "", std::nullopt, "../../outside.ini"),
              "");
    EXPECT_FALSE(profiles.WriteString("Settings", "k", "v", "../x.ini"));
}

TEST(DefaultProfileLocations, FollowTheBaseDirectoryRules) {
    {
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(platform::DefaultProfileLocations().userDir, "/tmp/cfg/pricory");
    }
    {
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        testsupport::ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(platform::DefaultProfileLocations().userDir, "/home/someone/.config/pricory");
    }
    EXPECT_EQ(platform::DefaultProfileLocations().defaultsDir,
              platform::ExecutableDir() + "/../share/pricory");
}

} // namespace
