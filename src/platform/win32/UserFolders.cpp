#include "platform/win32/UserFolders.h"

#include "platform/win32/WideText.h"
#include "systemlibrary/SystemLibrary.h"

#include <windows.h>

namespace platform::win32 {
namespace {

constexpr int AppDataId = 0x001a;      // CSIDL_APPDATA
constexpr int LocalAppDataId = 0x001c; // CSIDL_LOCAL_APPDATA

// The wide value: the ANSI one gives a user named "Łukasz" on a Western code
// page the look-alike "Lukasz", the folder of nobody.
std::string EnvironmentValue(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (n < value.size()) {
            value.resize(n);
            break;
        }
        // Too small: n is the size needed, its terminating zero included.
        value.resize(n);
    }
    return Utf8FromWide(value).value_or(std::string{});
}

// Whether folder names a place from the top, so that a value such as "." or
// "Pricory" never puts the user's files where the program happens to run.
bool IsFullPath(const std::string& folder) {
    const bool drive =
        folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
    const bool share = folder.size() >= 3 && folder[0] == '\\' && folder[1] == '\\';
    return drive || share;
}

std::string WithoutTrailingSeparators(std::string folder) {
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// Older systems set no %LOCALAPPDATA%; the shell knows the folder all the
// same. shell32 is loaded only then: the programs do not import it at start.
std::string ShellFolder(int id) {
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    static const auto get =
        systemlibrary::LoadSystemFunction<GetFolderPath>("shell32.dll", "SHGetFolderPathW");
    // The function takes a buffer of MAX_PATH, no more and no less.
    std::wstring buffer(MAX_PATH, L'\0');
    if (!get || get(nullptr, id, nullptr, 0, buffer.data()) != S_OK)
        return {};
    buffer.resize(buffer.find(L'\0'));
    return Utf8FromWide(buffer).value_or(std::string{});
}

std::string UserFolder(const wchar_t* variable, int id) {
    std::string folder = EnvironmentValue(variable);
    if (!IsFullPath(folder))
        folder = ShellFolder(id);
    if (!IsFullPath(folder))
        return {};
    return WithoutTrailingSeparators(std::move(folder));
}

} // namespace

std::string RoamingAppDataFolder() {
    return UserFolder(L"APPDATA", AppDataId);
}

std::string LocalAppDataFolder() {
    return UserFolder(L"LOCALAPPDATA", LocalAppDataId);
}

} // namespace platform::win32
