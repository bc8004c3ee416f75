#include "systemlibrary/SystemLibrary.h"

#include <string>
#include <windows.h>

namespace systemlibrary {
namespace {

std::string SystemFolder() {
    std::string folder(MAX_PATH, '\0');
    for (;;) {
        const UINT n = ::GetSystemDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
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
    const std::string folder = SystemFolder();
    if (folder.empty())
        return nullptr;
    // A full path: a bare name would be looked for in the program's folder
    // first, where anyone who can write there could put a DLL of that name.
    const std::string path = folder + "\\" + library;
    // Never freed, so what it gives may be kept for the run.
    const HMODULE module = ::LoadLibraryA(path.c_str());
    if (module == nullptr)
        return nullptr;
    // void (*)() is the type every function pointer may pass through.
    return reinterpret_cast<SystemProcedure>(::GetProcAddress(module, name));
}

} // namespace systemlibrary
