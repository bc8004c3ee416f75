#include "platform/Programs.h"

#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/win32/WideText.h"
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

// Beyond this ShellExecuteW and FindExecutableW report success.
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

// A name or argument for the wide functions; empty where the text is not
// UTF-8, which no function is handed: it would name what was never meant.
std::wstring Wide(const std::string& text) {
    return win32::WideFromUtf8(text).value_or(std::wstring{});
}

std::string Utf8(const std::wstring& text) {
    return win32::Utf8FromWide(text).value_or(std::string{});
}

// Whether every word can reach the wide functions as it is.
bool IsUtf8(const std::string& text) {
    return win32::WideFromUtf8(text).has_value();
}

// shell32 is bound when a program is first looked up or a file opened, not
// imported: loaded at start it brings the print spooler and a score of the
// system's other libraries into every run, which only Show in Browser and
// the launcher need. Without it nothing is found and nothing opened.
decltype(&::FindExecutableW) FindExecutableFunction() {
    static const auto function = systemlibrary::LoadSystemFunction<decltype(&::FindExecutableW)>(
        "shell32.dll", "FindExecutableW");
    return function;
}

decltype(&::ShellExecuteW) ShellExecuteFunction() {
    static const auto function = systemlibrary::LoadSystemFunction<decltype(&::ShellExecuteW)>(
        "shell32.dll", "ShellExecuteW");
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
    return IsExistingFile(path);
}

// The folders of PATH that are full paths, in their order: a relative one
// would be the current folder, or one below it, by another name.
std::vector<std::string> PathFolders() {
    const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0)
        return {};
    std::wstring widePath(size, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(L"PATH", widePath.data(), size);
    widePath.resize(n < size ? n : 0);
    const std::string path = Utf8(widePath);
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

// Starts file with commandLine (its first word the program's name, as the
// program expects it), never waited for: the program lives on after the
// caller.
bool StartProcess(const std::string& file, const std::string& commandLine,
                  std::optional<ShowState> show) {
    const std::wstring program = Wide(file);
    std::wstring line = Wide(commandLine);
    if (program.empty() || line.empty())
        return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (show) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(SwValue(*show));
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

// Below, with the association functions it asks.
std::string HttpHandler();

bool NamesInternetExplorer(const std::string& program) {
    return text::LowerAscii(program).find("iexplore") != std::string::npos;
}

} // namespace

std::string FindAssociatedProgram(const std::string& filePath) {
    const auto findExecutable = FindExecutableFunction();
    const std::wstring file = Wide(filePath);
    if (file.empty() || findExecutable == nullptr)
        return {};
    // The function's result buffer is MAX_PATH by its contract.
    std::wstring found(MAX_PATH, L'\0');
    const auto status =
        reinterpret_cast<INT_PTR>(findExecutable(file.c_str(), nullptr, found.data()));
    if (status <= ShellSuccess)
        return {};
    found.resize(found.find(L'\0'));
    const std::string program = Utf8(found);
    if (program.empty())
        return {};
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
using AssocQueryStringFunction = decltype(&::AssocQueryStringW);

AssocQueryStringFunction TheAssocQueryString() {
    static const auto function = systemlibrary::LoadSystemFunction<AssocQueryStringFunction>(
        "shlwapi.dll", "AssocQueryStringW");
    return function;
}

// The program the system starts for http: addresses: the user's own choice
// of browser where one was made, else the machine's.
std::string HttpHandler() {
    const AssocQueryStringFunction query = TheAssocQueryString();
    if (query == nullptr)
        return {};
    std::wstring program(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD size = static_cast<DWORD>(program.size());
        const HRESULT result =
            query(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, L"http", L"open", program.data(), &size);
        if (SUCCEEDED(result)) {
            if (const std::size_t end = program.find(L'\0'); end != std::wstring::npos)
                program.resize(end);
            return Utf8(program);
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
    std::wstring wide = Wide(path);
    if (wide.empty())
        return {};
    if (const DWORD needed = ::GetLongPathNameW(wide.c_str(), nullptr, 0); needed > 0) {
        std::wstring longName(needed, L'\0');
        const DWORD n = ::GetLongPathNameW(wide.c_str(), longName.data(), needed);
        if (n > 0 && n < needed) {
            longName.resize(n);
            wide = std::move(longName);
        }
    }
    const int wideLength = static_cast<int>(std::min<std::size_t>(wide.size(), 0x7FFFFFFF));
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
    const std::wstring wide = Wide(longPath);
    if (wide.empty())
        return std::nullopt;
    // The capacity the behaviour asks the function with: a short form that
    // needs more is no form, and the long path is used.
    constexpr DWORD Capacity = 256;
    std::wstring shortPath(Capacity, L'\0');
    const DWORD n = ::GetShortPathNameW(wide.c_str(), shortPath.data(), Capacity);
    if (n == 0 || n >= Capacity)
        return std::nullopt;
    shortPath.resize(n);
    // Where the volume makes no short names, the "short" form is the long one;
    // a form in bytes longer than the capacity is no form either.
    std::string utf8 = Utf8(shortPath);
    if (utf8.empty() || utf8.size() >= Capacity)
        return std::nullopt;
    return utf8;
}

bool CommandLinePathsNeedQuoting() {
    return false;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty() || !IsUtf8(program) || !std::all_of(args.begin(), args.end(), IsUtf8))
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
    return StartProcess(file, commandLine, std::nullopt);
}

bool StartCommandLine(const std::string& commandLine, ShowState show) {
    if (!IsUtf8(commandLine))
        return false;
    // WinExec takes the ANSI code page only. Its program is found by the
    // rules StartProgram has, and the line reaches it as it was written.
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() || words.front().empty())
        return false;
    const std::string file = FindProgramFile(words.front());
    if (file.empty())
        return false;
    return StartProcess(file, commandLine, show);
}

bool OpenWithAssociatedProgram(const std::string& path) {
    const auto shellExecute = ShellExecuteFunction();
    const std::wstring file = Wide(path);
    if (file.empty() || shellExecute == nullptr)
        return false;
    // A "start" command line would do nothing on Windows NT and later (it is
    // a built-in of the command shell, which WinExec cannot start); the
    // system's own open operation does what it means, shown normally: a
    // hidden state would belong to the start command's own window, not to
    // the program that opens the page.
    const auto status = reinterpret_cast<INT_PTR>(
        shellExecute(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return status > ShellSuccess;
}

} // namespace platform
