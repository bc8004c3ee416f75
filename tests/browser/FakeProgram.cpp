// A program for Show in Browser to start in place of the launcher, a browser
// or an editor: it writes the command line it was given and the show state
// it was asked for into the folder PRICORYTEST_RECORDS names, under its own
// name without ".exe", then ends. The record appears whole or not at all.
#include <string>
#include <windows.h>

namespace {

std::string Variable(const char* name) {
    std::string value(MAX_PATH, '\0');
    for (;;) {
        const DWORD n =
            ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
        if (n < value.size()) {
            value.resize(n);
            return value;
        }
        value.resize(n);
    }
}

std::string OwnName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string records = Variable("PRICORYTEST_RECORDS");
    if (records.empty())
        return 2;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    std::string record = ::GetCommandLineA();
    record += '\n';
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0)
        record += std::to_string(startup.wShowWindow);
    const std::string path = records + "\\" + OwnName();
    const std::string temp = path + ".part";
    const HANDLE file =
        ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
        written == record.size();
    ::CloseHandle(file);
    if (!ok || !::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
