// map_watch TITLE: connects to $DISPLAY, prints "ready" once it listens, then
// prints the wall-clock time (nanoseconds since the epoch) at which a
// top-level window named TITLE was mapped, and exits.
//
// The moment comes from the server's own notice of the map, so it is exact
// to a fraction of a millisecond; polling with xdotool costs 4 to 6 ms a look
// and rounds every start to its next look. Without a window manager the
// windows are mapped as children of the root window, which is what is
// watched.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct FreeText {
    void operator()(unsigned char* text) const { XFree(text); }
};

// The name Qt gives a window is UTF-8 in _NET_WM_NAME, and WM_NAME as well.
std::string NameOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const auto& [property, type] :
         {std::pair{netName, utf8}, std::pair{XA_WM_NAME, XA_STRING}}) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                               &format, &count, &remaining, &data) != Success)
            continue;
        const std::unique_ptr<unsigned char, FreeText> owned(data);
        if (data && format == 8 && count > 0)
            return {reinterpret_cast<const char*>(data), count};
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: map_watch TITLE\n";
        return 2;
    }
    const std::string title = argv[1];
    const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display) {
        std::cerr << "map_watch: cannot connect to the X server\n";
        return 1;
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    // Listening before "ready" is read: no map can fall between the two.
    XSync(display.get(), False);
    std::cout << "ready" << std::endl;
    for (;;) {
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type != MapNotify)
            continue;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        if (NameOf(display.get(), event.xmap.window) == title) {
            std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
                      << std::endl;
            return 0;
        }
    }
}
