#include "platform/ProfileFolders.h"

#include "platform/Files.h"
#include "platform/ProfileText.h"

namespace platform {
namespace {

FileRead ReadProfileFile(const std::string& path) {
    return ReadRegularFile(path, MaxProfileFileSize);
}

std::string InFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    path += PathSeparator();
    path += name;
    return path;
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

} // namespace

bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos &&
           name.find(PathSeparator()) == std::string_view::npos;
}

std::string ReadFromProfileFolders(const ProfileLocations& locations, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::optional<std::size_t> capacity, std::string_view fileName) {
    std::optional<std::string> value;
    if (IsBareFileName(fileName)) {
        value = ValueInFile(InFolder(locations.userDir, fileName), section, key);
        if (!value)
            value = ValueInFile(InFolder(locations.defaultsDir, fileName), section, key);
    }
    std::string result = value ? std::move(*value) : std::string{defaultValue};
    return capacity ? CutToCapacity(std::move(result), *capacity) : result;
}

bool WriteToProfileFolder(const ProfileLocations& locations, std::string_view section,
                          std::string_view key, std::string_view value, std::string_view fileName) {
    if (!IsBareFileName(fileName) || !MakeFolders(locations.userDir))
        return false;
    const std::string path = InFolder(locations.userDir, fileName);
    // A file that is there but cannot be used is never replaced: its other
    // lines would be lost, or a FIFO or device would become a file.
    const FileRead old = ReadProfileFile(path);
    if (old.result == FileRead::Result::Unusable)
        return false;
    const auto updated = SetProfileValue(old.text, section, key, value);
    return updated && WriteFileAtomically(path, *updated);
}

} // namespace platform
