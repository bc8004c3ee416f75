#include "platform/Programs.h"

#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "systemlibrary/SystemLibrary.h"
#include "text/Text.h"

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>
// After <windows.h>, which they need.
#include <shellapi.h>
#include <shlwapi.h>

namespace platform {
namespace {

// Beyond this ShellExecuteA and FindExecutableA report success.
constexpr INT_PTR ShellSuccess = 32;

int SwValue(ShowState show) {
    switch (show) {
    case ShowState::Hidden:
        return SW_HIDE;
    case ShowState::Normal:
        return SW_SHOWNORMAL;
    case ShowState::Maximized:
        return SW_SHOWMAXIMIZED;
    }
    return SW_SHOWNORMAL;
}

bool HoldsZero(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// shell32 is bound when a program is first looked up or a file opened, not
// imported: loaded at start it brings the print spooler and a score of the
// system's other libraries into every run, which only Show in Browser and
// the launcher need. Without it nothing is found and nothing opened.
decltype(&::FindExecutableA) FindExecutableFunction() {
    static const auto function = systemlibrary::LoadSystemFunction<decltype(&::FindExecutableA)>(
        "shell32.dll", "FindExecutableA");
    return function;
}

decltype(&::ShellExecuteA) ShellExecuteFunction() {
    static const auto function = systemlibrary::LoadSystemFunction<decltype(&::ShellExecuteA)>(
        "shell32.dll", "ShellExecuteA");
    return function;
}

// "C:\..." or "\\server\...": a path that names the same file whatever the
// current folder and drive are.
bool IsFullPath(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
                       (path[1] == '\\' || path[1] == '/');
    return drive || share;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The folders of PATH that are full paths, in their order: a relative one
// would be the current folder, or one below it, by another name.
std::vector<std::string> PathFolders() {
    const DWORD size = ::GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size == 0)
        return {};
    std::string path(size, '\0');
    const DWORD n = ::GetEnvironmentVariableA("PATH", path.data(), size);
    path.resize(n < size ? n : 0);
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        std::string folder = path.substr(start, end - start);
        std::erase(folder, '"');
        if (IsFullPath(folder))
            folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

// The file a program's name stands for. A full path is itself. A bare name is
// looked for beside the running program, then in the folders of PATH, with
// ".exe" added where it has no extension, as the system adds it; never in the
// current folder, where CreateProcess would look second, so that a file put
// where the user happens to be cannot stand in for the browser. A relative
// path with folders in it would be taken from the current folder: nothing.
std::string FindProgramFile(const std::string& program) {
    if (IsFullPath(program))
        return program;
    if (program.find_first_of("\\/:") != std::string::npos)
        return {};
    std::vector<std::string> names{program};
    if (program.find('.') == std::string::npos)
        names.push_back(program + ".exe");
    std::vector<std::string> folders = PathFolders();
    if (const std::string own = ExecutableDir(); IsFullPath(own))
        folders.insert(folders.begin(), own);
    for (std::string folder : folders) {
        if (folder.back() != '\\' && folder.back() != '/')
            folder += '\\';
        for (const std::string& name : names)
            if (IsFile(folder + name))
                return folder + name;
    }
    return {};
}

// Below, with the association functions it asks.
std::string HttpHandler();

bool NamesInternetExplorer(const std::string& program) {
    return text::LowerAscii(program).find("iexplore") != std::string::npos;
}

} // namespace

std::string FindAssociatedProgram(const std::string& filePath) {
    const auto findExecutable = FindExecutableFunction();
    if (filePath.empty() || HoldsZero(filePath) || findExecutable == nullptr)
        return {};
    // The function's result buffer is MAX_PATH by its contract, the capacity
    // BrowserPath has.
    std::string program(MAX_PATH, '\0');
    const auto status =
        reinterpret_cast<INT_PTR>(findExecutable(filePath.c_str(), nullptr, program.data()));
    if (status <= ShellSuccess)
        return {};
    program.resize(program.find('\0'));
    // Internet Explorer is retired: where pages are still its class's (as on
    // today's Windows, whatever browser the user chose), it only hands a page
    // over to the program that opens web addresses, which then opens it.
    if (NamesInternetExplorer(program) && !IsDefaultHttpHandler(program)) {
        if (std::string handler = HttpHandler(); !handler.empty())
            return handler;
    }
    return program;
}

namespace {

// The association functions are in shlwapi, which is loaded when a browser
// is first looked for rather than with every program that links this: most
// runs never ask, and each library loaded at start costs every start. Kept
// for the run once loaded.
using AssocQueryStringFunction = decltype(&::AssocQueryStringA);

AssocQueryStringFunction TheAssocQueryString() {
    static const auto function = systemlibrary::LoadSystemFunction<AssocQueryStringFunction>(
        "shlwapi.dll", "AssocQueryStringA");
    return function;
}

// The program the system starts for http: addresses: the user's own choice
// of browser where one was made, else the machine's.
std::string HttpHandler() {
    const AssocQueryStringFunction query = TheAssocQueryString();
    if (query == nullptr)
        return {};
    std::string program(MAX_PATH, '\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD size = static_cast<DWORD>(program.size());
        const HRESULT result =
            query(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, "http", "open", program.data(), &size);
        if (SUCCEEDED(result)) {
            if (const std::size_t end = program.find('\0'); end != std::string::npos)
                program.resize(end);
            return program;
        }
        if (result != E_POINTER)
            return {};
        // Too small: size is what it needs, where the function says so.
        program.resize(std::max<std::size_t>(size, program.size() * 2));
    }
    return {};
}

// A name as the file system compares it: the long form of every level, its
// letters in one case. A path that does not exist is taken as it stands.
std::wstring ComparableName(const std::string& path) {
    std::string name = path;
    if (const DWORD needed = ::GetLongPathNameA(path.c_str(), nullptr, 0); needed > 0) {
        std::string longName(needed, '\0');
        const DWORD n = ::GetLongPathNameA(path.c_str(), longName.data(), needed);
        if (n > 0 && n < needed) {
            longName.resize(n);
            name = std::move(longName);
        }
    }
    const int size = static_cast<int>(std::min<std::size_t>(name.size(), 0x7FFFFFFF));
    const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), wideLength);
    // Names differing in case name one file, whatever the letters' script.
    std::wstring folded(wide.size(), L'\0');
    if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), wideLength, folded.data(),
                       wideLength) != wideLength)
        return wide;
    return folded;
}

} // namespace

// Today's browsers are neither of the two the association's names were
// known for: a browser is also known by being what opens web addresses.
bool IsDefaultHttpHandler(const std::string& programPath) {
    if (programPath.empty() || HoldsZero(programPath))
        return false;
    const std::string handler = HttpHandler();
    if (handler.empty())
        return false;
    const std::wstring program = ComparableName(programPath);
    return !program.empty() && program == ComparableName(handler);
}

std::optional<std::string> ShortPathName(const std::string& longPath) {
    if (longPath.empty() || HoldsZero(longPath))
        return std::nullopt;
    // The capacity the behaviour asks the function with: a short form that
    // needs more is no form, and the long path is used.
    constexpr DWORD Capacity = 256;
    std::string shortPath(Capacity, '\0');
    const DWORD n = ::GetShortPathNameA(longPath.c_str(), shortPath.data(), Capacity);
    if (n == 0 || n >= Capacity)
        return std::nullopt;
    shortPath.resize(n);
    return shortPath;
}

bool CommandLinePathsNeedQuoting() {
    return false;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty() || HoldsZero(program) || std::any_of(args.begin(), args.end(), HoldsZero))
        return false;
    // "start" is the system's opener, as it is for a command line.
    if (text::EqualsIgnoringAsciiCase(program, "start"))
        return args.size() == 1 && OpenWithAssociatedProgram(args.front());
    const std::string file = FindProgramFile(program);
    if (file.empty())
        return false;
    // The name may hold blanks, never a quote: plain quotes keep it whole.
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& arg : args)
        commandLine += " " + QuoteCommandLineWord(arg);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return false;
    // Never waited for: the program lives on after the caller.
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool StartCommandLine(const std::string& commandLine, ShowState show) {
    if (HoldsZero(commandLine))
        return false;
    return ::WinExec(commandLine.c_str(), static_cast<UINT>(SwValue(show))) > 31;
}

bool OpenWithAssociatedProgram(const std::string& path) {
    const auto shellExecute = ShellExecuteFunction();
    if (path.empty() || HoldsZero(path) || shellExecute == nullptr)
        return false;
    // A "start" command line would do nothing on Windows NT and later (it is
    // a built-in of the command shell, which WinExec cannot start); the
    // system's own open operation does what it means, shown normally: a
    // hidden state would belong to the start command's own window, not to
    // the program that opens the page.
    const auto status = reinterpret_cast<INT_PTR>(
        shellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return status > ShellSuccess;
}

} // namespace platform
