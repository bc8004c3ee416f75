#pragma once

#include <string>
#include <windows.h>

namespace testsupport {

// Where a settings file named without a folder lives on Windows.
[[nodiscard]] inline std::string WindowsFolder() {
    std::string folder(MAX_PATH, '\0');
    folder.resize(::GetWindowsDirectoryA(folder.data(), MAX_PATH));
    return folder;
}

} // namespace testsupport
