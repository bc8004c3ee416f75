/*
 * Checks the copying of the ad files with POSIX paths and error texts, and then where the ad
 * folder lies for a user. The fixture's tests hand ComposeShopCode a single folder level below the
 * install folder and read the disk afterwards. The AdFolderLevels tests set HOME and XDG_DATA_HOME
 * for their own duration and look at the list of folders that comes back. One of them feeds that
 * list to ComposeShopCode, so that both halves run together in an empty home. The last test holds
 * the help text to the same paths.
 */
#include "platform/AdFolder.h"

#include "app/AdFolderFiles.h"
#include "app/HelpFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Entries that are accepted and ask for the ad files, used wherever a test needs the copying to
// happen.
const shopcode::ShopEntries Custom{true, false, "My Shop", "http://www.example.com/", ""};

class AdFolder : public ::testing::Test {
protected:
    TempDir dir;
    // The final slash matters, as file names are appended directly: main + "sa.dat" must name the
    // file inside the folder. The expected messages are built in the same way.
    std::string main = dir.path() + "/";
    // One level only, so one folder is made at most. AdFolderLevels below gives several.
    std::vector<std::string> adFolder{dir / "shopad"};
    app::SystemAdFolderFiles files;

    void SetUp() override {
        WriteFile(dir / "sa.dat", "<html>ad page</html>");
        // The explicit 8 keeps the zero byte and the byte after it, which a plain literal would
        // lose.
        WriteFile(dir / "b.dat", std::string("GIF89a\0\x01", 8));
    }
    // The failures told, or nothing when the entries were refused.
    std::optional<std::vector<std::string>> Compose(const shopcode::ShopEntries& entries) {
        // main and adFolder are read at the time of the call, so a test can point them elsewhere
        // before it composes. The failures are moved out of the local result, which ends here
        // anyway.
        auto result = shopcode::ComposeShopCode(entries, main, adFolder, files);
        if (auto* code = std::get_if<shopcode::ShopCode>(&result))
            return std::move(code->adFolderFailures);
        return std::nullopt;
    }
};

TEST_F(AdFolder, CustomShopperCopiesBothFilesIntoShopad) {
    EXPECT_THAT(Compose(Custom), testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, OlderCopiesAreReplacedAndAnExistingFolderIsNoFailure) {
    // With the folder in place, making it fails with "File exists" on POSIX systems. That outcome
    // has to be told apart from a real failure.
    std::filesystem::create_directory(dir / "shopad");
    WriteFile(dir / "shopad/shopperad.htm", "old page");
    WriteFile(dir / "shopad/banner.gif", "old banner");
    EXPECT_THAT(Compose(Custom), testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, MissingSaDatKeepsTheOldPageStillCopiesTheBannerAndSaysWhy) {
    std::filesystem::create_directory(dir / "shopad");
    WriteFile(dir / "shopad/shopperad.htm", "old page");
    std::filesystem::remove(dir / "sa.dat");
    // The whole message is compared: the step, both full paths, then the system's own words for
    // the error. A single element also means that the banner copy succeeded.
    EXPECT_THAT(Compose(Custom),
                testing::Optional(ElementsAre("cannot copy " + main + "sa.dat to " + main +
                                              "shopad/shopperad.htm: No such file or directory")));
    // A source that cannot be opened must leave the earlier copy as it was.
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "old page");
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), std::string("GIF89a\0\x01", 8));
}

// The reason is the failed step's own, not one left over from an earlier
// step (here, the folder that was there already).
TEST_F(AdFolder, AFolderInPlaceOfADataFileIsToldAsSuch) {
    std::filesystem::create_directory(dir / "shopad");
    std::filesystem::remove(dir / "sa.dat");
    std::filesystem::create_directory(dir / "sa.dat");
    EXPECT_THAT(Compose(Custom),
                testing::Optional(ElementsAre("cannot copy " + main + "sa.dat to " + main +
                                              "shopad/shopperad.htm: Is a directory")));
}

TEST_F(AdFolder, ShopadBeingAFileStillGivesTheCode) {
    // A plain file takes the folder's name, so the folder cannot be made and no path below it can
    // be opened.
    WriteFile(dir / "shopad", "not a folder");
    const auto failures = Compose(Custom);
    ASSERT_TRUE(failures);
    // One failure for the folder and one for each of the two copies. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(failures->size(), 3u);
    // "File exists" is a failure here, although the same error is passed over when a folder has
    // the name. The code therefore has to look at what is there, not just at the error.
    EXPECT_EQ((*failures)[0], "cannot make the folder " + main + "shopad: File exists");
    EXPECT_EQ((*failures)[1], "cannot copy " + main + "sa.dat to " + main +
                                  "shopad/shopperad.htm: Not a directory");
    EXPECT_EQ(ReadFile(dir / "shopad"), "not a folder");
}

TEST_F(AdFolder, MissingMainDirIsNotCreated) {
    main = dir.path() + "/not-there/";
    // adFolder still holds the path made from the old main, so it is set again to match.
    adFolder = {main + "shopad"};
    const auto failures = Compose(Custom);
    ASSERT_TRUE(failures);
    EXPECT_THAT(*failures,
                ElementsAre("cannot make the folder " + main + "shopad: No such file or directory",
                            testing::StartsWith("cannot copy " + main + "sa.dat"),
                            testing::StartsWith("cannot copy " + main + "b.dat")));
    // Only the levels given in adFolder may be made. A missing folder above them is reported and
    // not created.
    EXPECT_FALSE(Exists(dir / "not-there"));
}

TEST_F(AdFolder, RefusedOrStandardShopperTouchesNothing) {
    // The refused entries give no value, and the standard ones an empty list. Neither call may
    // leave a shopad folder behind.
    EXPECT_FALSE(Compose({true, false, "T", "http://", "http://"}));
    EXPECT_THAT(Compose({false, false, "T", "http://www.example.com/", ""}),
                testing::Optional(IsEmpty()));
    EXPECT_FALSE(Exists(dir / "shopad"));
}

TEST_F(AdFolder, EmptyMainDirWorksInTheCurrentFolder) {
    const std::string cwd = std::filesystem::current_path().string();
    // With main empty, "sa.dat" and "shopad" are relative names, so the process has to stand in
    // the folder that holds the data files.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    main.clear();
    adFolder = {"shopad"};
    const auto failures = Compose(Custom);
    // Put back before the checks, because the current folder is shared by all tests in the
    // process.
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_THAT(failures, testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), "<html>ad page</html>");
}

// The install folder is the system's, so the ad goes to the user's own data
// home whatever "main dir" says.
TEST(AdFolderLevels, AreTheUsersOwnDataHome) {
    // Levels run from the outermost folder to the ad folder itself, so that each can be made
    // inside the one before. With the variable set, the list starts at the data home. Otherwise it
    // starts at .local, and HOME itself is not in it. A final slash is dropped: "/data/u/" gives
    // "/data/u" and "/data/u/pricory", with no double slash.
    const struct {
        const char* what;
        const char* dataHome; // nullptr: unset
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
    const ScopedEnv home{"HOME", "/home/u"};
    for (const auto& c : cases) {
        // Made anew for each case, so one case's value is gone before the next is set.
        const ScopedEnv data{"XDG_DATA_HOME", c.dataHome};
        // Called with an install folder and with an empty one: the argument must make no
        // difference to the levels.
        EXPECT_EQ(platform::AdFolderLevels("/usr/share/pricory/"), c.levels) << c.what;
        EXPECT_EQ(platform::AdFolderLevels(""), c.levels) << c.what;
    }
}

TEST(AdFolderLevels, AFreshHomeGetsItsDataHomeAndTheAdFolder) {
    TempDir dir;
    WriteFile(dir / "sa.dat", "ad page");
    WriteFile(dir / "b.dat", "banner");
    // Only the home itself exists, so all four levels from .local down to shopad have to be made
    // by the call.
    std::filesystem::create_directory(dir / "home");
    const ScopedEnv home{"HOME", (dir / "home").c_str()};
    const ScopedEnv data{"XDG_DATA_HOME", nullptr};
    app::SystemAdFolderFiles files;
    const std::string main = dir.path() + "/";
    const auto result =
        shopcode::ComposeShopCode(Custom, main, platform::AdFolderLevels(main), files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    EXPECT_THAT(std::get<shopcode::ShopCode>(result).adFolderFailures, IsEmpty());
    EXPECT_EQ(ReadFile(dir / "home/.local/share/pricory/shopad/shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(dir / "home/.local/share/pricory/shopad/banner.gif"), "banner");
    EXPECT_FALSE(Exists(dir / "shopad")) << "nothing in the install folder";
}

// The code page's help is where a user looks for the files to upload.
TEST(AdFolderHelp, TheCodePageSaysWhereTheAdFolderIs) {
    const auto topic = app::FindHelpTopic(ReadFile(PRICORY_SOURCE_DIR "/data/pricory.hlp"), 1002);
    ASSERT_TRUE(topic);
    std::string text;
    // The line end keeps neighbouring paragraphs from running together into a false match.
    for (const std::string& paragraph : topic->paragraphs)
        text += paragraph + "\n";
    for (const char* words : {"~/.local/share/pricory/shopad", "$XDG_DATA_HOME/pricory/shopad",
                              "shopperad.htm", "banner.gif", "--ad-folder"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

} // namespace
