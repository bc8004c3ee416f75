/*
 * Builds on ReadRegularFile to read a file without a size limit, and works out which folders must
 * exist for a path.
 */
#include "platform/Files.h"

#include <cstdint>

namespace platform {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileRead read = ReadRegularFile(path, SIZE_MAX);
    if (read.result != FileRead::Result::Read)
        return std::nullopt;
    return std::move(read.text);
}

std::vector<std::string> FolderLevelsAfter(std::string_view folder, std::size_t root,
                                           std::string_view separators) {
    std::vector<std::string> levels;
    // A run of separators ends a name, and the root has none to make.
    for (std::size_t start = folder.find_first_not_of(separators, root);
         start != std::string_view::npos; start = folder.find_first_not_of(separators, start)) {
        start = folder.find_first_of(separators, start);
        // With root 3 and a backslash as separator, C:\a\b gives C:\a, then C:\a\b. At the last
        // name start is npos, which takes the whole folder and ends the loop.
        levels.emplace_back(folder.substr(0, start));
    }
    if (levels.empty())
        levels.emplace_back(folder);
    return levels;
}

} // namespace platform
