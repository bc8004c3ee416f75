#include "platform/win32/UserFolders.h"

#include "systemlibrary/SystemLibrary.h"

#include <windows.h>

namespace platform::win32 {
namespace {

constexpr int AppDataId = 0x001a;      // CSIDL_APPDATA
constexpr int LocalAppDataId = 0x001c; // CSIDL_LOCAL_APPDATA

std::string EnvironmentValue(const char* name) {
    std::string value(MAX_PATH, '\0');
    for (;;) {
        const DWORD n =
            ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
        if (n < value.size()) {
            value.resize(n);
            return value;
        }
        // Too small: n is the size needed, its terminating zero included.
        value.resize(n);
    }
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
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    static const auto get =
        systemlibrary::LoadSystemFunction<GetFolderPath>("shell32.dll", "SHGetFolderPathA");
    std::string folder;
    // The function takes a buffer of MAX_PATH, no more and no less.
    std::string buffer(MAX_PATH, '\0');
    if (get && get(nullptr, id, nullptr, 0, buffer.data()) == S_OK)
        folder.assign(buffer.c_str());
    return folder;
}

std::string UserFolder(const char* variable, int id) {
    std::string folder = EnvironmentValue(variable);
    if (!IsFullPath(folder))
        folder = ShellFolder(id);
    if (!IsFullPath(folder))
        return {};
    return WithoutTrailingSeparators(std::move(folder));
}

} // namespace

std::string RoamingAppDataFolder() {
    return UserFolder("APPDATA", AppDataId);
}

std::string LocalAppDataFolder() {
    return UserFolder("LOCALAPPDATA", LocalAppDataId);
}

} // namespace platform::win32
