#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace installtest {

using Environment = std::map<std::string, std::optional<std::string>>;

// Installs the build tree under test with `cmake --install`, as a user (into
// prefix) or a packager (into prefix below destDir) would. Throws with
// cmake's output when it fails.
void InstallInto(const std::string& prefix, const std::string& destDir = {});

// The full path of a program on PATH. Throws, naming the Debian package,
// when it is missing: these tests fail without their tools, never skip.
[[nodiscard]] std::string FindTool(const std::string& name, const std::string& package);

// Waits until pred holds, checking now and then, for at most limit.
[[nodiscard]] bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit);

// A program started in the background, with no shell, in a process group of
// its own, its standard output and error going to one log file. Whatever of
// the group still runs when the object goes is ended.
class Process {
public:
    struct Start {
        std::string program;
        std::vector<std::string> args;
        Environment env; // added to (or, with nullopt, removed from) ours
        std::string workingDir;
        std::string logPath;
        bool inputPipe = false; // standard input: a pipe held here, else /dev/null
    };

    explicit Process(const Start& start);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // The exit status (-1 after a signal) once it has ended within limit.
    [[nodiscard]] std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    [[nodiscard]] bool Running();
    // Ends the program's standard input.
    void CloseInput();
    // Ends the whole group: first asked, then forced; waits for all of it.
    void Stop();
    // True when nothing of the group is left, reaped or not.
    [[nodiscard]] bool GroupGone() const;

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] const std::string& LogPath() const { return logPath_; }
    [[nodiscard]] std::string Log() const;

private:
    void ReapGroup();

    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> status_;
    std::string logPath_;
};

} // namespace installtest
