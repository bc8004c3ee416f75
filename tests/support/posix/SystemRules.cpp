/*
 * Gives the shared tests the POSIX answers to questions that differ between systems: path
 * spelling, error words and special files. FifoWriters runs a thread that opens a FIFO for writing
 * over and over. Its destructor stops and joins that thread, so the object's life bounds the
 * writing.
 */
#include "support/SystemRules.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

bool OnWindows() {
    return false;
}

std::string AsSystemPath(const std::string& path) {
    return path;
}

std::string MainDirWhenUnset() {
    return {};
}

std::string SystemWords(FileFailure failure) {
    switch (failure) {
    case FileFailure::Missing:
    // open() reports ENOENT for a missing file and for a missing parent folder alike.
    case FileFailure::NoParent:
        return std::strerror(ENOENT);
    case FileFailure::IsAFolder:
        return std::strerror(EISDIR);
    case FileFailure::AlreadyThere:
        return std::strerror(EEXIST);
    case FileFailure::NotAFolder:
        return std::strerror(ENOTDIR);
    }
    return "(unknown failure)";
}

bool MakeNoRegularFile(NoRegularFile what, const std::string& path) {
    switch (what) {
    case NoRegularFile::Folder:
        return ::mkdir(path.c_str(), 0777) == 0;
    case NoRegularFile::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    }
    return false;
}

struct FifoWriters::Writing {
    std::atomic<bool> done{false};
    std::thread thread;
};

FifoWriters::FifoWriters(std::string path, std::chrono::milliseconds grace)
    : writing_(std::make_unique<Writing>()) {
    writing_->thread = std::thread([path = std::move(path), grace, &done = writing_->done] {
        const auto start = std::chrono::steady_clock::now();
        while (!done) {
            // A reader blocked on the FIFO gets a writer that closes at once, and so sees the end
            // of the file instead of hanging.
            if (std::chrono::steady_clock::now() - start >= grace) {
                // Not waiting itself: with no reader it is refused at once.
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

FifoWriters::~FifoWriters() {
    // Set before the join, which would otherwise wait for a loop that has no other end.
    writing_->done = true;
    writing_->thread.join();
}

} // namespace testsupport
