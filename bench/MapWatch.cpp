// map_watch [--details] TITLE: connects to $DISPLAY, prints "ready" once it
// listens, then prints the wall-clock time (nanoseconds since the epoch) at
// which a top-level window named TITLE was mapped, and exits. With --details
// the line goes on with the window's width, height and id: a program may map
// more than one window under its name, and the size tells which one it was.
//
// map_watch --close WINDOW: asks the window with that id (as printed) to
// close, as a window manager's close box does, and exits.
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

// The close box's request, which the program may answer as it likes.
void AskToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc == 3 ? argv[1] : "";
    if (argc != 2 && option != "--details" && option != "--close") {
        std::cerr << "usage: map_watch [--details] TITLE | map_watch --close WINDOW\n";
        return 2;
    }
    const std::string argument = argv[argc - 1];
    const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display) {
        std::cerr << "map_watch: cannot connect to the X server\n";
        return 1;
    }
    if (option == "--close") {
        AskToClose(display.get(), static_cast<Window>(std::stoul(argument, nullptr, 0)));
        return 0;
    }
    const std::string& title = argument;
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
            std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
            if (option == "--details") {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display.get(), event.xmap.window, &attributes);
                std::cout << ' ' << attributes.width << ' ' << attributes.height << " 0x"
                          << std::hex << event.xmap.window << std::dec;
            }
            std::cout << std::endl;
            return 0;
        }
    }
}
