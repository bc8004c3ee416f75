#include "support/SystemRules.h"

#include <cerrno>
#include <cstring>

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

} // namespace testsupport
