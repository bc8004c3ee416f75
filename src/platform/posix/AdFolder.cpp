#include "platform/AdFolder.h"

#include "platform/NoRegularFile.h"
#include "platform/posix/HomeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::vector<std::string> AdFolderLevels(std::string_view) {
    std::vector<std::string> levels;
    std::string data;
    // Relative values are to be ignored, by the base directory rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        data = WithoutTrailingSlashes(xdg);
    } else {
        // A new account may have no data home yet; the base directory rules
        // say to make it rather than fail.
        const std::string local = WithoutTrailingSlashes(posix::HomeFolder()) + "/.local";
        levels.push_back(local);
        data = local + "/share";
    }
    const std::string pricory = data + "/pricory";
    levels.push_back(data);
    levels.push_back(pricory);
    levels.push_back(pricory + "/shopad");
    return levels;
}

std::string LastFileErrorText() {
    const int error = errno;
    if (const auto what = NoRegularFileOfCode(static_cast<unsigned long>(error)))
        return std::string{NoRegularFileWords(*what)};
    return std::strerror(error);
}

} // namespace platform
