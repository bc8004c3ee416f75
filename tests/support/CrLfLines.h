#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The lines of a text in which every line ends in CR LF, without their line
// ends. Empty when a CR or an LF stands anywhere else, or the last line has
// no CR LF: a stray line break is exactly what the callers look for, so it
// must not hide inside a line.
[[nodiscard]] inline std::vector<std::string> CrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos || text.substr(end, 2) != "\r\n")
            return {};
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

} // namespace testsupport
