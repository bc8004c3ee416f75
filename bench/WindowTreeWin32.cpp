// Prints every top-level window of a program, hidden ones included, and the
// windows inside each, one a line in the order the system keeps them
// (children in the order they were made): class, styles, control id, place
// in the parent's client area, check state and text. windows-startup.sh
// compares the wizard's trees with the floor's, so that the floor cannot
// drift from what the wizard builds before its main window shows.
//
//   window_tree TITLE   (waits up to 20 s for a visible window of that title)
//
// The window of that title is the program's; its own title is left out,
// since the two programs are told apart by it.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TextOf(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got =
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::string ClassOf(HWND window) {
    // Class names are at most 256 characters, the terminator included.
    std::string name(257, '\0');
    name.resize(static_cast<std::size_t>(
        GetClassNameA(window, name.data(), static_cast<int>(name.size()))));
    return name;
}

void Print(HWND window, int depth) {
    RECT r;
    GetWindowRect(window, &r);
    if (HWND parent = GetParent(window))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    const std::string name = ClassOf(window);
    const LRESULT check = name == "Button" ? SendMessageA(window, BM_GETCHECK, 0, 0) : 0;
    std::printf("%*s%s style %08lx ex %08lx id %ld at %ld,%ld %ldx%ld check %ld \"%s\"\n",
                depth * 2, "", name.c_str(),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)),
                static_cast<long>(GetWindowLongA(window, GWL_ID)), r.left, r.top, r.right - r.left,
                r.bottom - r.top, static_cast<long>(check), TextOf(window).c_str());
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Print(child, depth + 1);
}

struct Search {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process)
        search->found.push_back(window);
    return TRUE;
}

// A top-level window: where it stands on the screen is the screen's
// business, and a hidden one has not been placed yet.
void PrintTopLevel(HWND window, HWND named) {
    RECT client;
    GetClientRect(window, &client);
    std::printf("%s style %08lx ex %08lx client %ldx%ld%s \"%s\"\n", ClassOf(window).c_str(),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), client.right,
                client.bottom, GetWindow(window, GW_OWNER) ? " owned" : "",
                window == named ? "(the window named)" : TextOf(window).c_str());
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Print(child, 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_tree TITLE\n");
        return 2;
    }
    for (int tries = 0; tries < 400; ++tries) {
        HWND named = FindWindowA(nullptr, argv[1]);
        if (named && IsWindowVisible(named)) {
            Search search{0, {}};
            GetWindowThreadProcessId(named, &search.process);
            EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
            for (HWND window : search.found)
                PrintTopLevel(window, named);
            return 0;
        }
        Sleep(50);
    }
    std::fprintf(stderr, "window_tree: no window named %s\n", argv[1]);
    return 1;
}
