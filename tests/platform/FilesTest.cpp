#include "platform/Files.h"

#include "FinishesInTime.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using platform::FileRead;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

TEST(Files, MakeFolderCreatesOnlyTheLastLevel) {
    TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(dir / "shopad"));
    EXPECT_FALSE(platform::MakeFolder(dir / "shopad")) << "it exists already";
    EXPECT_FALSE(platform::MakeFolder(dir / "missing/shopad"));
    EXPECT_FALSE(Exists(dir / "missing"));
}

TEST(Files, CopyReplacesTheDestinationWhole) {
    TempDir dir;
    const std::string big(200000, 'x');
    WriteFile(dir / "sa.dat", big);
    WriteFile(dir / "old.htm", "an older copy");
    ASSERT_TRUE(platform::CopyFileReplacing(dir / "sa.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), big);
}

TEST(Files, AFailedCopyLeavesTheOldFile) {
    TempDir dir;
    WriteFile(dir / "old.htm", "an older copy");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), "an older copy");
    std::filesystem::create_directory(dir / "folder.dat");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "folder.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), "an older copy");
    WriteFile(dir / "sa.dat", "new");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "sa.dat", dir / "no-folder/x.htm"));
}

TEST(Files, WhatIsThereIsToldWithLinksFollowed) {
    TempDir dir;
    WriteFile(dir / "sa.dat", "x");
    std::filesystem::create_directory(dir / "shopad");
    std::filesystem::create_symlink(dir / "shopad", dir / "to-folder");
    std::filesystem::create_symlink(dir / "sa.dat", dir / "to-file");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    struct Case {
        const char* name;
        bool exists;
        bool folder;
    };
    for (const Case& c :
         {Case{"sa.dat", true, false}, Case{"shopad", true, true}, Case{"to-folder", true, true},
          Case{"to-file", true, false}, Case{"dangling", false, false},
          Case{"missing", false, false}, Case{"sa.dat/x", false, false}}) {
        EXPECT_EQ(platform::PathExists(dir / c.name), c.exists) << c.name;
        EXPECT_EQ(platform::IsFolder(dir / c.name), c.folder) << c.name;
    }
    EXPECT_FALSE(platform::PathExists(""));
}

// A folder deeper than any first guess at a buffer, and one named with
// what a file address must keep: no cut, no change.
TEST(Files, TheCurrentFolderIsToldWhole) {
    TempDir dir;
    std::string deep = dir.path();
    for (int level = 0; level < 6; ++level)
        deep += "/" + std::string(100, static_cast<char>('a' + level));
    deep += "/a\\b c";
    std::filesystem::create_directories(deep);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(deep);
    const std::string current = platform::CurrentFolder();
    std::filesystem::current_path(before);
    EXPECT_EQ(current, std::filesystem::canonical(deep).string());
}

TEST(Files, ReadWholeFileReadsBinaryAndRefusesFolders) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xff", 6);
    WriteFile(dir / "f", bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir / "f"), bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir.path()), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(dir / "missing"), std::nullopt);
}

TEST(Files, ReadRegularFileNeverWaitsAndKeepsToItsBound) {
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileRead fromFifo;
    std::optional<std::string> wholeFifo = "not read";
    ASSERT_TRUE(testsupport::FinishesInTime(
        [&] {
            fromFifo = platform::ReadRegularFile(fifo, 100);
            wholeFifo = platform::ReadWholeFile(fifo);
        },
        {fifo}));
    EXPECT_EQ(fromFifo.result, FileRead::Result::Unusable);
    EXPECT_EQ(wholeFifo, std::nullopt);

    WriteFile(dir / "ten", "0123456789");
    const FileRead atBound = platform::ReadRegularFile(dir / "ten", 10);
    EXPECT_EQ(atBound.result, FileRead::Result::Read);
    EXPECT_EQ(atBound.text, "0123456789");
    EXPECT_EQ(platform::ReadRegularFile(dir / "ten", 9).result, FileRead::Result::Unusable);

    EXPECT_EQ(platform::ReadRegularFile(dir / "missing", 10).result, FileRead::Result::Missing);
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");
    EXPECT_EQ(platform::ReadRegularFile(dir / "dangling", 10).result, FileRead::Result::Missing);
    EXPECT_EQ(platform::ReadRegularFile(dir.path(), 10).result, FileRead::Result::Unusable);
    EXPECT_EQ(platform::ReadRegularFile("/dev/null", 10).result, FileRead::Result::Unusable);
}

TEST(Files, AFolderSettingGetsItsFinalSeparator) {
    EXPECT_EQ(platform::FolderSettingAsPrefix("/tmp/x/md"), "/tmp/x/md/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("/tmp/x/md/"), "/tmp/x/md/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("/"), "/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("relative"), "relative/");
    EXPECT_EQ(platform::FolderSettingAsPrefix(""), "");
}

TEST(Files, AFolderComesWithTheFoldersAboveItOutermostFirst) {
    using Levels = std::vector<std::string>;
    const struct {
        const char* folder;
        Levels levels;
    } cases[] = {
        {"site/ads", {"site", "site/ads"}},
        {"/srv/www/ads", {"/srv", "/srv/www", "/srv/www/ads"}},
        {"//srv//www/", {"//srv", "//srv//www"}},
        {"ads", {"ads"}},
        {"./a", {".", "./a"}},
        {"/", {"/"}},
        {"C:/x", {"C:", "C:/x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FolderAndItsParents(c.folder), c.levels) << c.folder;
}

TEST(Files, WithoutASettingTheInstallFolderIsTheCurrentOne) {
    EXPECT_EQ(platform::InstallFolderWhenUnset(), "");
}

} // namespace
