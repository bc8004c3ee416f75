#include "platform/AdFolder.h"

#include "platform/Files.h"
#include "platform/NoRegularFile.h"
#include "platform/win32/UserFolders.h"

#include <windows.h>

namespace platform {

// The install folder under Program Files is not the user's to write, and
// the uploads are easiest found among the user's own files: the ad folder
// is "Pricory\shopad" in the user's local application data, made with
// whatever is missing above it. A system that names no such folder leaves
// the ad folder where it always was, in the install folder.
std::vector<std::string> AdFolderLevels(std::string_view mainDir) {
    const std::string local = win32::LocalAppDataFolder();
    if (local.empty())
        return {std::string{mainDir}.append("shopad")};
    return FolderAndItsParents(local + "\\Pricory\\shopad");
}

std::string LastFileErrorText() {
    const DWORD error = ::GetLastError();
    if (const auto what = NoRegularFileOfCode(error))
        return std::string{NoRegularFileWords(*what)};
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message;
    if (length > 0 && text != nullptr)
        message.assign(text, length);
    ::LocalFree(text);
    // The system's texts end in a line end, and a message line must not.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    if (message.empty())
        message = "error " + std::to_string(error);
    return message;
}

} // namespace platform
