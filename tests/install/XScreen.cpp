/*
 * Starts a private X server and plays the user on it by running command-line tools. A
 * VirtualDisplay keeps one session process alive, and reads from that process's log where the
 * server is. Env() hands that address on; a Screen copies it when constructed and gives it to its
 * tool runs, so the display must be up first and outlive the Screen's use. Slow changes, such as a
 * window appearing or a picture settling, are awaited by polling under a time limit.
 */
#include "install/XScreen.h"

#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>

namespace installtest {
namespace {

// Bounds both the start of the server and the wait for windows.
constexpr std::chrono::seconds WindowLimit{60};

// Takes the first line that starts with the key and its "=", so "X" does not match
// "XAUTHORITY=...". From "X=373\nY=306" the key "Y" gives "306". A missing key and an empty value
// both give an empty string.
std::string ValueAfter(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    return {};
}

std::string Join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& folder) : folder_(folder) {
    const std::string xvfbRun = FindTool("xvfb-run", "xvfb");
    (void)FindTool("Xvfb", "xvfb");
    (void)FindTool("xauth", "xauth");
    // xvfb-run ends its server without waiting for it; as the subreaper of
    // what it leaves, this process can wait for the server's end itself.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    Process::Start start;
    start.program = xvfbRun;
    // The Options dialog's designed place (373, 306) and size need more than
    // 640 x 480; a small screen keeps screenshots small.
    start.args = {
        "-a",     "-e", folder + "/xvfb.log", "-s", "-screen 0 1024x768x24", PRICORY_X_CLIENT,
        "session"};
    // The session prints these two variables, so they must come from xvfb-run and not from a
    // desktop the tests were started on.
    start.env = {{"DISPLAY", std::nullopt}, {"XAUTHORITY", std::nullopt}};
    start.workingDir = folder;
    start.logPath = folder + "/session.log";
    // The session client reads this pipe until it ends, so the open pipe is what keeps the server
    // up.
    start.inputPipe = true;
    session_ = std::make_unique<Process>(start);

    // The line breaks on both sides match "ready" only as a whole line. The client prints it last,
    // so both values are in the log by then.
    const auto ready = [&] {
        return session_->Log().find("\nready\n") != std::string::npos;
    };
    // An early end of the session stops the wait at once; ready() is then asked again to tell the
    // two outcomes apart.
    if (!PollUntil([&] { return ready() || !session_->Running(); }, WindowLimit) || !ready()) {
        // The log is read first because Shutdown() drops the session. The destructor does not run
        // for a constructor that throws, so the cleanup has to happen here.
        const std::string log = session_->Log();
        const std::string server = testsupport::Exists(folder + "/xvfb.log")
                                       ? testsupport::ReadFile(folder + "/xvfb.log")
                                       : "";
        (void)Shutdown();
        throw std::runtime_error("xvfb-run -a did not give a display:\n" + log + server);
    }
    display_ = ValueAfter(session_->Log(), "DISPLAY");
    authority_ = ValueAfter(session_->Log(), "XAUTHORITY");
}

VirtualDisplay::~VirtualDisplay() {
    (void)Shutdown();
}

Environment VirtualDisplay::Env() const {
    // Toolkits that support both may prefer Wayland when this variable is set, and would then open
    // their windows elsewhere.
    return {{"DISPLAY", display_}, {"XAUTHORITY", authority_}, {"WAYLAND_DISPLAY", std::nullopt}};
}

// A later call, such as the destructor's, finds no session and returns true, so a false result is
// given only once.
bool VirtualDisplay::Shutdown() {
    if (!session_)
        return true;
    // With its input gone the session ends, and xvfb-run with it, taking
    // its server down; whatever is left after that is stopped by force.
    session_->CloseInput();
    (void)session_->WaitForExit(std::chrono::seconds(10));
    session_->Stop();
    const bool gone = session_->GroupGone();
    session_.reset();
    return gone;
}

Screen::Screen(const VirtualDisplay& display, std::string shots)
    : env_(display.Env()), shots_(std::move(shots)), xdotool_(FindTool("xdotool", "xdotool")),
      xclip_(FindTool("xclip", "xclip")), import_(FindTool("import", "imagemagick")),
      convert_(FindTool("convert", "imagemagick")) {
    std::filesystem::create_directories(shots_);
}

// With a status pointer the caller judges the exit status itself; without one, a status other than
// 0 throws.
std::string Screen::Run(const std::string& tool, const std::vector<std::string>& args,
                        int* status) const {
    testsupport::ProgramRun run;
    run.program = tool;
    run.args = args;
    run.env = env_;
    run.timeoutSeconds = 30;
    const testsupport::ProgramResult result = testsupport::RunProgram(run);
    if (status) {
        *status = result.exitStatus;
    } else if (result.exitStatus != 0) {
        throw std::runtime_error(std::filesystem::path(tool).filename().string() + " " +
                                 Join(args) + " failed (status " +
                                 std::to_string(result.exitStatus) + "): " + result.err);
    }
    return result.out;
}

// xdotool's search exits with a failure status when nothing matches, so the status is taken and
// ignored: no window is an empty list, not an error. The anchors keep "Options" from also finding
// "More Options".
std::vector<std::string> Screen::Windows(const std::string& title) const {
    int status = 0;
    std::istringstream lines(
        Run(xdotool_, {"search", "--onlyvisible", "--name", "^" + title + "$"}, &status));
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

// A count of 0 waits until no such window is shown. The ids live outside the poll so that the last
// look serves both the result and the error text.
std::vector<std::string> Screen::WaitForWindows(const std::string& title, std::size_t count) const {
    std::vector<std::string> ids;
    if (!PollUntil(
            [&] {
                ids = Windows(title);
                return ids.size() == count;
            },
            WindowLimit))
        throw std::runtime_error("expected " + std::to_string(count) +
                                 " shown window(s) titled \"" + title + "\", found " +
                                 std::to_string(ids.size()) + " (screenshots: " + shots_ + ")");
    return ids;
}

Geometry Screen::GeometryOf(const std::string& window) const {
    const std::string shell = Run(xdotool_, {"getwindowgeometry", "--shell", window});
    // A field missing from the output makes std::stoi throw.
    return {std::stoi(ValueAfter(shell, "X")), std::stoi(ValueAfter(shell, "Y")),
            std::stoi(ValueAfter(shell, "WIDTH")), std::stoi(ValueAfter(shell, "HEIGHT"))};
}

// The server takes the move before the click, as both come from one
// client; mousemove's --sync would wait for a move that never comes when
// the pointer is there already.
void Screen::Click(int x, int y) const {
    (void)Run(xdotool_, {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void Screen::MovePointerAway() const {
    (void)Run(xdotool_, {"mousemove", "0", "0"});
}

void Screen::Keys(const std::string& window, const std::string& keys) const {
    (void)Run(xdotool_, {"windowfocus", "--sync", window, "key", keys});
}

void Screen::Type(const std::string& window, const std::string& text) const {
    (void)Run(xdotool_, {"windowfocus", "--sync", window, "type", "--delay", "20", text});
}

// A failure status from xclip becomes nullopt, while an empty text read with status 0 stays a
// value.
std::optional<std::string> Screen::Clipboard() const {
    int status = 0;
    std::string text = Run(xclip_, {"-o", "-selection", "clipboard"}, &status);
    if (status != 0)
        return std::nullopt;
    return text;
}

void Screen::PressCloseBox(const std::string& window) const {
    (void)Run(PRICORY_X_CLIENT, {"close", window});
}

std::string Screen::Shot(const std::string& name, const std::string& window) const {
    const std::string raw = shots_ + "/" + name + ".ppm";
    const std::string png = shots_ + "/" + name + ".png";
    // A window is drawn a little after it is shown or uncovered: take
    // pictures until two in a row are the same (PPM holds no time stamps).
    std::string previous;
    (void)PollUntil(
        [&] {
            (void)Run(import_, {"-silent", "-window", window, "ppm:" + raw});
            std::string picture = testsupport::ReadFile(raw);
            // The first picture is compared with an empty string, so settling takes at least two.
            // If the picture still changes when the time is up, the latest one is kept.
            const bool settled = picture == previous;
            previous = std::move(picture);
            return settled;
        },
        std::chrono::seconds(5));
    (void)Run(convert_, {raw, png});
    std::filesystem::remove(raw);
    return png;
}

std::string Screen::PixelAt(const std::string& png, int x, int y) const {
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    // For x 12 and y 34 the format is "%[pixel:p{12,34}]"; "info:-" sends the answer to standard
    // output, which Run returns.
    return Run(convert_, {png, "-format", "%[pixel:p{" + at + "}]", "info:-"});
}

} // namespace installtest
