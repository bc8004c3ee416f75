#pragma once

#include <optional>
#include <string_view>

namespace platform {

// What stands where a data file or a settings file should be, besides a
// folder, when it is no regular file: what its reader refuses rather than
// waits on (a FIFO or a pipe whose other end never writes) or reads without
// end (a device).
enum class NoRegularFile { Fifo, Device, Socket, Pipe };

// The systems have no code of their own for these, so the file operations
// leave one of ours where they leave the system's (errno, the thread's last
// error), and LastFileErrorText words it. Bit 29 marks an application's own
// code on Windows, and no errno of Linux comes near it.
inline constexpr unsigned long NoRegularFileCodes = 0x20005000;

[[nodiscard]] constexpr unsigned long NoRegularFileCode(NoRegularFile what) {
    return NoRegularFileCodes + static_cast<unsigned long>(what);
}

[[nodiscard]] constexpr std::optional<NoRegularFile> NoRegularFileOfCode(unsigned long code) {
    if (code < NoRegularFileCodes || code > NoRegularFileCode(NoRegularFile::Pipe))
        return std::nullopt;
    return static_cast<NoRegularFile>(code - NoRegularFileCodes);
}

// In the form of the systems' own words for a failure ("Is a directory").
[[nodiscard]] constexpr std::string_view NoRegularFileWords(NoRegularFile what) {
    switch (what) {
    case NoRegularFile::Fifo:
        return "Is a FIFO, not a regular file";
    case NoRegularFile::Device:
        return "Is a device, not a regular file";
    case NoRegularFile::Socket:
        return "Is a socket, not a regular file";
    case NoRegularFile::Pipe:
        return "Is a pipe, not a regular file";
    }
    return "Not a regular file";
}

} // namespace platform
