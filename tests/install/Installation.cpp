/*
 * Installs the build tree, looks up tools on PATH, and runs background programs as process groups
 * that can be waited for and ended as a whole. A Process spawns its program in the constructor;
 * from then on the negated pid_ addresses the group, and status_ keeps the leader's exit status
 * once it has been collected. Waiting and stopping both go through PollUntil, which repeats
 * non-blocking checks. Stop, which the destructor also calls, deals with the leader first and then
 * with what is left of the group.
 */
#include "install/Installation.h"

#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace installtest {
using testsupport::ExecVectors;

void InstallInto(const std::string& prefix, const std::string& destDir) {
    testsupport::ProgramRun run;
    run.program = PRICORY_CMAKE_COMMAND;
    run.args = {"--install", PRICORY_BUILD_DIR, "--prefix", prefix};
    // An empty destDir becomes nullopt, not an empty value. With prefix /usr and destDir /tmp/p,
    // cmake puts the files below /tmp/p/usr.
    run.env["DESTDIR"] = destDir.empty() ? std::nullopt : std::optional<std::string>{destDir};
    const testsupport::ProgramResult result = testsupport::RunProgram(run);
    if (result.exitStatus != 0)
        throw std::runtime_error("cmake --install into " + destDir + prefix + " failed (status " +
                                 std::to_string(result.exitStatus) + "):\n" + result.out +
                                 result.err);
}

std::string FindTool(const std::string& name, const std::string& package) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + name;
        std::error_code ec;
        // Folders can pass the X_OK check too, hence the test for a regular file. With ec, a
        // folder that cannot be read counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error(name + " is not installed, and the tests of the installed Pricory " +
                             "need it (Debian package " + package + ")");
}

bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The check comes before the clock, so even a zero limit tests pred once. A wait can
        // overrun limit by one sleep and the time pred takes.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Process::Process(const Start& start) : logPath_(start.logPath) {
    int inputPipe[2] = {-1, -1};
    if (start.inputPipe && ::pipe2(inputPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.inputPipe)
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // File actions run in the order added: the log is opened before the change of folder, so a
    // relative logPath is taken from our folder, and descriptor 2 then shares descriptor 1's file
    // offset.
    posix_spawn_file_actions_addopen(&actions, 1, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!start.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, start.workingDir.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    // The child would otherwise inherit our signal mask, and a blocked SIGTERM would leave Stop
    // waiting for its SIGKILL.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    const ExecVectors vectors{start.program, start.args, start.env};

    const int rc = ::posix_spawn(&pid_, start.program.c_str(), &actions, &attributes,
                                 vectors.Argv(), vectors.Envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (start.inputPipe) {
        ::close(inputPipe[0]);
        input_ = inputPipe[1];
    }
    // posix_spawn returns its error instead of setting errno. No destructor runs when a
    // constructor throws, so the pipe is closed here.
    if (rc != 0) {
        CloseInput();
        pid_ = -1;
        throw std::runtime_error("cannot start " + start.program + ": " + std::strerror(rc));
    }
}

Process::~Process() {
    try {
        Stop();
    } catch (...) {
        // Nothing sensible is left to do while the object goes.
    }
}

std::optional<int> Process::WaitForExit(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so later calls answer from status_.
    if (status_ || pid_ < 0)
        return status_;
    (void)PollUntil(
        [&] {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            else if (done < 0 && errno == ECHILD)
                status_ = -1;
            return status_.has_value();
        },
        limit);
    return status_;
}

bool Process::Running() {
    return !WaitForExit(std::chrono::milliseconds(0));
}

void Process::CloseInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

bool Process::GroupGone() const {
    // Signal 0 only probes. Zombies still count as members, so ESRCH comes only after they have
    // been reaped.
    return pid_ < 0 || (::kill(-pid_, 0) != 0 && errno == ESRCH);
}

void Process::ReapGroup() {
    // Members whose parent has gone are ours to reap when this process is a
    // subreaper (VirtualDisplay makes it one); others are reaped elsewhere.
    int status = 0;
    // This would collect the leader's status too, so Stop settles status_ before calling it.
    while (::waitpid(-pid_, &status, WNOHANG) > 0) {
    }
}

void Process::Stop() {
    CloseInput();
    if (pid_ < 0)
        return;
    if (Running()) {
        ::kill(-pid_, SIGTERM);
        if (!WaitForExit(std::chrono::seconds(5))) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = -1;
        }
    }
    // If the leader had already ended, the others get no SIGTERM, just these five seconds to
    // finish before SIGKILL.
    if (!PollUntil(
            [&] {
                ReapGroup();
                return GroupGone();
            },
            std::chrono::seconds(5))) {
        ::kill(-pid_, SIGKILL);
        (void)PollUntil(
            [&] {
                ReapGroup();
                return GroupGone();
            },
            std::chrono::seconds(5));
    }
}

std::string Process::Log() const {
    return testsupport::Exists(logPath_) ? testsupport::ReadFile(logPath_) : "";
}

} // namespace installtest
