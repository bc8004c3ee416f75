#pragma once

#include <chrono>
#include <memory>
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

// What can stand where a data file should be and is no regular file.
enum class NoRegularFile {
    Folder, // on every system
    // Where the system has FIFOs: an open() that is not told not to wait
    // waits on one until a writer comes, which here is never.
    Fifo,
};
// Makes one at path; false where this system has no such thing.
[[nodiscard]] bool MakeNoRegularFile(NoRegularFile what, const std::string& path);

// While it lives, a writer comes and goes at the FIFO at path again and again
// once the grace is over, so that an open() or read() stuck on it returns and
// a test of something that must never wait there fails by its time instead of
// hanging. Nothing where the system has no FIFOs.
class FifoWriters {
public:
    FifoWriters(std::string path, std::chrono::milliseconds grace);
    FifoWriters(const FifoWriters&) = delete;
    FifoWriters& operator=(const FifoWriters&) = delete;
    ~FifoWriters();

private:
    struct Writing;
    std::unique_ptr<Writing> writing_;
};

} // namespace testsupport
