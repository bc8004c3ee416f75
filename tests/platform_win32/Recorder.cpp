// A program for the tests to start: it writes the command line it was given
// (as UTF-8) and the show state it was asked for into the file that PRICORYTEST_RECORD
// names, or, without that, into the folder that PRICORYTEST_RECORDS names,
// under its own name without ".exe" (so that copies under several names
// each leave a record of their own), then ends. The record appears whole or
// not at all.
#include "support/win32/Records.h"

#include <cwchar>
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
    std::string recordPath = Variable("PRICORYTEST_RECORD");
    if (recordPath.empty()) {
        const std::string records = Variable("PRICORYTEST_RECORDS");
        if (records.empty())
            return 2;
        recordPath = records + "\\" + OwnName();
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    // The wide line, as UTF-8: the ANSI one would show a name outside the
    // code page as "?" or a look-alike, whatever the caller really passed.
    const wchar_t* line = ::GetCommandLineW();
    const int lineLength = static_cast<int>(std::wcslen(line));
    std::string record;
    if (lineLength > 0) {
        const int bytes =
            ::WideCharToMultiByte(CP_UTF8, 0, line, lineLength, nullptr, 0, nullptr, nullptr);
        record.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, line, lineLength, record.data(), bytes, nullptr,
                                  nullptr);
    }
    record += '\n';
    record += (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? std::to_string(startup.wShowWindow)
                                                            : std::string("none");
    return testsupport::WriteRecord(recordPath, record) ? 0 : 1;
}
