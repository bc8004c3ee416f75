// The ad folder as a user of a system-wide install meets it: the data folder
// is the system's and not writable, so the ad must land in the user's own
// data home. Root may write anywhere, which would hide exactly that, so the
// installed tool runs as an ordinary user: as "nobody" when the tests run as
// root, else as the user running them.
#include "install/Installation.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;
// The child's status when it could not become an ordinary user.
constexpr int CannotDropPrivileges = 125;

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// What a user's own folder is: theirs, even when the tests run as root.
void GiveToUser(const std::string& path) {
    if (RunningAsRoot() && ::chown(path.c_str(), Nobody, Nobody) != 0)
        throw std::runtime_error("cannot give " + path + " to nobody");
}

// Runs program as an ordinary user, its output captured in files beside it.
// Nothing when the user cannot be changed to one.
std::optional<testsupport::ProgramResult> RunAsUser(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    const testsupport::EnvironmentChanges& env,
                                                    const std::string& outputs) {
    const testsupport::ExecVectors vectors{program, args, env};

    const std::string outPath = outputs + "/out";
    const std::string errPath = outputs + "/err";
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0)
        throw std::runtime_error("cannot open the output files in " + outputs);
    const bool asRoot = RunningAsRoot();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only what is safe between fork and exec.
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
                       ::setuid(Nobody) != 0 || ::setuid(0) == 0))
            ::_exit(CannotDropPrivileges);
        if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir("/") != 0)
            ::_exit(127);
        ::execve(program.c_str(), vectors.Argv(), vectors.Envp());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDropPrivileges)
        return std::nullopt;
    return testsupport::ProgramResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                                      ReadFile(outPath), ReadFile(errPath)};
}

class UserAdFolder : public ::testing::Test {
protected:
    TempDir temp;
    std::string prefix = temp / "prefix";
    std::string data = prefix + "/share/pricory";
    std::string home = temp / "home";

    void SetUp() override {
        // The user must reach the installed program through the test's folder.
        fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        installtest::InstallInto(prefix);
        // As a packaged install leaves it: nobody's to write, not even its owner's.
        fs::permissions(data,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        fs::create_directories(home);
        GiveToUser(home);
        fs::create_directories(temp / "outputs");
    }
    std::optional<testsupport::ProgramResult> RunCodeTool(const std::vector<std::string>& args,
                                                          std::optional<std::string> dataHome) {
        return RunAsUser(prefix + "/bin/pricory-code", args,
                         {{"HOME", home},
                          {"XDG_CONFIG_HOME", home + "/.config"},
                          {"XDG_DATA_HOME", std::move(dataHome)}},
                         temp / "outputs");
    }
};

const std::vector<std::string> CustomHome = {"--custom", "--home", "http://www.example.com/"};

TEST_F(UserAdFolder, ANewUserGetsTheAdInTheirOwnDataHome) {
    const auto standard = RunCodeTool({}, std::nullopt);
    if (!standard)
        GTEST_SKIP() << "cannot run the installed tool as an ordinary user here";
    ASSERT_EQ(standard->exitStatus, 0) << standard->err;
    EXPECT_TRUE(fs::is_empty(home)) << "the standard shopper has no ad";

    const auto custom = RunCodeTool(CustomHome, std::nullopt);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->exitStatus, 0) << custom->err;
    EXPECT_EQ(custom->err, "");
    EXPECT_NE(custom->out.find("value=\"http://www.example.com/\""), std::string::npos);
    const std::string adFolder = home + "/.local/share/pricory/shopad";
    ASSERT_TRUE(Exists(adFolder + "/shopperad.htm"));
    EXPECT_EQ(ReadFile(adFolder + "/shopperad.htm"), ReadFile(data + "/sa.dat"));
    EXPECT_EQ(ReadFile(adFolder + "/banner.gif"), ReadFile(data + "/b.dat"));
    EXPECT_FALSE(Exists(data + "/shopad"));
}

// A data home the user cannot write to: the code still comes, and the
// script is told which step failed and why.
TEST_F(UserAdFolder, AnUnwritableDataHomeIsToldWithStatusThree) {
    const auto result = RunCodeTool(CustomHome, prefix + "/share");
    if (!result)
        GTEST_SKIP() << "cannot run the installed tool as an ordinary user here";
    EXPECT_EQ(result->exitStatus, 3) << result->err;
    EXPECT_NE(result->out.find("value=\"http://www.example.com/\""), std::string::npos);
    EXPECT_TRUE(result->err.starts_with("pricory-code: cannot make the folder " + data +
                                        "/shopad: Permission denied\n"))
        << result->err;
    EXPECT_NE(result->err.find("pricory-code: cannot copy " + data + "/sa.dat to " + data +
                               "/shopad/shopperad.htm: "),
              std::string::npos)
        << result->err;
    EXPECT_FALSE(Exists(data + "/shopad"));
}

} // namespace
