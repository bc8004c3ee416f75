// The two things the tests of the installed wizard need of an X server that
// the stock tools do not do:
//
//   pricory-test-xclient session
//       Connects to $DISPLAY, prints DISPLAY=, XAUTHORITY= and "ready", one a
//       line, then keeps the connection until its standard input ends. Run by
//       xvfb-run, it tells the test where the server is, and the server goes
//       when the test lets go of the pipe, also when the test crashes. The
//       connection kept open also spares the server a reset each time its
//       last other client leaves.
//
//   pricory-test-xclient close WINDOW
//       Sends WINDOW the WM_DELETE_WINDOW message, which is what a window
//       manager sends when the user presses the title bar's close box
//       (xdotool's windowclose destroys the window instead). Fails when the
//       window does not take that message.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, CloseDisplay>;

Connection Connect() {
    Connection display{XOpenDisplay(nullptr)};
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::cerr << "pricory-test-xclient: cannot connect to the X server '" << (name ? name : "")
                  << "'\n";
    }
    return display;
}

int Session() {
    const Connection display = Connect();
    if (!display)
        return 1;
    const char* name = std::getenv("DISPLAY");
    const char* auth = std::getenv("XAUTHORITY");
    std::cout << "DISPLAY=" << (name ? name : "") << '\n'
              << "XAUTHORITY=" << (auth ? auth : "") << '\n'
              << "ready" << std::endl;
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

bool TakesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == deleteWindow;
    XFree(protocols);
    return found;
}

int Close(const std::string& id) {
    char* end = nullptr;
    const unsigned long window = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || *end != '\0' || window == 0) {
        std::cerr << "pricory-test-xclient: not a window id: '" << id << "'\n";
        return 2;
    }
    const Connection display = Connect();
    if (!display)
        return 1;
    const Atom protocols = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display.get(), "WM_DELETE_WINDOW", False);
    if (!TakesDeleteWindow(display.get(), window, deleteWindow)) {
        std::cerr << "pricory-test-xclient: window " << id
                  << " does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n";
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display.get(), window, False, NoEventMask, &event)) {
        std::cerr << "pricory-test-xclient: cannot send to window " << id << '\n';
        return 1;
    }
    XSync(display.get(), False);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "session" && argc == 2)
        return Session();
    if (command == "close" && argc == 3)
        return Close(argv[2]);
    std::cerr << "usage: pricory-test-xclient session | close WINDOW\n";
    return 2;
}
