#pragma once

#include <memory>
#include <string_view>

namespace platform {

// A sign, seen across the whole machine, that a program runs: the installer
// and the uninstaller look for it and refuse to replace or remove files that
// the running program holds, which Windows cannot do under it. The mark is
// held from construction to destruction; a second copy of the program holds
// the same mark, which stays until the last copy ends. Where files can be
// replaced under a running program (a package manager renames the new files
// over the old ones), nothing is held. Failing to make the mark never stops
// the program.
class RunningMark {
public:
    explicit RunningMark(std::string_view name);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace platform
