/*
 * Cuts the text at its bars first and pairs the pieces afterwards, so a missing pattern shows as
 * an odd count.
 */
#include "toolkit/win32/FileFilter.h"

#include <vector>

namespace toolkit::win32 {

std::string ChooserFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    // The "<=" lets a final bar yield one last empty piece: "a|" gives "a" and "".
    for (std::size_t start = 0; start <= filter.size();) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    // An empty label at the very end is what a trailing bar leaves.
    if (parts.size() > 1 && parts.size() % 2 == 1 && parts.back().empty())
        parts.pop_back();

    std::string list;
    bool allFiles = false;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string_view label = parts[i];
        const std::string_view pattern = i + 1 < parts.size() ? parts[i + 1] : label;
        // Two empty strings, as from "A|*.a||" or an empty filter, would read as the list's end.
        if (label.empty() && pattern.empty())
            continue;
        allFiles = allFiles || pattern == "*.*" || pattern == "*";
        list.append(label).push_back('\0');
        list.append(pattern).push_back('\0');
    }
    if (!allFiles) {
        // Appending a literal stops before its NUL, so each terminator is pushed by itself.
        list.append("All files (*.*)").push_back('\0');
        list.append("*.*").push_back('\0');
    }
    list.push_back('\0');
    return list;
}

} // namespace toolkit::win32
