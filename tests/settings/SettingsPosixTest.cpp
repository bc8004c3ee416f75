// Where a Linux system keeps the ad folder, and how it takes a "main dir"
// that names a folder without its separator.
#include "adfolder/AdFolderFiles.h"
#include "platform/AdFolder.h"
#include "settings/Settings.h"
#include "shopcode/ComposeShopCode.h"
#include "support/RecordingAdFolderFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using ::testing::IsEmpty;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// The home page address has 23 characters, above the 13 that box needs, and the logo is left
// empty.
const shopcode::ShopEntries Custom{true, false, "My Shop", "http://www.example.com/", ""};

// The install folder is the system's, so the ad goes to the user's own data
// home whatever "main dir" says.
TEST(AdFolderLevels, AreTheUsersOwnDataHome) {
    const struct {
        const char* what;
        const char* dataHome; // nullptr: unset
        // Outermost folder first, each parent before its child, the ad folder itself last. With a
        // usable data home the list starts at that folder; otherwise it starts at .local, so the
        // home folder itself is not in it.
        std::vector<std::string> levels;
    } cases[] = {
        {"set", "/data/u", {"/data/u", "/data/u/pricory", "/data/u/pricory/shopad"}},
        {"set with a final slash",
         "/data/u/",
         {"/data/u", "/data/u/pricory", "/data/u/pricory/shopad"}},
        {"unset",
         nullptr,
         {"/home/u/.local", "/home/u/.local/share", "/home/u/.local/share/pricory",
          "/home/u/.local/share/pricory/shopad"}},
        {"empty",
         "",
         {"/home/u/.local", "/home/u/.local/share", "/home/u/.local/share/pricory",
          "/home/u/.local/share/pricory/shopad"}},
        {"relative, which the base directory rules ignore",
         "data",
         {"/home/u/.local", "/home/u/.local/share", "/home/u/.local/share/pricory",
          "/home/u/.local/share/pricory/shopad"}},
    };
    // Held for the whole loop, because the three cases without a usable data home are worked out
    // from it.
    const ScopedEnv home{"HOME", "/home/u"};
    for (const auto& c : cases) {
        // Declared inside the loop so that each case's value ends with its own round.
        const ScopedEnv data{"XDG_DATA_HOME", c.dataHome};
        EXPECT_EQ(platform::AdFolderLevels("/usr/share/pricory/"), c.levels) << c.what;
        EXPECT_EQ(platform::AdFolderLevels(""), c.levels) << c.what;
    }
}

TEST(AdFolderLevels, AFreshHomeGetsItsDataHomeAndTheAdFolder) {
    TempDir dir;
    WriteFile(dir / "sa.dat", "ad page");
    WriteFile(dir / "b.dat", "banner");
    // Only the home folder exists beforehand. The levels start at .local below it, so four folders
    // have to be made on the way to the two files.
    std::filesystem::create_directory(dir / "home");
    const ScopedEnv home{"HOME", (dir / "home").c_str()};
    const ScopedEnv data{"XDG_DATA_HOME", nullptr};
    adfolder::SystemAdFolderFiles files;
    const std::string main = dir.path() + "/";
    // The levels depend on the environment, so both variables have to be set before this call.
    const auto result =
        shopcode::ComposeShopCode(Custom, main, platform::AdFolderLevels(main), files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    // Failures of the ad folder come inside an accepted result, so holding a ShopCode does not by
    // itself show that the files arrived.
    EXPECT_THAT(std::get<shopcode::ShopCode>(result).adFolderFailures, IsEmpty());
    EXPECT_EQ(ReadFile(dir / "home/.local/share/pricory/shopad/shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(dir / "home/.local/share/pricory/shopad/banner.gif"), "banner");
    EXPECT_FALSE(Exists(dir / "shopad")) << "nothing in the install folder";
}

TEST(ReadMainDir, AValueWithoutItsSeparatorStillNamesTheFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "user");
    WriteFile(dir / "user/pricory.ini", "[Settings]\r\nmain dir=/tmp/x/md\r\n");
    const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
    const std::string mainDir = settings::ReadMainDir(profiles);
    // Without the added slash the first name below would become /tmp/x/mdpricory.hlp, a file
    // beside the folder. The rest builds on this value, so the test stops here if it is wrong.
    ASSERT_EQ(mainDir, "/tmp/x/md/");

    // The names the programs build by appending to it.
    EXPECT_EQ(std::filesystem::path(mainDir + "pricory.hlp").parent_path(), "/tmp/x/md");
    // Notes each copy as a pair of source and destination, so the test can name folders it never
    // makes.
    testsupport::RecordingAdFolderFiles files;
    const auto code = shopcode::ComposeShopCode(
        {true, false, "My Shop", "http://www.example.com/", "http://www.example.com/l.gif"},
        mainDir, std::vector<std::string>{"/data/shopad"}, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(code));
    // The two data files come from inside the folder, wherever the ad folder is.
    const std::vector<std::pair<std::string, std::string>> copies{
        {"/tmp/x/md/sa.dat", "/data/shopad/shopperad.htm"},
        {"/tmp/x/md/b.dat", "/data/shopad/banner.gif"}};
    // Order and number count too: the page first, then the banner, and no third copy.
    EXPECT_EQ(files.copies, copies);
}

} // namespace
