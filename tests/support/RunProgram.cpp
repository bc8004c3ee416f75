/*
 * Starts a program with posix_spawn, gathers its output through two pipes and returns it with the
 * exit status. One poll loop serves both pipes, so a program that fills one is not stalled while
 * the other is being read. The child is reaped only after that loop, which also enforces the time
 * limit.
 */
#include "support/RunProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::vector<std::string> MergedEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
        entries.emplace_back(*e);
    return WithChanges<std::less<>>(entries, changes);
}

ProgramResult RunProgram(const ProgramRun& run) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original descriptors out of the program; the copies that dup2 makes
    // at 1 and 2 lack the flag and stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (run.stdoutRefusesWrites)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    else if (run.stdoutPath.empty())
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, run.stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (!run.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, run.workingDir.c_str());

    // Must outlive the spawn call, which reads pointers into its strings.
    const ExecVectors vectors{run.program, run.args, run.env};

    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, run.program.c_str(), &actions, nullptr, vectors.Argv(), vectors.Envp());
    // Our write ends must go before the reading starts, or the pipes would never report their end.
    // With standard output sent elsewhere, its pipe then ends at once.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // posix_spawn returns the error number itself, so rc is reported and not errno.
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        throw std::runtime_error("cannot start " + run.program + ": " + std::strerror(rc));
    }

    ProgramResult result;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline && !killed) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        // Wakes every 200 ms even when the program is silent, so that the deadline is looked at.
        if (::poll(fds, 2, 200) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll passes over negative descriptors, so a finished pipe can stay in the array.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal, the timeout's SIGKILL included, gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testsupport
