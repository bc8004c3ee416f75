#include "app/Settings.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const shopcode::ShopEntries Custom{true, false, "My Shop", "http://www.example.com/", ""};

class AdFolder : public ::testing::Test {
protected:
    TempDir dir;
    std::string main = dir.path() + "/";
    app::SystemAdFolderFiles files;

    void SetUp() override {
        WriteFile(dir / "sa.dat", "<html>ad page</html>");
        WriteFile(dir / "b.dat", std::string("GIF89a\0\x01", 8));
    }
    bool Compose(const shopcode::ShopEntries& entries) {
        return std::holds_alternative<std::string>(shopcode::ComposeShopCode(entries, main, files));
    }
};

TEST_F(AdFolder, CustomShopperCopiesBothFilesIntoShopad) {
    ASSERT_TRUE(Compose(Custom));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, OlderCopiesAreReplaced) {
    std::filesystem::create_directory(dir / "shopad");
    WriteFile(dir / "shopad/shopperad.htm", "old page");
    WriteFile(dir / "shopad/banner.gif", "old banner");
    ASSERT_TRUE(Compose(Custom));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, MissingSaDatKeepsTheOldPageAndStillCopiesTheBanner) {
    std::filesystem::create_directory(dir / "shopad");
    WriteFile(dir / "shopad/shopperad.htm", "old page");
    std::filesystem::remove(dir / "sa.dat");
    ASSERT_TRUE(Compose(Custom));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "old page");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, ShopadBeingAFileStillGivesTheCode) {
    WriteFile(dir / "shopad", "not a folder");
    EXPECT_TRUE(Compose(Custom));
    EXPECT_EQ(ReadFile(dir / "shopad"), "not a folder");
}

TEST_F(AdFolder, MissingMainDirIsNotCreated) {
    main = dir.path() + "/not-there/";
    EXPECT_TRUE(Compose(Custom));
    EXPECT_FALSE(Exists(dir / "not-there"));
}

TEST_F(AdFolder, RefusedOrStandardShopperTouchesNothing) {
    EXPECT_FALSE(Compose({true, false, "T", "http://", "http://"}));
    EXPECT_TRUE(Compose({false, false, "T", "http://www.example.com/", ""}));
    EXPECT_FALSE(Exists(dir / "shopad"));
}

TEST_F(AdFolder, EmptyMainDirWorksInTheCurrentFolder) {
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    main.clear();
    const bool composed = Compose(Custom);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_TRUE(composed);
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
}

} // namespace
