// What the installer test asks of Windows itself, run under Wine beside the
// installed programs:
//
//   installer-probe close-window CAPTION SECONDS
//       waits for a visible top-level window with that caption, closes it as
//       its close box does (WM_CLOSE) and says so; exit status 1 if none shows.
//   installer-probe wait-window CAPTION SECONDS
//       the same, but leaves the window open.
//   installer-probe wait-dialog CAPTION SECONDS
//       waits for a visible, enabled dialog window (the installer's) with that
//       caption.
//   installer-probe message-box CAPTION SECONDS
//       waits for a visible dialog window (a message box) with that caption and
//       prints what it shows: a "text=..." line per text, then a "button=..."
//       line per button, as they read; exit status 1 if none shows.
//   installer-probe press CAPTION ID
//       presses the button ID of the visible dialog with that caption, as a
//       click does (IDRETRY 4, IDCANCEL 2 in a message box), and waits for a
//       message box so pressed to go.
//   installer-probe click CAPTION ID
//       clicks the control ID anywhere inside the visible window with that
//       caption (the wizard's buttons stand in its pages and group boxes), as
//       a user's click does; exit status 1 when there is no such control, or
//       it is hidden or disabled.
//   installer-probe finish-wizard CAPTION SECONDS
//       walks the installer's pages to their end, pressing the button that
//       leads on ("Install", "Next", "Finish") once it has stayed enabled for
//       two seconds, and
//       prints each caption pressed; exit status 1 if the window is still
//       there after SECONDS, or never showed.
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
// After windows.h, which it needs.
#include <shellapi.h>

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

std::string windowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The dialog windows (message boxes, the installer's own) are of this class.
// The installer's window ends its caption in a blank ("Pricory Setup "), its
// message boxes do not: blanks at the end do not count.
HWND findDialog(const char* caption, bool enabledOnly) {
    const std::string wanted = caption;
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, "#32770", nullptr)) != nullptr) {
        std::string text = windowText(window);
        text.erase(text.find_last_not_of(' ') + 1);
        if (text == wanted && IsWindowVisible(window) && (!enabledOnly || IsWindowEnabled(window)))
            return window;
    }
    return nullptr;
}

HWND findVisibleDialog(const char* caption) {
    return findDialog(caption, false);
}

// The one of that caption that takes input: a window under a modal one is
// disabled, and the modal one is meant.
HWND findEnabledDialog(const char* caption) {
    return findDialog(caption, true);
}

// A message box, not the wizard of the same caption, whose pages are
// dialogs inside it.
HWND findMessageBox(const char* caption) {
    HWND window = findEnabledDialog(caption);
    return window != nullptr && FindWindowExA(window, nullptr, "#32770", nullptr) == nullptr
               ? window
               : nullptr;
}

using Clock = std::chrono::steady_clock;

HWND waitFor(HWND (*find)(const char*), const char* caption, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (HWND window = find(caption))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "no visible window \"%s\" within %d s\n", caption, seconds);
    return nullptr;
}

int closeWindow(const char* caption, int seconds, bool close) {
    HWND window = waitFor(findVisibleWindow, caption, seconds);
    if (window == nullptr)
        return 1;
    RECT frame{};
    GetWindowRect(window, &frame);
    std::printf("window \"%s\" shown, %ld x %ld\n", caption, frame.right - frame.left,
                frame.bottom - frame.top);
    if (close)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

std::string className(HWND window) {
    // Class names are at most 256 characters long.
    std::string name(257, '\0');
    name.resize(static_cast<std::size_t>(GetClassNameA(window, name.data(), 257)));
    return name;
}

struct Shown {
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
};

BOOL CALLBACK noteChild(HWND child, LPARAM data) {
    auto& shown = *reinterpret_cast<Shown*>(data);
    if (!IsWindowVisible(child))
        return TRUE;
    const std::string kind = className(child);
    const std::string text = windowText(child);
    if (lstrcmpiA(kind.c_str(), "Button") == 0)
        shown.buttons.push_back(text);
    else if (lstrcmpiA(kind.c_str(), "Static") == 0 && !text.empty())
        shown.texts.push_back(text);
    return TRUE;
}

// A check box of a page, and whether it is ticked, on standard error.
BOOL CALLBACK noteCheckBox(HWND child, LPARAM) {
    const LONG style = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
    if (IsWindowVisible(child) && lstrcmpiA(className(child).c_str(), "Button") == 0 &&
        (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX))
        std::fprintf(stderr, "  check box %s: %s\n", windowText(child).c_str(),
                     SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? "ticked"
                                                                           : "not ticked");
    return TRUE;
}

int printMessageBox(const char* caption, int seconds) {
    HWND box = waitFor(findMessageBox, caption, seconds);
    if (box == nullptr)
        return 1;
    Shown shown;
    EnumChildWindows(box, noteChild, reinterpret_cast<LPARAM>(&shown));
    for (const auto& text : shown.texts)
        std::printf("text=%s\n", text.c_str());
    for (const auto& button : shown.buttons)
        std::printf("button=%s\n", button.c_str());
    return 0;
}

void click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int press(const char* caption, int id) {
    HWND dialog = findEnabledDialog(caption);
    if (dialog == nullptr || GetDlgItem(dialog, id) == nullptr) {
        std::fprintf(stderr, "no visible dialog \"%s\" with a button %d\n", caption, id);
        return 1;
    }
    click(dialog, id);
    // Gone before the caller looks again: a message box shown anew after
    // Retry is then the new one.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (IsWindow(dialog) && IsWindowVisible(dialog) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<ControlSearch*>(search);
    if (GetDlgCtrlID(window) != s->id)
        return TRUE;
    s->found = window;
    return FALSE;
}

int clickControl(const char* caption, int id) {
    HWND window = findVisibleWindow(caption);
    ControlSearch search{id, nullptr};
    if (window != nullptr)
        EnumChildWindows(window, FindControl, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr || !IsWindowVisible(search.found) ||
        !IsWindowEnabled(search.found)) {
        std::fprintf(stderr, "no visible window \"%s\" with an enabled control %d\n", caption, id);
        return 1;
    }
    // Posted: what the click starts may show a modal window, which would
    // hold a sent message until it closed.
    PostMessageA(search.found, BM_CLICK, 0, 0);
    return 0;
}

// Each page's button reads differently ("&Install", "&Next >", "&Finish"):
// a caption pressed once is not pressed again while its page is still
// leaving.
int finishWizard(const char* caption, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    bool seen = false;
    std::string pressed;
    // The files page enables its button for a moment when its files are in
    // ("Next >", or "Close"), right before it goes on to the last page by
    // itself; pressed then, it would go on twice and skip that page. A
    // button is pressed only once it has stayed as it is for a while: a page
    // waiting for the user, the end of an install that stopped there
    // included.
    std::string showing;
    auto showingSince = Clock::now();
    while (Clock::now() < deadline) {
        HWND wizard = findVisibleDialog(caption);
        if (wizard == nullptr && seen)
            return 0;
        if (wizard != nullptr) {
            seen = true;
            HWND next = GetDlgItem(wizard, IDOK);
            const std::string text = next != nullptr ? windowText(next) : std::string{};
            const bool ready = next != nullptr && IsWindowVisible(next) && IsWindowEnabled(next);
            if (text != showing || !ready) {
                showing = ready ? text : std::string{};
                showingSince = Clock::now();
            }
            const bool settled = Clock::now() - showingSince > std::chrono::seconds(2);
            if (ready && text != pressed && settled) {
                std::printf("pressed %s\n", text.c_str());
                std::fflush(stdout);
                // What the page said, for a walk that went another way than
                // expected (an aborted install ends on "Close").
                Shown shown;
                EnumChildWindows(wizard, noteChild, reinterpret_cast<LPARAM>(&shown));
                for (const auto& said : shown.texts)
                    std::fprintf(stderr, "  %s\n", said.c_str());
                EnumChildWindows(wizard, noteCheckBox, 0);
                click(wizard, IDOK);
                pressed = text;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr,
                 seen ? "the window \"%s\" is still there after %d s\n"
                      : "no visible window \"%s\" within %d s\n",
                 caption, seconds);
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

// The command line is taken from the probe's own wide one, so that a folder
// outside the ANSI code page reaches the program whole.
int run() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 3) {
        std::fprintf(stderr, "cannot read the command line\n");
        return 127;
    }
    std::wstring commandLine = args[2];
    LocalFree(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls: error %lu\n", commandLine.c_str(), GetLastError());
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
    if ((command == "close-window" || command == "wait-window") && argc == 4)
        return closeWindow(argv[2], std::atoi(argv[3]), command == "close-window");
    if (command == "wait-dialog" && argc == 4)
        return waitFor(findVisibleDialog, argv[2], std::atoi(argv[3])) != nullptr ? 0 : 1;
    if (command == "message-box" && argc == 4)
        return printMessageBox(argv[2], std::atoi(argv[3]));
    if (command == "press" && argc == 4)
        return press(argv[2], std::atoi(argv[3]));
    if (command == "click" && argc == 4)
        return clickControl(argv[2], std::atoi(argv[3]));
    if (command == "finish-wizard" && argc == 4)
        return finishWizard(argv[2], std::atoi(argv[3]));
    if (command == "version" && argc == 3)
        return printVersion(argv[2]);
    if (command == "run" && argc == 3)
        return run();
    if (command == "environment" && argc == 3)
        return printEnvironment(argv[2]);
    std::fprintf(stderr, "usage: installer-probe close-window CAPTION SECONDS\n"
                         "       installer-probe wait-window CAPTION SECONDS\n"
                         "       installer-probe wait-dialog CAPTION SECONDS\n"
                         "       installer-probe message-box CAPTION SECONDS\n"
                         "       installer-probe press CAPTION ID\n"
                         "       installer-probe click CAPTION ID\n"
                         "       installer-probe finish-wizard CAPTION SECONDS\n"
                         "       installer-probe version FILE\n"
                         "       installer-probe run COMMAND_LINE\n"
                         "       installer-probe environment NAME\n");
    return 2;
}
