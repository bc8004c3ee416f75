#include "platform/EarlierSettings.h"

#include "platform/win32/UserFolders.h"
#include "text/Text.h"

#include <windows.h>

namespace platform {
namespace {

std::string WindowsFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT n = ::GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (n >= folder.size()) {
        folder.resize(n);
        n = ::GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (n == 0 || n >= folder.size())
        return {};
    folder.resize(n);
    return text::Utf8FromUtf16(
        std::u16string_view{reinterpret_cast<const char16_t*>(folder.data()), folder.size()});
}

} // namespace

// Earlier versions wrote bare names, the Windows folder; where Windows kept
// the program out of it, it redirected the writes, and the reads after them,
// to the user's copy in the virtual store, which therefore came first.
std::vector<std::string> EarlierSettingsFolders() {
    std::vector<std::string> folders;
    const std::string windows = WindowsFolder();
    const std::string local = win32::LocalAppDataFolder();
    if (!local.empty() && windows.size() > 3 && windows[1] == ':' && windows[2] == '\\')
        folders.push_back(local + "\\VirtualStore\\" + windows.substr(3));
    if (!windows.empty())
        folders.push_back(windows);
    return folders;
}

} // namespace platform
