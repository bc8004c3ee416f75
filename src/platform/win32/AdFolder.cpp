#include "platform/AdFolder.h"

#include <windows.h>

namespace platform {

// The install folder is where the ad folder always was on Windows; the
// manifest leaves file virtualisation on, so where the folder is not the
// user's to write the system puts it in the user's virtual store instead.
std::vector<std::string> AdFolderLevels(std::string_view mainDir) {
    std::string folder{mainDir};
    folder += "shopad";
    return {std::move(folder)};
}

std::string LastFileErrorText() {
    const DWORD error = ::GetLastError();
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
