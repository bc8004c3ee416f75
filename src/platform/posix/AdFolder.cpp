#include "platform/AdFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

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
        std::string home;
        if (const char* env = std::getenv("HOME"); env && *env)
            home = env;
        else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
        else
            home = ".";
        // A new account may have no data home yet; the base directory rules
        // say to make it rather than fail.
        levels.push_back(WithoutTrailingSlashes(home) + "/.local");
        data = levels.back() + "/share";
    }
    levels.push_back(data);
    levels.push_back(data + "/pricory");
    levels.push_back(data + "/pricory/shopad");
    return levels;
}

std::string LastFileErrorText() {
    return std::strerror(errno);
}

} // namespace platform
