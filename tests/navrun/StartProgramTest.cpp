#include "platform/Programs.h"
#include "support/TempDir.h"
#include "support/posix/Records.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using testsupport::ScopedEnv;
using testsupport::WriteFile;

namespace {

// The launcher hands its address on through StartProgram and relies on it to
// arrive as one argument, exactly as given, whatever it holds.
class StartProgram : public testing::Test {
protected:
    testsupport::TempDir dir;
    const std::string record = dir / "record";
    const std::string recorder = dir / "recorder";

    void SetUp() override {
        // Each argument, then a line "end", so that empty and multi-line
        // arguments show; written aside under a name of this process alone,
        // then renamed, so it appears whole however many run at once.
        WriteFile(recorder, "#!/bin/sh\n"
                            "part=\"$0.$$.part\"\n"
                            "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$part\"\n"
                            "echo end >> \"$part\"\n"
                            "mv \"$part\" \"" +
                                record + "\"\n");
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    }

    std::string WaitForRecord() {
        return testsupport::WaitForRecordFile(record, std::chrono::seconds(10))
            .value_or("(nothing recorded)");
    }
};

TEST_F(StartProgram, ArgumentsArriveExactlyAsGiven) {
    const std::vector<std::string> args = {
        "file:///a b/c.htm", "", "\"quoted\"", "back\\slash\\", "-x", "two\nlines", "$HOME *", "'"};
    ASSERT_TRUE(platform::StartProgram(recorder, args));
    std::string expected;
    for (const std::string& arg : args) {
        expected += "[" + arg + "]\n";
    }
    EXPECT_EQ(WaitForRecord(), expected + "end\n");
}

TEST_F(StartProgram, BareNameIsFoundThroughPath) {
    const ScopedEnv path("PATH", (dir.path() + ":/usr/bin:/bin").c_str());
    ASSERT_TRUE(platform::StartProgram("recorder", {"x y"}));
    EXPECT_EQ(WaitForRecord(), "[x y]\nend\n");
}

TEST_F(StartProgram, StartsNothingItCannotPassOnWhole) {
    std::filesystem::create_directory(dir / "folder");
    WriteFile(dir / "plain", "#!/bin/sh\nexit 0\n");
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> args;
    } cases[] = {
        {"ZeroByteInAnArgument", recorder, {std::string("a\0b", 3)}},
        {"ZeroByteInTheName", recorder + std::string("\0x", 2), {}},
        {"Missing", dir / "gone", {"x"}},
        {"AFolder", dir / "folder", {"x"}},
        {"NotExecutable", dir / "plain", {"x"}},
        {"Empty", "", {"x"}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::StartProgram(c.program, c.args)) << c.name;
    }
}

} // namespace
