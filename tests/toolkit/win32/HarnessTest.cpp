#include "Win32Fixture.h"
#include "support/RunProgram.h"

#include <gtest/gtest-spi.h>
#include <memory>
#include <windows.h>

namespace win32test {
namespace {

// Whether the action left by the first case below ever ran.
bool leftActionRan = false;

TEST(Win32HarnessCases, DISABLED_ALeavesAnActionWaiting) {
    Later([] { leftActionRan = true; }, 50);
}

TEST(Win32HarnessCases, DISABLED_BNeverSeesItRun) {
    const auto app = MakeApplication();
    EXPECT_FALSE(WaitFor(
        *app, [] { return leftActionRan; }, 500))
        << "an action of the test before ran in this one";
}

std::string ThisProgram() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The two cases above, one after the other in a process of their own, as a
// run of the whole binary has them.
TEST(Win32HarnessTest, AnActionLeftWaitingByATestNeverRunsInTheNext) {
    testsupport::ProgramRun run;
    run.program = ThisProgram();
    run.args = {"--gtest_also_run_disabled_tests", "--gtest_filter=Win32HarnessCases.*"};
    const auto r = testsupport::RunProgram(run);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 2 tests."), std::string::npos) << r.out;
}

// A test that types into nothing would find nothing changed and pass: the
// key that never came fails it instead.
TEST(Win32HarnessTest, AKeyThatReachesNoWindowOfThisProgramFailsTheTest) {
    static std::unique_ptr<toolkit::Application> app;
    app = MakeApplication();
    // Of this program no window is shown, so none has the keyboard.
    EXPECT_NONFATAL_FAILURE(Key(*app, VK_SHIFT), "did not reach this program's windows");
    app.reset();
}

} // namespace
} // namespace win32test
