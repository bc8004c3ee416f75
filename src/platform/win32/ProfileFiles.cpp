#include "platform/ProfileFiles.h"

#include "platform/Files.h"
#include "platform/ProfileFolders.h"
#include "platform/ProfileText.h"
#include "platform/win32/UserFolders.h"
#include "text/Text.h"

#include <algorithm>
#include <windows.h>

namespace platform {
namespace {

// The real functions read and write the file themselves; only the way to
// reach them is ours.
bool IsProfileName(std::string_view name) {
    // A colon would name a drive ("C:pricory.ini") or a stream.
    return IsBareFileName(name) && name.find(':') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool HoldsZero(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// A bare name is the file in the Windows folder, as the functions take it;
// a folder of the caller's own (a test's) is named in full.
std::string ProfileFile(const std::string& folder, std::string_view name) {
    std::string file = folder;
    if (!file.empty())
        file += '\\';
    file += name;
    return file;
}

// The Windows folder, where the functions keep a file named bare; empty
// when it cannot be told.
std::string WindowsFolder() {
    std::string windows(MAX_PATH, '\0');
    UINT n = ::GetWindowsDirectoryA(windows.data(), static_cast<UINT>(windows.size()));
    if (n >= windows.size()) {
        windows.resize(n);
        n = ::GetWindowsDirectoryA(windows.data(), static_cast<UINT>(windows.size()));
    }
    if (n == 0 || n >= windows.size())
        return {};
    windows.resize(n);
    return windows;
}

// The file a profile name stands for, as the functions find it; nothing
// when the Windows folder cannot be told.
std::optional<std::string> FileOnDisk(const std::string& folder, std::string_view name) {
    if (!folder.empty())
        return ProfileFile(folder, name);
    const std::string windows = WindowsFolder();
    if (windows.empty())
        return std::nullopt;
    return ProfileFile(windows, name);
}

// The functions rewrite the whole file, and cut each line at a zero byte:
// whatever follows one on its line would be lost, another program's values
// with it. A file too large to look at whole is left to them: reading it to
// check would cost more than the rare file is worth.
bool RewriteWouldCutLines(const std::optional<std::string>& path) {
    if (!path)
        return false;
    const FileRead file = ReadRegularFile(*path, MaxProfileFileSize);
    return file.result == FileRead::Result::Read && HoldsZero(file.text);
}

DWORD AsSize(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 0x7FFFFFFF));
}

// What a profile read gives in a buffer that grows while the function fills
// it to the brim, which is all it says of a cut result (size - 1 for a value,
// size - 2 for a list of names).
template <typename Read> std::string ReadGrowing(Read read, std::size_t slack) {
    std::string buffer(256, '\0');
    for (;;) {
        const DWORD n = read(buffer.data(), AsSize(buffer.size()));
        if (n + slack < buffer.size() || buffer.size() > MaxProfileFileSize) {
            buffer.resize(std::min<std::size_t>(n, buffer.size()));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Whether the file's section holds key: the functions give the default
// alike for a missing key and for a value equal to it.
bool HoldsKey(const std::string& file, const std::string& section, std::string_view key) {
    const std::string names = ReadGrowing(
        [&](char* buffer, DWORD size) {
            return ::GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size,
                                              file.c_str());
        },
        2);
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find('\0', start);
        if (end == std::string::npos)
            end = names.size();
        if (text::EqualsIgnoringAsciiCase(
                text::Trim(std::string_view(names).substr(start, end - start)), text::Trim(key)))
            return true;
        start = end + 1;
    }
    return false;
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
    const std::string fallback{defaultValue};
    if (!IsProfileName(fileName) || HoldsZero(section) || HoldsZero(key) || HoldsZero(fallback))
        return capacity ? CutToCapacity(fallback, *capacity) : fallback;
    const std::string s{section};
    const std::string k{key};
    std::string file = ProfileFile(locations_.userDir, fileName);
    if (!locations_.defaultsDir.empty() && !HoldsKey(file, s, k))
        file = ProfileFile(locations_.defaultsDir, fileName);
    const auto read = [&](char* buffer, DWORD size) {
        return ::GetPrivateProfileStringA(s.c_str(), k.c_str(), fallback.c_str(), buffer, size,
                                          file.c_str());
    };
    if (!capacity)
        return ReadGrowing(read, 1);
    if (*capacity == 0)
        return {};
    std::string value(*capacity, '\0');
    value.resize(std::min<std::size_t>(read(value.data(), AsSize(value.size())), value.size()));
    return value;
}

bool ProfileFiles::WriteString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) const {
    // The function would write a line break as it is, and so forge lines;
    // and a zero byte would cut what reaches it.
    if (!IsProfileName(fileName) || !CanWriteProfileValue(section, key, value) ||
        HoldsZero(section) || HoldsZero(key) || HoldsZero(value))
        return false;
    if (!locations_.userDir.empty() && !MakeFolders(locations_.userDir))
        return false;
    const std::string file = ProfileFile(locations_.userDir, fileName);
    // A file the functions would cut short stays as it is.
    if (RewriteWouldCutLines(FileOnDisk(locations_.userDir, fileName)))
        return false;
    return ::WritePrivateProfileStringA(std::string{section}.c_str(), std::string{key}.c_str(),
                                        std::string{value}.c_str(), file.c_str()) != 0;
}

} // namespace platform
