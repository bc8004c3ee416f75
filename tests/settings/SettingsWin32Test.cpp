// Where Windows keeps the ad folder, how it takes a "main dir" that names a
// folder without its backslash, and what its own profile functions are kept
// from doing to the user's settings file.
#include "adfolder/AdFolderFiles.h"
#include "platform/AdFolder.h"
#include "settings/Settings.h"
#include "shopcode/ComposeShopCode.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

using ::testing::IsEmpty;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const shopcode::ShopEntries Custom{true, false, "My Shop", "http://www.example.com/", ""};

// The failures of a custom shopper's ad folder for that install folder.
std::vector<std::string> ComposeCustom(const std::string& mainDir) {
    adfolder::SystemAdFolderFiles files;
    auto result =
        shopcode::ComposeShopCode(Custom, mainDir, platform::AdFolderLevels(mainDir), files);
    if (auto* code = std::get_if<shopcode::ShopCode>(&result))
        return std::move(code->adFolderFailures);
    return {"(the entries were refused)"};
}

// The ad folder is the user's own in the local application data, made as
// needed, wherever the install folder is and whatever a data home would say
// elsewhere.
TEST(AdFolderLevels, AreTheUsersOwnInLocalAppData) {
    TempDir dir;
    const std::string main = dir.path() + "\\";
    WriteFile(main + "sa.dat", "ad page");
    WriteFile(main + "b.dat", "banner");
    const std::string local = dir / "Local Settings"; // made when missing
    const ScopedEnv localAppData{"LOCALAPPDATA", local.c_str()};
    const ScopedEnv home{"HOME", (dir / "home").c_str()};
    const ScopedEnv data{"XDG_DATA_HOME", (dir / "data").c_str()};
    EXPECT_THAT(ComposeCustom(main), IsEmpty());
    EXPECT_EQ(ReadFile(local + "\\Pricory\\shopad\\shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(local + "\\Pricory\\shopad\\banner.gif"), "banner");
    EXPECT_FALSE(Exists(main + "shopad")) << "the install folder is not the user's";
    EXPECT_FALSE(Exists(dir / "home"));
    EXPECT_FALSE(Exists(dir / "data"));
}

// Windows' installer always wrote the backslash; a value without it is used
// as it stands, so every data file's name is glued to the folder's last
// name: the names are plain prefixes there.
TEST(ReadMainDir, AValueWithoutItsBackslashIsGluedToEveryName) {
    TempDir dir;
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "md");
    const std::string folder = dir.path() + "\\md";
    const ScopedEnv localAppData{"LOCALAPPDATA", (dir / "local").c_str()};
    WriteFile(dir / "user/pricory.ini", "[Settings]\r\nmain dir=" + folder + "\r\n");
    const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
    const std::string mainDir = settings::ReadMainDir(profiles);
    ASSERT_EQ(mainDir, folder);

    WriteFile(folder + "sa.dat", "glued ad page");
    WriteFile(folder + "b.dat", "glued banner");
    EXPECT_THAT(ComposeCustom(mainDir), IsEmpty());
    EXPECT_EQ(ReadFile(dir / "local\\Pricory\\shopad\\shopperad.htm"), "glued ad page");
    EXPECT_EQ(ReadFile(dir / "local\\Pricory\\shopad\\banner.gif"), "glued banner");
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing inside the folder itself";
}

// The functions write the whole file again and cut each of its lines at a
// zero byte: here "other" would lose its "b", the junk lines their text.
TEST(UsersSettings, AFileHoldingAZeroByteIsNotRewritten) {
    TempDir dir;
    const ScopedEnv appData{"APPDATA", dir.path().c_str()};
    std::filesystem::create_directories(dir / "Pricory");
    const std::string settings = dir / "Pricory\\pricory.ini";
    const platform::ProfileFiles profiles; // as the programs use them
    // The functions may keep what they read of a file, and must not now.
    const auto forget = [&] {
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings.c_str());
    };
    using namespace std::string_literals;
    const std::string odd =
        "junk\0lead\r\n[Settings]\r\nmain dir=C:\\Pricory\\\r\nother=a\0b\r\n\0tail\r\n"s;
    WriteFile(settings, odd);
    EXPECT_EQ(settings::ReadMainDir(profiles), "C:\\Pricory\\");
    EXPECT_FALSE(
        profiles.WriteString("Settings", "browser", "c:\\new\\browser.exe", "pricory.ini"));
    forget();
    EXPECT_EQ(ReadFile(settings), odd);

    // Without one the write goes on.
    const std::string plain = "[Settings]\r\nmain dir=C:\\Pricory\\\r\nother=ab\r\n";
    WriteFile(settings, plain);
    EXPECT_TRUE(profiles.WriteString("Settings", "browser", "c:\\new\\browser.exe", "pricory.ini"));
    forget();
    EXPECT_EQ(
        ReadFile(settings),
        "[Settings]\r\nmain dir=C:\\Pricory\\\r\nother=ab\r\nbrowser=c:\\new\\browser.exe\r\n");
}

} // namespace
