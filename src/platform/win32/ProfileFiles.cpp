#include "platform/ProfileFiles.h"

#include "platform/Files.h"
#include "platform/ProfileFolders.h"
#include "platform/ProfileText.h"
#include "platform/win32/ProfileEncoding.h"
#include "platform/win32/UserFolders.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

// The system's profile functions cannot read a UTF-8 file, and a name or
// value outside the ANSI code page would reach them as look-alikes: the
// files are read and replaced by Pricory's own profile rules, as on Linux,
// over the wide file functions.
bool IsProfileName(std::string_view name) {
    // A colon would name a drive ("C:pricory.ini") or a stream.
    return IsBareFileName(name) && name.find(':') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string ProfileFile(const std::string& folder, std::string_view name) {
    std::string file = folder;
    file += '\\';
    file += name;
    return file;
}

// The Windows folder, where a file named bare has always been kept; empty
// when it cannot be told.
std::string WindowsFolder() {
    std::wstring windows(MAX_PATH, L'\0');
    UINT n = ::GetWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size()));
    if (n >= windows.size()) {
        windows.resize(n);
        n = ::GetWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size()));
    }
    if (n == 0 || n >= windows.size())
        return {};
    windows.resize(n);
    return win32::Utf8FromWide(windows).value_or(std::string{});
}

// The user's folder; an empty one stands for the Windows folder.
std::string UserFolder(const ProfileLocations& locations) {
    return locations.userDir.empty() ? WindowsFolder() : locations.userDir;
}

// A file that is not there and one that cannot be used both leave the value
// to the next place.
std::optional<std::string> ValueInFile(const std::string& folder, std::string_view name,
                                       std::string_view section, std::string_view key) {
    if (folder.empty())
        return std::nullopt;
    const FileRead read = ReadRegularFile(ProfileFile(folder, name), MaxProfileFileSize);
    if (read.result != FileRead::Result::Read)
        return std::nullopt;
    return FindProfileValue(win32::ProfileTextAsUtf8(read.text), section, key);
}

} // namespace

// The user's own folder, written; the Windows folder's files behind it are
// the installation's defaults ("main dir", which the installer writes as an
// administrator) and are only read, since no user may write there. Where the
// system names no folder for the user's settings, the Windows folder's file
// is all there is, as on the systems of old.
ProfileLocations DefaultProfileLocations() {
    const std::string user = win32::RoamingAppDataFolder();
    if (user.empty())
        return {};
    return {user + "\\Pricory", WindowsFolder()};
}

std::string ProfileFiles::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue,
                                     std::optional<std::size_t> capacity,
                                     std::string_view fileName) const {
    std::optional<std::string> value;
    if (IsProfileName(fileName)) {
        value = ValueInFile(UserFolder(locations_), fileName, section, key);
        if (!value)
            value = ValueInFile(locations_.defaultsDir, fileName, section, key);
    }
    std::string result = value ? std::move(*value) : std::string{defaultValue};
    return capacity ? CutToCapacity(std::move(result), *capacity) : result;
}

bool ProfileFiles::WriteString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) const {
    if (!IsProfileName(fileName))
        return false;
    const std::string folder = UserFolder(locations_);
    if (folder.empty() || !MakeFolders(folder))
        return false;
    const std::string path = ProfileFile(folder, fileName);
    // A file that is there but cannot be used is never replaced: its other
    // lines would be lost, or a device would become a file.
    const FileRead old = ReadRegularFile(path, MaxProfileFileSize);
    // A zero byte is no text: the system's profile functions, which other
    // programs read the file with, cut each line at one, so the file is no
    // settings file a rewrite could keep whole for them.
    if (old.result == FileRead::Result::Unusable || old.text.find('\0') != std::string::npos)
        return false;
    const std::optional<std::string> updated =
        win32::ProfileBytesWithValue(old.text, section, key, value);
    return updated && WriteFileAtomically(path, *updated);
}

} // namespace platform
