#include "platform/ProfileFiles.h"

#include "platform/Files.h"
#include "platform/ProfileFolders.h"
#include "platform/posix/HomeFolder.h"

#include <cstdlib>

namespace platform {

ProfileLocations DefaultProfileLocations() {
    std::string config;
    // Relative values are to be ignored, by the base directory rules.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else
        config = posix::HomeFolder() + "/.config";
    return {config + "/pricory", ExecutableDir() + "/../share/pricory"};
}

// The system has no profile functions: Pricory keeps the files itself.
std::string ProfileFiles::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue,
                                     std::optional<std::size_t> capacity,
                                     std::string_view fileName) const {
    return ReadFromProfileFolders(locations_, section, key, defaultValue, capacity, fileName);
}

bool ProfileFiles::WriteString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) const {
    return WriteToProfileFolder(locations_, section, key, value, fileName);
}

} // namespace platform
