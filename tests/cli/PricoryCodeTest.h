#pragma once

#include "platform/Files.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// pricory-code as it is started: the built program, with a home, settings
// folder and data home of the test's own, so nothing of the machine's user
// leaks in and nothing is left in it; each system takes the variables it
// knows.
class PricoryCodeTest : public ::testing::Test {
protected:
    // The built program, named from this test's folder.
    static std::string PricoryCodeExe() {
        return platform::ExecutableDir() + "/" + PRICORY_CODE_EXE_FROM_TESTS;
    }

    testsupport::TempDir dir;
    std::string config = dir / "config";
    std::string dataHome = dir / "data-home";
    // Where Windows keeps the user's own settings and files.
    std::string appData = dir / "Roaming";
    std::string localAppData = dir / "Local";
    // Killed after that, so that a run that hangs fails the test.
    int timeoutSeconds = 60;

    // Started through the wide functions, as Windows' shell starts programs:
    // args are UTF-8. Elsewhere the same as Run.
    testsupport::ProgramResult RunWide(std::vector<std::string> args) {
        return Run(std::move(args), "", true);
    }
    testsupport::ProgramResult Run(std::vector<std::string> args, std::string workingDir = "",
                                   bool wide = false) {
        testsupport::ProgramRun run;
        run.wide = wide;
        run.program = PricoryCodeExe();
        run.args = std::move(args);
        run.env = {{"HOME", dir.path()},
                   {"XDG_CONFIG_HOME", config},
                   {"XDG_DATA_HOME", dataHome},
                   {"APPDATA", appData},
                   {"LOCALAPPDATA", localAppData}};
        run.workingDir = std::move(workingDir);
        run.timeoutSeconds = timeoutSeconds;
        return testsupport::RunProgram(run);
    }
    void GiveDataFiles(const std::string& folder) {
        std::filesystem::create_directories(folder);
        testsupport::WriteFile(folder + "/sa.dat", "ad page");
        testsupport::WriteFile(folder + "/b.dat", "banner");
    }
};
