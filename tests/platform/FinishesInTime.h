#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Runs work on a thread of its own and gives it a few seconds, so that an
// open() or read() that waits on a FIFO fails the test instead of hanging
// the suite. When it is late, the FIFOs get a writer that comes and goes,
// which lets a stuck open() and read() return, and the thread is joined.
inline bool FinishesInTime(const std::function<void()>& work, const std::vector<std::string>& fifos,
                           std::chrono::seconds limit = std::chrono::seconds(5)) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const std::string& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    done.get();
    return false;
}

} // namespace testsupport
