// A DLL with the name of a system library, planted beside a program where
// anyone who may write into the program's folder could put one. Loaded, it
// leaves a mark beside itself (planted-library-loaded.txt, naming the
// program that loaded it) and does nothing else.
#include <string>
#include <windows.h>

namespace {

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void LeaveMark(HMODULE self) {
    const std::wstring dll = ModulePath(self);
    const std::wstring::size_type slash = dll.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return;
    const std::wstring mark = dll.substr(0, slash + 1) + L"planted-library-loaded.txt";
    const HANDLE file = ::CreateFileW(mark.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // The program's path in UTF-8, a line of its own.
    const std::wstring program = ModulePath(nullptr) + L"\r\n";
    const int size = ::WideCharToMultiByte(
        CP_UTF8, 0, program.data(), static_cast<int>(program.size()), nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<std::string::size_type>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, program.data(), static_cast<int>(program.size()), line.data(),
                          size, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMark(self);
    return TRUE;
}
