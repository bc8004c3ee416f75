/*
 * Runs ComposeShopCode on real files in a temporary folder and checks both what it reports and
 * what is left on disk. The fixture lays out an install folder with two data files. Compose()
 * passes it the current values of main and adFolder, and a test may change these first. The tests
 * then read the disk through In() and InShopad(). A folder or file that fails becomes a line in
 * the list of failures, while the code itself is still composed. The last test stands apart and
 * reads the shipped help text.
 */
#include "adfolder/AdFolderFiles.h"
#include "help/HelpFile.h"
#include "support/SystemRules.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Exists;
using testsupport::FileFailure;
using testsupport::ReadFile;
using testsupport::Separator;
using testsupport::SystemWords;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// The leading true asks for the ad files: the same kind of entries with false there copy nothing.
// The empty last entry is accepted.
const shopcode::ShopEntries Custom{true, false, "My Shop", "http://www.example.com/", ""};

// The install folder as the system names it, and an ad folder "shopad" in it:
// where Windows keeps it, and where pricory-code's --ad-folder may put it.
class AdFolder : public ::testing::Test {
protected:
    TempDir dir;
    // Ends in a separator because In() and ComposeShopCode append bare names to it. It must stay
    // below dir and above adFolder, as members are initialised in the order they are declared.
    std::string main = dir.path() + Separator();
    std::vector<std::string> adFolder{main + "shopad"};
    adfolder::SystemAdFolderFiles files;

    void SetUp() override {
        WriteFile(In("sa.dat"), "<html>ad page</html>");
        // The length is given because the bytes hold a zero: without it the string would end after
        // the six characters of "GIF89a". Six, the zero and the last byte make 8, so a copy that
        // stops at a zero byte shows up.
        WriteFile(In("b.dat"), std::string("GIF89a\0\x01", 8));
    }
    [[nodiscard]] std::string In(const std::string& name) const { return main + name; }
    [[nodiscard]] std::string InShopad(const std::string& name) const {
        return main + "shopad" + Separator() + name;
    }
    // The failures told, or nothing when the entries were refused.
    std::optional<std::vector<std::string>> Compose(const shopcode::ShopEntries& entries) {
        // The result holds either the code or a refusal, and get_if gives null for the latter. So
        // an empty list means composed with no failures, and no value at all means refused.
        auto result = shopcode::ComposeShopCode(entries, main, adFolder, files);
        if (auto* code = std::get_if<shopcode::ShopCode>(&result))
            return std::move(code->adFolderFailures);
        return std::nullopt;
    }
};

TEST_F(AdFolder, CustomShopperCopiesBothFilesIntoShopad) {
    EXPECT_THAT(Compose(Custom), testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(InShopad("shopperad.htm")), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(InShopad("banner.gif")), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, OlderCopiesAreReplacedAndAnExistingFolderIsNoFailure) {
    // Makes the folder step meet a folder that is already there, which must not add to the
    // failures.
    std::filesystem::create_directory(In("shopad"));
    WriteFile(InShopad("shopperad.htm"), "old page");
    WriteFile(InShopad("banner.gif"), "old banner");
    EXPECT_THAT(Compose(Custom), testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(InShopad("shopperad.htm")), "<html>ad page</html>");
    EXPECT_EQ(ReadFile(InShopad("banner.gif")), std::string("GIF89a\0\x01", 8));
}

TEST_F(AdFolder, MissingSaDatKeepsTheOldPageStillCopiesTheBannerAndSaysWhy) {
    std::filesystem::create_directory(In("shopad"));
    WriteFile(InShopad("shopperad.htm"), "old page");
    std::filesystem::remove(In("sa.dat"));
    // Exactly one failure is expected, so the folder that was there and the banner copy have
    // reported none.
    EXPECT_THAT(Compose(Custom),
                testing::Optional(ElementsAre("cannot copy " + In("sa.dat") + " to " +
                                              InShopad("shopperad.htm") + ": " +
                                              SystemWords(FileFailure::Missing))));
    // The old page must survive, so the target may not be emptied before the source is known to
    // open.
    EXPECT_EQ(ReadFile(InShopad("shopperad.htm")), "old page");
    EXPECT_EQ(ReadFile(InShopad("banner.gif")), std::string("GIF89a\0\x01", 8));
}

// The reason is the failed step's own, not one left over from an earlier
// step (here, the folder that was there already).
TEST_F(AdFolder, AFolderInPlaceOfADataFileIsToldAsSuch) {
    std::filesystem::create_directory(In("shopad"));
    std::filesystem::remove(In("sa.dat"));
    std::filesystem::create_directory(In("sa.dat"));
    EXPECT_THAT(Compose(Custom),
                testing::Optional(ElementsAre("cannot copy " + In("sa.dat") + " to " +
                                              InShopad("shopperad.htm") + ": " +
                                              SystemWords(FileFailure::IsAFolder))));
}

TEST_F(AdFolder, ShopadBeingAFileStillGivesTheCode) {
    WriteFile(In("shopad"), "not a folder");
    const auto failures = Compose(Custom);
    ASSERT_TRUE(failures);
    ASSERT_EQ(failures->size(), 3u);
    // Failures come in the order of the steps: folder, page, banner. Making the folder fails
    // first, yet both copies are still tried and fail too, which gives 3. The third is only
    // counted here.
    EXPECT_EQ((*failures)[0], "cannot make the folder " + In("shopad") + ": " +
                                  SystemWords(FileFailure::AlreadyThere));
    EXPECT_EQ((*failures)[1], "cannot copy " + In("sa.dat") + " to " + InShopad("shopperad.htm") +
                                  ": " + SystemWords(FileFailure::NotAFolder));
    EXPECT_EQ(ReadFile(In("shopad")), "not a folder");
}

TEST_F(AdFolder, MissingMainDirIsNotCreated) {
    // In() follows the new main, but adFolder was filled from the old one when the fixture was
    // built, so it has to be set again.
    main = dir.path() + Separator() + "not-there" + Separator();
    adFolder = {main + "shopad"};
    const auto failures = Compose(Custom);
    ASSERT_TRUE(failures);
    // Only the start of the two copy failures is fixed, since source and target are both missing
    // and either could be the reason given.
    EXPECT_THAT(*failures, ElementsAre("cannot make the folder " + In("shopad") + ": " +
                                           SystemWords(FileFailure::NoParent),
                                       testing::StartsWith("cannot copy " + In("sa.dat")),
                                       testing::StartsWith("cannot copy " + In("b.dat"))));
    EXPECT_FALSE(Exists(dir / "not-there"));
}

TEST_F(AdFolder, RefusedOrStandardShopperTouchesNothing) {
    // A refusal gives no value, while the standard shopper below gives a value with an empty list.
    // The check for shopad at the end covers both calls.
    EXPECT_FALSE(Compose({true, false, "T", "http://", "http://"}));
    EXPECT_THAT(Compose({false, false, "T", "http://www.example.com/", ""}),
                testing::Optional(IsEmpty()));
    EXPECT_FALSE(Exists(In("shopad")));
}

TEST_F(AdFolder, EmptyMainDirWorksInTheCurrentFolder) {
    // Taken while main still holds the full path. After main.clear() it would be relative, and
    // would be looked up in the wrong folder once the current one is put back.
    const std::string page = InShopad("shopperad.htm");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    main.clear();
    adFolder = {"shopad"};
    const auto failures = Compose(Custom);
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    std::filesystem::current_path(before);
    EXPECT_THAT(failures, testing::Optional(IsEmpty()));
    EXPECT_EQ(ReadFile(page), "<html>ad page</html>");
}

// The code page's help is where a user looks for the files to upload.
TEST(AdFolderHelp, TheCodePageSaysWhereTheAdFolderIs) {
    const auto topic = help::FindHelpTopic(ReadFile(PRICORY_SOURCE_DIR "/data/pricory.hlp"), 1002);
    ASSERT_TRUE(topic);
    std::string text;
    // Paragraphs are joined with line ends, so each phrase below has to stand whole within one
    // paragraph to be found.
    for (const std::string& paragraph : topic->paragraphs)
        text += paragraph + "\n";
    for (const char* words : {"~/.local/share/pricory/shopad", "$XDG_DATA_HOME/pricory/shopad",
                              "On Windows it is your own too: %LOCALAPPDATA%\\Pricory\\shopad",
                              "shopperad.htm", "banner.gif", "--ad-folder"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

} // namespace
