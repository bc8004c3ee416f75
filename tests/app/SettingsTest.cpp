#include "app/Settings.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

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
    const MainDirCase cases[] = {
        {"no settings file", "", ""},
        {"no section", "[Other]\r\nmain dir=/x/\r\n", ""},
        {"no key", "[Settings]\r\nbrowser=/b\r\n", ""},
        {"plain", "[Settings]\r\nmain dir=/opt/pricory/\r\n", "/opt/pricory/"},
        {"capitals", "[SETTINGS]\r\nMAIN DIR=/opt/pricory/\r\n", "/opt/pricory/"},
        {"blanks and quotes", "[Settings]\r\nmain dir =  \"/opt/my pricory/\" \r\n",
         "/opt/my pricory/"},
        {"without its trailing separator", "[Settings]\nmain dir=/opt/pricory\n", "/opt/pricory"},
        {"255 characters used whole", "[Settings]\nmain dir=" + d255 + "\n", d255},
        {"300 characters cut to 255", "[Settings]\nmain dir=" + d255 + std::string(45, 'e') + "\n",
         d255},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir / "user");
        if (!c.file.empty())
            WriteFile(dir / "user/pricory.ini", c.file);
        const platform::ProfileFiles profiles{{dir / "user", dir / "defaults"}};
        EXPECT_EQ(app::ReadMainDir(profiles), c.expected) << c.what;
    }
}

} // namespace
