#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The separator between a folder and a name in it.
[[nodiscard]] char PathSeparator();

// Whether two names differing only in letter case name different files.
[[nodiscard]] bool FileNamesAreCaseSensitive();

// Creates the last level of path. False when it could not (it exists, or its
// parent is missing).
bool MakeFolder(const std::string& path);

// Copies from to to, replacing to as a whole: a copy that fails half-way
// leaves an older file as it was.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Writes contents to path through a temporary file beside it, so readers see
// the old file or the new one, never a mix. Keeps an existing file's mode.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// The whole content of a regular file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

// The folder of the running program, without a trailing separator.
[[nodiscard]] std::string ExecutableDir();

} // namespace platform
