/*
 * Runs browser::TakeOverEarlierBrowser over a table of small set-ups built in a temporary folder:
 * a user's folder, an installation's defaults and a list of earlier folders. The one parameterised
 * test writes the files a row describes, makes the call, then compares the returned path and the
 * files on disk with the row. Rows name browsers by a Named value rather than a path, because the
 * paths are known only once the temporary folder exists.
 */
#include "browser/EarlierBrowser.h"

#include "platform/LauncherSettings.h"
#include "platform/Programs.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// A browser the earlier version's file may name: one that is there, one
// that was removed since, or none.
enum class Named { Nothing, Present, OtherPresent, Removed };

struct EarlierCase {
    const char* what;
    std::optional<std::string> usersOwn; // the user's pricory.ini as it is; none: no file
    // The test appends the path of present-browser.exe and a line end to this text, so it has to
    // stop right after "browser=" to give a complete line.
    std::optional<std::string>
        defaults;                  // the installation's pricory.ini, up to a browser that is there
    std::vector<Named> earlier;    // what each earlier folder's pricory.ini names
    std::optional<Named> expected; // what is taken over; none: nothing
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name; without
// it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const EarlierCase& c) {
    return out << c.what;
}

class EarlierBrowser : public testing::TestWithParam<EarlierCase> {};

TEST_P(EarlierBrowser, IsTakenOverOnlyWhereTheUserHasNoneYetAndItIsThere) {
    const EarlierCase& c = GetParam();
    TempDir root;
    const std::string user = root / "user";
    const std::string defaults = root / "defaults";
    const std::string present = root / "present-browser.exe";
    const std::string otherPresent = root / "other-browser.exe";
    WriteFile(present, "a browser");
    WriteFile(otherPresent, "another browser");
    // Removed gives a path where no file is ever written, so it looks like a recorded browser that
    // has gone. Nothing leaves the switch and gives an empty string.
    const auto pathOf = [&](Named named) {
        switch (named) {
        case Named::Present:
            return present;
        case Named::OtherPresent:
            return otherPresent;
        case Named::Removed:
            return root / "removed-browser.exe";
        case Named::Nothing:
            break;
        }
        return std::string{};
    };

    std::filesystem::create_directories(user);
    std::filesystem::create_directories(defaults);
    const std::string usersFile = root / "user/pricory.ini";
    if (c.usersOwn)
        WriteFile(usersFile, *c.usersOwn);
    // The installation's file names a browser that is there.
    if (c.defaults)
        WriteFile(root / "defaults/pricory.ini", *c.defaults + present + "\r\n");
    std::vector<std::string> folders;
    std::vector<std::string> earlierBytes;
    // folders and earlierBytes grow in step, so one index serves both. For {OtherPresent,
    // Present}, earlier0 names other-browser.exe and earlier1 names present-browser.exe, and the
    // row expects the first.
    for (std::size_t i = 0; i < c.earlier.size(); ++i) {
        const std::string folder = root / ("earlier" + std::to_string(i));
        const Named named = c.earlier[i];
        // A Nothing folder still gets a pricory.ini, with a main dir but no browser key, so that
        // row is about a file without a choice and not about a missing file.
        const std::string text =
            named == Named::Nothing
                ? "[Settings]\r\nmain dir=" + root.path() + "\r\n"
                : "[Settings]\r\nmain dir=" + root.path() + "\r\nbrowser=" + pathOf(named) + "\r\n";
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/pricory.ini", text);
        folders.push_back(folder);
        earlierBytes.push_back(text);
    }
    const std::string usersBefore = c.usersOwn.value_or("");

    const platform::ProfileFiles profiles{{user, defaults}};
    const std::string taken = browser::TakeOverEarlierBrowser(profiles, folders);

    // The earlier files stay as they were, for the uninstaller.
    for (std::size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(ReadFile(folders[i] + "/pricory.ini"), earlierBytes[i]) << "earlier file " << i;
    const std::string launcherFile = root / "user/navrun.ini";
    // Where nothing is taken over, the call must leave no trace: a user's file keeps its bytes,
    // and a missing one is not created.
    if (!c.expected) {
        EXPECT_EQ(taken, "");
        if (c.usersOwn)
            EXPECT_EQ(ReadFile(usersFile), usersBefore);
        else
            EXPECT_FALSE(Exists(usersFile));
        EXPECT_FALSE(Exists(launcherFile));
        return;
    }
    const std::string expected = pathOf(*c.expected);
    EXPECT_EQ(taken, expected);
    // Recorded as Ok in Options records it, so that Show in Browser and the
    // launcher use it and ask nothing.
    const platform::ProfileFiles usersOnly{{user, user}};
    // Both entries are the user's folder, so the value cannot come from the installation's
    // defaults. That matters in the row whose defaults name present-browser.exe, the very path
    // expected here.
    EXPECT_EQ(usersOnly.ReadString(settings::SettingsSection, settings::BrowserKey, "",
                                   std::nullopt, settings::SettingsFile),
              expected);
    // The launcher's file holds the short form where the system gives one, and otherwise the same
    // path as pricory.ini.
    EXPECT_EQ(usersOnly.ReadString(platform::LauncherSection, platform::LauncherBrowserKey, "",
                                   std::nullopt, platform::LauncherSettingsFile),
              platform::ShortPathName(expected).value_or(expected));
    EXPECT_EQ(usersOnly.ReadString(platform::LauncherSection, platform::LauncherUserSetKey, "",
                                   std::nullopt, platform::LauncherSettingsFile),
              "Y");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EarlierBrowser, testing::Values(
    EarlierCase{"TakenOverIntoNoSettingsYet", std::nullopt, std::nullopt, {Named::Present}, Named::Present},
    EarlierCase{"TakenOverBesideTheUsersOtherSettings", "[Settings]\r\nmain dir=x\r\n", std::nullopt, {Named::Present}, Named::Present},
    EarlierCase{"TheUsersOwnChoiceStays", "[Settings]\r\nbrowser=mine.exe\r\n", std::nullopt, {Named::Present}, std::nullopt},
    EarlierCase{"ARemovedBrowserIsNoBrowser", std::nullopt, std::nullopt, {Named::Removed}, std::nullopt},
    EarlierCase{"TheFolderSeenFirstWins", std::nullopt, std::nullopt, {Named::OtherPresent, Named::Present}, Named::OtherPresent},
    EarlierCase{"AFolderNamingNoneIsPassedOver", std::nullopt, std::nullopt, {Named::Nothing, Named::Present}, Named::Present},
    EarlierCase{"NoEarlierFolders", std::nullopt, std::nullopt, {}, std::nullopt},
    EarlierCase{"TheInstallationsDefaultsAreNobodysChoice", std::nullopt, "[Settings]\r\nbrowser=", {Named::Present}, Named::Present}),
    [](const testing::TestParamInfo<EarlierCase>& info) { return std::string{info.param.what}; });
// clang-format on

} // namespace
