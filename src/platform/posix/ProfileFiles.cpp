#include "platform/ProfileFiles.h"

#include "platform/Files.h"
#include "platform/ProfileText.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

// A bare name only: anything else would let a caller reach outside the
// settings folders.
bool IsBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

FileRead ReadProfileFile(const std::string& path) {
    return ReadRegularFile(path, MaxProfileFileSize);
}

// A file that is not there and one that cannot be used both leave the value
// to the next place.
std::optional<std::string> ValueInFile(const std::string& path, std::string_view section,
                                       std::string_view key) {
    const FileRead read = ReadProfileFile(path);
    if (read.result != FileRead::Result::Read)
        return std::nullopt;
    return FindProfileValue(read.text, section, key);
}

bool MakeFolders(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    return MakeFolder(path) || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

} // namespace

ProfileLocations DefaultProfileLocations() {
    std::string config;
    // Relative values are to be ignored, by the base directory rules.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else
        config = HomeDir() + "/.config";
    return {config + "/pricory", ExecutableDir() + "/../share/pricory"};
}

ProfileFiles::ProfileFiles() : ProfileFiles(DefaultProfileLocations()) {}

ProfileFiles::ProfileFiles(ProfileLocations locations) : locations_(std::move(locations)) {}

std::string ProfileFiles::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue,
                                     std::optional<std::size_t> capacity,
                                     std::string_view fileName) const {
    std::optional<std::string> value;
    if (IsBareName(fileName)) {
        const std::string name{fileName};
        value = ValueInFile(locations_.userDir + "/" + name, section, key);
        if (!value)
            value = ValueInFile(locations_.defaultsDir + "/" + name, section, key);
    }
    std::string result = value ? std::move(*value) : std::string{defaultValue};
    return capacity ? CutToCapacity(std::move(result), *capacity) : result;
}

bool ProfileFiles::WriteString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) const {
    if (!IsBareName(fileName) || !MakeFolders(locations_.userDir))
        return false;
    const std::string path = locations_.userDir + "/" + std::string{fileName};
    // A file that is there but cannot be used is never replaced: its other
    // lines would be lost, or a FIFO or device would become a file.
    const FileRead old = ReadProfileFile(path);
    if (old.result == FileRead::Result::Unusable)
        return false;
    const auto updated = SetProfileValue(old.text, section, key, value);
    return updated && WriteFileAtomically(path, *updated);
}

} // namespace platform
