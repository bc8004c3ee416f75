// A program for the tests to start: it writes the command line it was given
// and the show state it was asked for into the file that PRICORYTEST_RECORD
// names, then ends. The record appears whole or not at all.
#include <string>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string recordPath(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetEnvironmentVariableA("PRICORYTEST_RECORD", recordPath.data(),
                                                  static_cast<DWORD>(recordPath.size()));
        if (n == 0)
            return 2;
        if (n < recordPath.size()) {
            recordPath.resize(n);
            break;
        }
        recordPath.resize(n);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    std::string record = ::GetCommandLineA();
    record += '\n';
    record += (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? std::to_string(startup.wShowWindow)
                                                            : std::string("none");
    const std::string temp = recordPath + ".part";
    const HANDLE file =
        ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
        written == record.size();
    ::CloseHandle(file);
    if (!ok || !::MoveFileExA(temp.c_str(), recordPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
