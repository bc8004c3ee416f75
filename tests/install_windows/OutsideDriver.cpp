/*
 * Starts a program and drives its windows from another process, then reads back what they show. A
 * StartedProgram supplies the process id; the id leads to top-level windows, and those to controls
 * picked by class, text or style. Messages that need an answer go through Send, which has a time
 * limit. Clicks and close requests are only posted, so their effect has to be awaited with
 * WaitUntil or WaitForWindow. Describe and HexAroundFirstDifference turn what was found into
 * readable text.
 */
#include "OutsideDriver.h"

#include "platform/CommandLine.h"
#include "text/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace outside {
namespace {

// Long enough for a busy Wine server, short enough that a hung window
// fails the step it hangs in.
constexpr UINT SendTimeoutMs = 5000;

// A timeout and a genuine answer of zero both return 0; pass answered where the two must be told
// apart.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* answered = nullptr) {
    DWORD_PTR result = 0;
    const bool ok = ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                          SendTimeoutMs, &result) != 0;
    if (answered)
        *answered = ok;
    return static_cast<LRESULT>(result);
}

LONG StyleOf(HWND window) {
    return ::GetWindowLongA(window, GWL_STYLE);
}

std::string Printable(std::string text, std::size_t most = 70) {
    if (text.size() > most)
        text = text.substr(0, most) + "...";
    // Control characters become blanks, so that each window stays on one line. Without the
    // unsigned cast, a signed char of 0x80 or above would be negative and be blanked too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

std::string DescribeWindow(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return ClassOf(window) + " \"" + Printable(TextOf(window)) + "\"" +
           (::IsWindowVisible(window) ? "" : " hidden") +
           (::IsWindowEnabled(window) ? "" : " disabled") + " at " + std::to_string(r.left) + "," +
           std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// Serves both EnumWindows and EnumChildWindows; returning FALSE would end the enumeration at the
// first window.
BOOL CALLBACK Collect(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

// Every top-level window of the process pid, visible or not.
std::vector<HWND> WindowsOf(DWORD pid) {
    std::vector<HWND> all;
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> found;
    for (HWND window : all) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == pid)
            found.push_back(window);
    }
    return found;
}

} // namespace

// Throws if the process can't be created; the destructor then doesn't run, and there is no handle
// to close. An empty workingDir leaves the child in the caller's current directory.
StartedProgram::StartedProgram(const std::string& exe, const testsupport::EnvironmentChanges& env,
                               const std::string& workingDir) {
    std::string commandLine = platform::QuoteCommandLineWord(exe);
    std::string environment;
    for (const std::string& entry : testsupport::MergedEnvironment(env)) {
        environment += entry;
        environment += '\0';
    }
    // Each entry ends in a NUL and one more ends the block, as in A=1, NUL, B=2, NUL, NUL.
    environment += '\0';
    // Wide: an install folder may lie outside the ANSI code page.
    const auto wide = [](const std::string& utf8) {
        // wchar_t is 16 bits wide on Windows, so the units copy one for one, surrogate pairs
        // included.
        const std::u16string units = text::Utf16FromUtf8(utf8);
        return std::wstring(units.begin(), units.end());
    };
    const std::wstring program = wide(exe);
    // Not const, because CreateProcessW may write into the command line buffer.
    std::wstring line = wide(commandLine);
    const std::wstring folder = wide(workingDir);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // With creation flags of 0 the environment block is read as narrow characters, although the
    // other strings are wide.
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                          environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                          &info))
        throw std::runtime_error("cannot start " + exe + ": error " +
                                 std::to_string(::GetLastError()));
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

// Ends a program that is still running. TerminateProcess returns before the process is gone, hence
// the second wait, of at most ten seconds.
StartedProgram::~StartedProgram() {
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, 10000);
    }
    ::CloseHandle(process_);
}

// A timeout of 0 just polls, and -1 turns into INFINITE through the cast.
std::optional<DWORD> StartedProgram::WaitForExit(int timeoutMs) {
    if (::WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD status = 0;
    ::GetExitCodeProcess(process_, &status);
    return status;
}

// Tests pred at least once, even with a timeout of 0, and once more after the sleep that crosses
// the deadline. With 60 ms and a fast pred, the tries come at about 0, 25, 50 and 75 ms.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// An empty class or caption matches anything. The class is compared first, so that text is
// requested only from windows of the right class.
std::vector<HWND> TopWindows(DWORD pid, std::string_view windowClass, std::string_view caption) {
    std::vector<HWND> found;
    for (HWND window : WindowsOf(pid))
        if (::IsWindowVisible(window) && (windowClass.empty() || ClassOf(window) == windowClass) &&
            (caption.empty() || TextOf(window) == caption))
            found.push_back(window);
    return found;
}

HWND WaitForWindow(DWORD pid, std::string_view windowClass, std::string_view caption,
                   int timeoutMs) {
    HWND found = nullptr;
    (void)WaitUntil(
        [&] {
            const auto windows = TopWindows(pid, windowClass, caption);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The timeout applies to each of the two waits, so 5000 can take about 10000 ms in all.
HWND WaitForMainWindow(const StartedProgram& program, std::string_view windowClass,
                       std::string_view caption, int timeoutMs) {
    // A program that is still starting has no window yet; one that waits for
    // input has shown what it shows at start.
    (void)::WaitForInputIdle(program.Process(), static_cast<DWORD>(timeoutMs));
    return WaitForWindow(program.Id(), windowClass, caption, timeoutMs);
}

// Includes nested children, not just direct ones. A null top would list the desktop's top-level
// windows instead, so check the handle first.
std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> found;
    ::EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ClassOf(HWND window) {
    std::string name(256, '\0');
    name.resize(static_cast<std::size_t>(
        ::GetClassNameA(window, name.data(), static_cast<int>(name.size()))));
    return name;
}

// Sends WM_GETTEXT because GetWindowText doesn't fetch the text of controls in another process.
std::string TextOf(HWND window) {
    bool answered = false;
    const auto length = Send(window, WM_GETTEXTLENGTH, 0, 0, &answered);
    if (!answered || length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The reported length may exceed the real one, so the count actually copied decides. A failed
    // read gives 0 and thus an empty string.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    return text;
}

// The match is exact and includes any mnemonic mark: a button showing Next may hold "&Next".
// Hidden controls match too.
HWND FindControl(HWND top, std::string_view windowClass, std::string_view text) {
    for (HWND window : Descendants(top))
        if (ClassOf(window) == windowClass && TextOf(window) == text)
            return window;
    return nullptr;
}

// Relies on the control following its label directly in sibling order; inserting another control
// between them changes the result.
HWND ControlLabelledBy(HWND top, std::string_view label) {
    HWND found = FindControl(top, "Static", label);
    return found ? ::GetWindow(found, GW_HWNDNEXT) : nullptr;
}

HWND FindMultiLineEdit(HWND top) {
    for (HWND window : Descendants(top))
        if (ClassOf(window) == "Edit" && (StyleOf(window) & ES_MULTILINE) != 0)
            return window;
    return nullptr;
}

void Click(HWND button) {
    ::PostMessageA(button, BM_CLICK, 0, 0);
}

bool SetText(HWND box, const std::string& text) {
    bool answered = false;
    const auto set = Send(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &answered);
    return answered && set != 0;
}

// No answer counts as unchecked, and so does the indeterminate state.
bool IsChecked(HWND button) {
    return Send(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void PressCloseBox(HWND top) {
    ::PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// GetFocus sees only the calling thread's input queue, so the window's own thread is queried.
// cbSize must be set before the call.
HWND FocusIn(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// The static type is a number, not a flag: SS_ICON is 3, which shares bits with SS_CENTER (1) and
// SS_RIGHT (2), hence the mask.
HICON IconOf(HWND box) {
    for (HWND w : Descendants(box))
        if (ClassOf(w) == "Static" && ::IsWindowVisible(w) && (StyleOf(w) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(Send(w, STM_GETICON, 0, 0));
    return nullptr;
}

std::vector<std::string> StaticTexts(HWND box) {
    std::vector<std::string> texts;
    for (HWND w : Descendants(box))
        if (ClassOf(w) == "Static" && (StyleOf(w) & SS_TYPEMASK) != SS_ICON)
            if (std::string text = TextOf(w); !text.empty())
                texts.push_back(std::move(text));
    return texts;
}

// Returns nullopt when the clipboard can't be opened or holds no text. The data handle stays the
// clipboard's property, so the bytes are copied before closing and the handle isn't freed.
std::optional<std::string> ClipboardText() {
    // Another program may hold the clipboard open for a moment.
    if (!WaitUntil([] { return ::OpenClipboard(nullptr) != 0; }, 2000))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(::GlobalLock(data))) {
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (WaitUntil([] { return ::OpenClipboard(nullptr) != 0; }, 2000)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

std::string Describe(DWORD pid) {
    std::string text;
    const std::vector<HWND> windows = WindowsOf(pid);
    if (windows.empty())
        return "no windows of process " + std::to_string(pid) + "\n";
    for (HWND top : windows) {
        text += DescribeWindow(top) + "\n";
        // Hidden top-level windows get their own line, but their children are left out.
        if (!::IsWindowVisible(top))
            continue;
        const HWND focus = FocusIn(top);
        for (HWND child : Descendants(top))
            text += "    " + DescribeWindow(child) + (child == focus ? " (focus)" : "") + "\n";
    }
    return text;
}

std::string HexAroundFirstDifference(std::string_view seen, std::string_view wanted) {
    // Stops at the shorter end, so "abc" against "abcd" differs at byte 3.
    const auto [a, b] = std::mismatch(seen.begin(), seen.end(), wanted.begin(), wanted.end());
    if (a == seen.end() && b == wanted.end())
        return {};
    const std::size_t at = static_cast<std::size_t>(a - seen.begin());
    // Starts on a 16-byte row about two rows earlier: for byte 100, (100 - 32) / 16 * 16 is 64,
    // and the rows run from 64 to 144. Below 32 the subtraction would wrap around.
    const std::size_t from = at < 32 ? 0 : (at - 32) / 16 * 16;
    const auto dump = [&](std::string_view text) {
        std::string out;
        for (std::size_t row = from; row < std::min(text.size(), at + 48); row += 16) {
            char offset[16];
            std::snprintf(offset, sizeof offset, "%06zx ", row);
            out += offset;
            std::string chars;
            for (std::size_t i = row; i < row + 16 && i < text.size(); ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02x ", byte);
                out += hex;
                chars += byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '.';
            }
            // Pads three columns per absent byte, so a last row of 5 bytes gets 33 blanks and its
            // characters still line up.
            out += std::string(3 * (16 - chars.size()), ' ') + " " + chars + "\n";
        }
        return out;
    };
    return "first difference at byte " + std::to_string(at) + " (" + std::to_string(seen.size()) +
           " bytes seen, " + std::to_string(wanted.size()) + " wanted)\nseen:\n" + dump(seen) +
           "wanted:\n" + dump(wanted);
}

} // namespace outside
