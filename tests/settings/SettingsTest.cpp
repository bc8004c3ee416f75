/*
 * Checks which folder name comes out of a "main dir" line, over a table of settings file texts.
 * Each case writes its text as the user's file in a new temporary folder, reads it through
 * ProfileFiles and compares what ReadMainDir gives. A missing file, section or key and an empty or
 * blank value must all give the same unset result. Expected values differ by system only where the
 * value read has no final separator.
 */
#include "settings/Settings.h"

#include "support/SystemRules.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using testsupport::PerSystem;
using testsupport::Separator;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct MainDirCase {
    const char* what;
    std::string file; // empty: no file at all
    std::string expected;
};

TEST(ReadMainDir, TakesTheSettingAsTheWizardDoes) {
    // The install folder as each system names it, and as its installer
    // writes it: ending with the separator.
    const std::string folder = PerSystem("/opt/pricory", "C:\\Pricory");
    const std::string prefix = folder + Separator();
    const std::string quoted = PerSystem("/opt/my pricory/", "C:\\My Pricory\\");
    const std::string root = PerSystem("/", "C:\\");
    // Exactly 255 characters with the separator as the last: on Linux 1 for the root, 253 times
    // 'd' and 1 for the slash. A cut at 255 therefore keeps the separator, and nothing has to be
    // added.
    const std::string folder255 = root + std::string(254 - root.size(), 'd') + Separator();
    // No separator within the first 255 characters, so on Linux the slash is added after the cut
    // and the result has 256.
    const std::string d255(255, 'd');
    const std::string unset = testsupport::MainDirWhenUnset();
    const MainDirCase cases[] = {
        {"no settings file", "", unset},
        {"no section", "[Other]\r\nmain dir=" + prefix + "\r\n", unset},
        {"no key", "[Settings]\r\nbrowser=b\r\n", unset},
        {"plain", "[Settings]\r\nmain dir=" + prefix + "\r\n", prefix},
        {"capitals", "[SETTINGS]\r\nMAIN DIR=" + prefix + "\r\n", prefix},
        {"blanks and quotes", "[Settings]\r\nmain dir =  \"" + quoted + "\" \r\n", quoted},
        // Windows uses the value as it stands, glued to every name after it;
        // Linux makes it name the folder.
        {"without its trailing separator", "[Settings]\nmain dir=" + folder + "\n",
         PerSystem(folder + "/", folder)},
        {"empty value", "[Settings]\nmain dir=\n", unset},
        {"blank value", "[Settings]\nmain dir=  \n", unset},
        {"empty quotes", "[Settings]\nmain dir=\"\"\n", unset},
        {"255 characters used whole", "[Settings]\nmain dir=" + folder255 + "\n", folder255},
        {"300 characters cut to 255", "[Settings]\nmain dir=" + d255 + std::string(45, 'e') + "\n",
         PerSystem(d255 + "/", d255)},
        {"cut just after a separator", "[Settings]\nmain dir=" + folder255 + "eee\n", folder255},
        {"byte-order mark", "\xEF\xBB\xBF[Settings]\r\nmain dir=" + prefix + "\r\n", prefix},
        {"lone CR line ends", "[Other]\rx=1\r[Settings]\rbrowser=b\rmain dir=" + prefix + "\r",
         prefix},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir / "user");
        // An empty text writes nothing, so that case reads from a user folder without a settings
        // file.
        if (!c.file.empty())
            WriteFile(dir / "user/pricory.ini", c.file);
        const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
        EXPECT_EQ(settings::ReadMainDir(profiles), c.expected) << c.what;
    }
}

} // namespace
