// Prints the windows of a program's top-level window, one a line in the
// order the system keeps them (children in the order they were made): class,
// styles, control id, place in the parent's client area, check state and
// text. windows-startup.sh compares the wizard's tree with the floor's, so
// that the floor cannot drift from what the wizard shows.
//
//   window_tree TITLE   (waits up to 20 s for a visible window of that title)
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include <cstdio>
#include <string>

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
    std::string name(256, '\0');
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_tree TITLE\n");
        return 2;
    }
    for (int tries = 0; tries < 400; ++tries) {
        HWND window = FindWindowA(nullptr, argv[1]);
        if (window && IsWindowVisible(window)) {
            RECT client;
            GetClientRect(window, &client);
            std::printf("client %ldx%ld\n", client.right, client.bottom);
            // The top-level window's place is the screen's business.
            std::printf("%s style %08lx ex %08lx\n", ClassOf(window).c_str(),
                        static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                        static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)));
            for (HWND child = GetWindow(window, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                Print(child, 1);
            return 0;
        }
        Sleep(50);
    }
    std::fprintf(stderr, "window_tree: no window named %s\n", argv[1]);
    return 1;
}
