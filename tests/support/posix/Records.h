#pragma once

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

// Records that one process writes and another reads: what a fake program
// was started with. Each writer writes under a temporary name of its own (its
// process id in it) and renames the finished file into place, so the record's
// name holds one whole record or none. Several starts of one program leave the
// record of the last to finish.
//
// Header only, with nothing but the system behind it: the long-run benchmark
// reads the system's files through it as the tests do.
namespace testsupport {

// The file at path, read to its end, or nothing while it cannot be: not there
// yet, gone meanwhile, or (under /proc) its process ended between the open and
// the read, which fails with ESRCH. No exception: the file streams of the
// standard library throw on that failure. What was opened is read whole even
// when a writer renames another file over the name or the test removes it.
[[nodiscard]] inline std::optional<std::string> ReadWholeIfThere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    bool whole = false;
    for (;;) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            whole = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    if (!whole)
        return std::nullopt;
    return text;
}

// The whole record at path once it is there; nothing after bound, so that a
// program that never writes fails the test rather than hangs it.
[[nodiscard]] inline std::optional<std::string> WaitForRecordFile(const std::string& path,
                                                                  std::chrono::milliseconds bound) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (auto text = ReadWholeIfThere(path))
            return text;
        if (std::chrono::steady_clock::now() > giveUp)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace testsupport
