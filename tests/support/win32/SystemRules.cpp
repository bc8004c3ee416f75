/*
 * Answers, for Windows, what the tests need to know of the system: how it words an error, how it
 * writes a path, where the running program lies, and which special files can be made. The expected
 * failure texts are not written out here. A failure kind is turned into an error code, and the
 * system is asked for that code's message, so they follow the system's language.
 */
#include "support/SystemRules.h"

#include <windows.h>

namespace testsupport {
namespace {

// The system's message for the code, as one line.
std::string MessageOf(DWORD code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, hence the cast below. The buffer is ours to free with LocalFree, which accepts the
    // null left by a failed call.
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
    ::LocalFree(text);
    const std::size_t end = message.find_last_not_of("\r\n ");
    message.erase(end == std::string::npos ? 0 : end + 1);
    return message.empty() ? "(no text for error " + std::to_string(code) + ")" : message;
}

} // namespace

bool OnWindows() {
    return true;
}

std::string AsSystemPath(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        // On success n leaves out the terminating null, so it is below the buffer's size. When the
        // buffer is too small, n is the size needed with the null: a 300-character result gives
        // 301, and the second round then returns 300. A path the system cannot resolve comes back
        // unchanged.
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

std::string MainDirWhenUnset() {
    std::string path(MAX_PATH, '\0');
    DWORD n = 0;
    // A result as long as the buffer means the name was cut off, so the buffer doubles, from 260
    // to 520 and on.
    while ((n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    // The backslash stays at the end. Without one, rfind gives npos, which plus 1 is 0, and the
    // result is empty.
    return path.substr(0, path.rfind('\\') + 1);
}

// The codes CreateDirectoryA and CopyFileA leave for each failure.
std::string SystemWords(FileFailure failure) {
    switch (failure) {
    case FileFailure::Missing:
        return MessageOf(ERROR_FILE_NOT_FOUND);
    case FileFailure::IsAFolder:
        return MessageOf(ERROR_ACCESS_DENIED);
    case FileFailure::AlreadyThere:
        return MessageOf(ERROR_ALREADY_EXISTS);
    case FileFailure::NotAFolder:
    case FileFailure::NoParent:
        return MessageOf(ERROR_PATH_NOT_FOUND);
    }
    return "(unknown failure)";
}

bool MakeNoRegularFile(NoRegularFile what, const std::string& path) {
    switch (what) {
    case NoRegularFile::Folder:
        return ::CreateDirectoryA(path.c_str(), nullptr) != 0;
    case NoRegularFile::Fifo:
        return false;
    }
    return false;
}

// Windows has no FIFOs that a name on a disk could stand for.
struct FifoWriters::Writing {};

FifoWriters::FifoWriters(std::string, std::chrono::milliseconds) {}

FifoWriters::~FifoWriters() = default;

} // namespace testsupport
