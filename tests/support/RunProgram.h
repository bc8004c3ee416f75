#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Names to set (or, with nullopt, to remove) in a started program's environment.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment with the changes made, as NAME=VALUE entries.
[[nodiscard]] std::vector<std::string> MergedEnvironment(const EnvironmentChanges& changes);

// entries (NAME=VALUE, the name at least one character long) with the
// changes made, names compared by NameLess: the system's rule for them.
template <class NameLess>
[[nodiscard]] std::vector<std::string> WithChanges(const std::vector<std::string>& entries,
                                                   const EnvironmentChanges& changes) {
    std::map<std::string, std::string, NameLess> merged;
    for (const std::string& entry : entries) {
        const std::size_t eq = entry.find('=', 1);
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            merged[name] = *value;
        else
            merged.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : merged)
        out.push_back(name + "=" + value);
    return out;
}

struct ProgramRun {
    std::string program;
    std::vector<std::string> args;
    // Added to (or, with nullopt, removed from) this process's environment.
    EnvironmentChanges env;
    std::string workingDir; // empty: this process's
    std::string stdoutPath; // empty: captured into ProgramResult::out
    // Standard output refuses every write, as a full disk would (wins over
    // stdoutPath).
    bool stdoutRefusesWrites = false;
    int timeoutSeconds = 60; // killed after that, so a hang fails the test
    // On Windows: the program, the arguments and the folder are UTF-8, and
    // the program is started through the wide functions, so that characters
    // outside the ANSI code page reach it; otherwise they are in that code
    // page. Elsewhere they are bytes either way.
    bool wide = false;
};

// What exec and posix_spawn take: the program's path, then its arguments;
// this process's environment with the changes made; each vector ending in a
// null pointer. The pointers point into strings held here, so it neither
// copies nor moves.
class ExecVectors {
public:
    ExecVectors(const std::string& program, const std::vector<std::string>& args,
                const EnvironmentChanges& env)
        : words_{program}, entries_(MergedEnvironment(env)) {
        words_.insert(words_.end(), args.begin(), args.end());
        for (std::string& word : words_)
            argv_.push_back(word.data());
        argv_.push_back(nullptr);
        for (std::string& entry : entries_)
            envp_.push_back(entry.data());
        envp_.push_back(nullptr);
    }
    ExecVectors(const ExecVectors&) = delete;
    ExecVectors& operator=(const ExecVectors&) = delete;

    [[nodiscard]] char* const* Argv() const { return argv_.data(); }
    [[nodiscard]] char* const* Envp() const { return envp_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> entries_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// Runs a built program with no shell and waits for it.
[[nodiscard]] ProgramResult RunProgram(const ProgramRun& run);

} // namespace testsupport
