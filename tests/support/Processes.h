#pragma once

#include "support/posix/Records.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// Header only, with nothing but the system behind it, so that the long-run
// benchmark counts children exactly as the tests do.
namespace testsupport {

// This process's children, as "pid:state" words; zombies, not yet reaped,
// name us as their parent too and have state Z.
[[nodiscard]] inline std::vector<std::string> ChildrenOfThisProcess() {
    std::vector<std::string> children;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Any process on the system may end while it is looked at, between
        // the listing and the open or between the open and the read.
        const std::optional<std::string> read = ReadWholeIfThere(entry.path() / "stat");
        if (!read)
            continue;
        const std::string& stat = *read;
        // The program's name in parentheses may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = '?';
        std::string parent;
        fields >> state >> parent;
        if (parent == self)
            children.push_back(name + ":" + state);
    }
    return children;
}

} // namespace testsupport
