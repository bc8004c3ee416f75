#pragma once

#include "install/Installation.h"

#include <memory>
#include <string>
#include <vector>

namespace installtest {

// A virtual X server of the test's own, started by `xvfb-run -a` so that
// tests running side by side each get a free server number. It ends with the
// object (and with this process, should the test crash).
class VirtualDisplay {
public:
    // folder: where the server's and the session's logs go.
    explicit VirtualDisplay(const std::string& folder);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // What a program needs to reach the server.
    [[nodiscard]] Environment Env() const;
    [[nodiscard]] const std::string& Name() const { return display_; }
    // Ends the server and waits until every process of it has gone; false
    // when something of it is still there.
    [[nodiscard]] bool Shutdown();

private:
    std::string folder_;
    std::unique_ptr<Process> session_;
    std::string display_;
    std::string authority_;
};

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The user at the screen: finds windows, clicks, types and reads the
// clipboard with xdotool and xclip, and takes screenshots with ImageMagick.
// Every step is a separate program run, bounded in time; a step that fails
// throws with what the tool said.
class Screen {
public:
    // shots: the folder for screenshots, kept after the test for a look.
    Screen(const VirtualDisplay& display, std::string shots);

    // The ids of the shown windows whose title is exactly title.
    [[nodiscard]] std::vector<std::string> Windows(const std::string& title) const;
    // Waits until exactly count windows of that title are shown; throws
    // when that does not happen in time.
    std::vector<std::string> WaitForWindows(const std::string& title, std::size_t count) const;

    [[nodiscard]] Geometry GeometryOf(const std::string& window) const;
    // A click of the left button at a position on the screen.
    void Click(int x, int y) const;
    void MovePointerAway() const;
    // Gives the window the keyboard, then presses keys (xdotool's names,
    // such as "alt+c" or "Return").
    void Keys(const std::string& window, const std::string& keys) const;
    void Type(const std::string& window, const std::string& text) const;
    // What a paste from the clipboard would give now; nullopt when it holds
    // nothing.
    [[nodiscard]] std::optional<std::string> Clipboard() const;
    // What a window manager sends when the title bar's close box is pressed.
    void PressCloseBox(const std::string& window) const;
    // A screenshot, once the picture has stopped changing: the whole screen
    // (window "root") or one window. Returns the PNG's path.
    std::string Shot(const std::string& name, const std::string& window = "root") const;

    // The colour of one pixel of a picture, as ImageMagick tells it
    // ("srgb(R,G,B)").
    [[nodiscard]] std::string PixelAt(const std::string& png, int x, int y) const;

    [[nodiscard]] const std::string& ShotsFolder() const { return shots_; }

private:
    [[nodiscard]] std::string Run(const std::string& tool, const std::vector<std::string>& args,
                                  int* status = nullptr) const;

    Environment env_;
    std::string shots_;
    std::string xdotool_;
    std::string xclip_;
    std::string import_;
    std::string convert_;
};

} // namespace installtest
