#include "platform/Files.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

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

TEST(Files, ReadWholeFileReadsBinaryAndRefusesFolders) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xff", 6);
    WriteFile(dir / "f", bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir / "f"), bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir.path()), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(dir / "missing"), std::nullopt);
}

} // namespace
