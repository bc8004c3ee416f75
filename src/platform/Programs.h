#pragma once

#include <optional>
#include <string>

namespace platform {

// The full path of the program that the desktop's file-type association opens
// filePath with. Empty when the file does not exist, nothing is associated with
// its type, or the associated program cannot be found.
[[nodiscard]] std::string FindAssociatedProgram(const std::string& filePath);

// Whether programPath is the program the desktop opens http: addresses with.
// Links are followed on both sides, so a link to the browser counts as the
// browser.
[[nodiscard]] bool IsDefaultHttpHandler(const std::string& programPath);

// The short (8.3) form of an existing path, where the system has one; nothing
// where it has none, and the long path is to be used.
[[nodiscard]] std::optional<std::string> ShortPathName(const std::string& longPath);

// Starts the program named by the first word of a Windows command line (split
// by SplitCommandLine), with the other words as its arguments, and returns at
// once. The program is looked for in the folder of the running program, then
// through PATH; a name ending in ".exe" that is not found is looked for again
// without it; "start" is the desktop's opener. No shell is involved. The
// program runs detached and is never waited for. True when it was started.
bool StartCommandLine(const std::string& commandLine);

} // namespace platform
