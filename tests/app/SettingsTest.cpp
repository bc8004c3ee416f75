/*
 * Checks how ReadMainDir turns the "main dir" setting into a folder name that others can append
 * file names to. Each case writes a settings file into a new temporary folder, reads it back
 * through ProfileFiles and compares the text. The second test carries one such value on into
 * ComposeShopCode and looks at the paths it copies from.
 */
#include "app/Settings.h"

#include "shopcode/ComposeShopCode.h"
#include "support/RecordingAdFolderFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct MainDirCase {
    const char* what;
    std::string file; // empty: no file at all
    std::string expected;
};

TEST(ReadMainDir, TakesTheSettingAsTheWizardDoes) {
    const std::string d255(255, 'd');
    // One slash, 253 letters and one slash make exactly 255 characters, the longest value taken
    // whole. With 300 characters the first 255 are kept and a separator is added, so the result
    // has 256. In the 258-character case the cut falls right after the slash, and nothing is
    // added.
    const std::string folder255 = "/" + std::string(253, 'd') + "/";
    const MainDirCase cases[] = {
        {"no settings file", "", ""},
        {"no section", "[Other]\r\nmain dir=/x/\r\n", ""},
        {"no key", "[Settings]\r\nbrowser=/b\r\n", ""},
        {"plain", "[Settings]\r\nmain dir=/opt/pricory/\r\n", "/opt/pricory/"},
        {"capitals", "[SETTINGS]\r\nMAIN DIR=/opt/pricory/\r\n", "/opt/pricory/"},
        {"blanks and quotes", "[Settings]\r\nmain dir =  \"/opt/my pricory/\" \r\n",
         "/opt/my pricory/"},
        {"without its trailing separator", "[Settings]\nmain dir=/opt/pricory\n", "/opt/pricory/"},
        {"empty value stays empty", "[Settings]\nmain dir=\n", ""},
        {"blank value stays empty", "[Settings]\nmain dir=  \n", ""},
        {"255 characters used whole", "[Settings]\nmain dir=" + folder255 + "\n", folder255},
        {"300 characters cut to 255, then the separator",
         "[Settings]\nmain dir=" + d255 + std::string(45, 'e') + "\n", d255 + "/"},
        {"cut just after a separator", "[Settings]\nmain dir=" + folder255 + "eee\n", folder255},
        {"byte-order mark", "\xEF\xBB\xBF[Settings]\r\nmain dir=/opt/pricory/\r\n",
         "/opt/pricory/"},
        {"lone CR line ends", "[Other]\rx=1\r[Settings]\rbrowser=/b\rmain dir=/opt/pricory/\r",
         "/opt/pricory/"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no settings file is left over from the one before.
        TempDir dir;
        std::filesystem::create_directories(dir / "user");
        if (!c.file.empty())
            WriteFile(dir / "user/pricory.ini", c.file);
        // The defaults folder is never made, so a folder missing from the list has to be borne.
        const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
        EXPECT_EQ(app::ReadMainDir(profiles), c.expected) << c.what;
    }
}

TEST(ReadMainDir, AValueWithoutItsSeparatorStillNamesTheFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "user");
    WriteFile(dir / "user/pricory.ini", "[Settings]\r\nmain dir=/tmp/x/md\r\n");
    const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
    const std::string mainDir = app::ReadMainDir(profiles);
    // Stops the test here if the separator is missing, as all the names below are built on it.
    ASSERT_EQ(mainDir, "/tmp/x/md/");

    // The names the programs build by appending to it.
    EXPECT_EQ(std::filesystem::path(mainDir + "pricory.hlp").parent_path(), "/tmp/x/md");
    // Notes the copies asked for, so the test can compare the pairs of names.
    testsupport::RecordingAdFolderFiles files;
    const auto code = shopcode::ComposeShopCode(
        {true, false, "My Shop", "http://www.example.com/", "http://www.example.com/l.gif"},
        mainDir, std::vector<std::string>{"/data/shopad"}, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(code));
    // The two data files come from inside the folder, wherever the ad folder is.
    const std::vector<std::pair<std::string, std::string>> copies{
        {"/tmp/x/md/sa.dat", "/data/shopad/shopperad.htm"},
        {"/tmp/x/md/b.dat", "/data/shopad/banner.gif"}};
    // Without the added separator the first source would be "/tmp/x/mdsa.dat", a file beside the
    // folder.
    EXPECT_EQ(files.copies, copies);
}

} // namespace
