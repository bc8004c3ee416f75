#pragma once

#include <string>

// The few things the suites expect differently on each system, written out
// here once for each system rather than taken from the code under test.
namespace testsupport {

[[nodiscard]] bool OnWindows();

// This system's value of the two.
template <typename T> [[nodiscard]] T PerSystem(T posix, T windows) {
    return OnWindows() ? windows : posix;
}
[[nodiscard]] inline std::string PerSystem(const char* posix, const char* windows) {
    return OnWindows() ? windows : posix;
}

// The separator of a folder and a name in it.
[[nodiscard]] inline char Separator() {
    return PerSystem('/', '\\');
}

// path as the system writes a full path: on Windows with its drive and
// backslashes (a path the build gave in the POSIX form, for instance).
[[nodiscard]] std::string AsSystemPath(const std::string& path);

// The install folder a program takes when no "main dir" names one: on
// Windows the folder of the running program, with its backslash (where the
// data files are installed beside it); elsewhere empty.
[[nodiscard]] std::string MainDirWhenUnset();

// Why a file operation failed, as the system itself words it.
enum class FileFailure {
    Missing,      // the file named is not there
    IsAFolder,    // a folder stands where a file was meant
    AlreadyThere, // a folder to make is there already, as a file
    NotAFolder,   // a name above the file is a file, not a folder
    NoParent,     // the folder above a folder to make is missing
};
[[nodiscard]] std::string SystemWords(FileFailure failure);

} // namespace testsupport
