// What the installer test asks of Windows itself, run under Wine beside the
// installed programs:
//
//   installer-probe close-window CAPTION SECONDS
//       waits for a visible top-level window with that caption, closes it as
//       its close box does (WM_CLOSE) and says so; exit status 1 if none shows.
//   installer-probe version FILE
//       prints the file's version resource: "FileVersion=..." and
//       "ProductVersion=..." of its first language, and the fixed file version.
//   installer-probe environment NAME
//       prints the value of the environment variable NAME as Windows
//       programs see it (Wine sets the user's folders from its registry);
//       exit status 1 if it is not set.
//   installer-probe run COMMAND_LINE
//       starts the command line as it stands and passes on its exit status.
//       An installer's /D= takes the rest of the line, blanks included, and
//       must not be quoted; wine quotes every argument that has a blank.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

// FindWindowA stops at the first window of that caption, which may be a
// hidden one of the same program: walk on to a visible one.
HWND findVisibleWindow(const char* caption) {
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, nullptr, caption)) != nullptr) {
        if (IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

int closeWindow(const char* caption, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND window = findVisibleWindow(caption)) {
            RECT frame{};
            GetWindowRect(window, &frame);
            std::printf("window \"%s\" shown, %ld x %ld\n", caption, frame.right - frame.left,
                        frame.bottom - frame.top);
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "no visible window \"%s\" within %d s\n", caption, seconds);
    return 1;
}

int printVersion(const char* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0) {
        std::fprintf(stderr, "%s has no version resource\n", file);
        return 1;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(file, 0, size, data.data())) {
        std::fprintf(stderr, "cannot read the version resource of %s\n", file);
        return 1;
    }
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        std::fprintf(stderr, "%s names no language in its version resource\n", file);
        return 1;
    }
    char block[32];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translations[0].language,
                  translations[0].codePage);
    for (const char* key : {"FileVersion", "ProductVersion", "ProductName"}) {
        char* value = nullptr;
        UINT valueLength = 0;
        const std::string path = std::string{block} + key;
        if (VerQueryValueA(data.data(), path.c_str(), reinterpret_cast<void**>(&value),
                           &valueLength) &&
            valueLength > 0)
            std::printf("%s=%s\n", key, value);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
        length >= sizeof(VS_FIXEDFILEINFO))
        std::printf("fixed=%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)},
                    unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    return 0;
}

int run(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", commandLine.c_str(), GetLastError());
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

int printEnvironment(const char* name) {
    std::string value(32767, '\0');
    const DWORD n = GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    if (n == 0 || n >= value.size())
        return 1;
    value.resize(n);
    std::printf("%s\n", value.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "close-window" && argc == 4)
        return closeWindow(argv[2], std::atoi(argv[3]));
    if (command == "version" && argc == 3)
        return printVersion(argv[2]);
    if (command == "run" && argc == 3)
        return run(argv[2]);
    if (command == "environment" && argc == 3)
        return printEnvironment(argv[2]);
    std::fprintf(stderr, "usage: installer-probe close-window CAPTION SECONDS\n"
                         "       installer-probe version FILE\n"
                         "       installer-probe run COMMAND_LINE\n"
                         "       installer-probe environment NAME\n");
    return 2;
}
