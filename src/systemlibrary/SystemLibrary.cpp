#include "systemlibrary/SystemLibrary.h"

#include <string>
#include <windows.h>

namespace systemlibrary {
namespace {

// Wide: the system's folder may lie outside the ANSI code page (a Windows
// folder renamed, a system installed on a share).
std::wstring SystemFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT n = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (n == 0)
            return {};
        // Too small: n is the size needed, its terminating zero included.
        if (n < folder.size()) {
            folder.resize(n);
            return folder;
        }
        folder.resize(n);
    }
}

} // namespace

SystemProcedure LoadSystemProcedure(const char* library, const char* name) {
    const std::wstring folder = SystemFolder();
    if (folder.empty())
        return nullptr;
    // A full path: a bare name would be looked for in the program's folder
    // first, where anyone who can write there could put a DLL of that name.
    std::wstring path = folder + L"\\";
    // Library names are ours, and ASCII.
    for (const char* c = library; *c != '\0'; ++c)
        path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    // Never freed, so what it gives may be kept for the run.
    const HMODULE module = ::LoadLibraryW(path.c_str());
    if (module == nullptr)
        return nullptr;
    // void (*)() is the type every function pointer may pass through.
    return reinterpret_cast<SystemProcedure>(::GetProcAddress(module, name));
}

} // namespace systemlibrary
