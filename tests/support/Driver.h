#pragma once

#include "toolkit/FormDescription.h"
#include "toolkit/ReadableColor.h"
#include "toolkit/Toolkit.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Readable failures: left, top, width x height; a colour in hex.
inline void PrintTo(const Bounds& b, std::ostream* os) {
    *os << b.left << "," << b.top << " " << b.width << "x" << b.height;
}
inline void PrintTo(const Rgb& c, std::ostream* os) {
    const auto flags = os->flags();
    *os << "#" << std::hex << (c.red << 16 | c.green << 8 | c.blue);
    os->flags(flags);
}

} // namespace toolkit

// Drives the windows of the running process as a user would, whichever
// toolkit draws them, so that the behaviour of a window is checked once for
// every backend. Windows are found by their form name, controls by their
// name within that window. Everything runs on the user-interface thread;
// the waits keep the event loop going.
namespace testsupport {

// The process's arguments, for making an application object per test.
int& GuiArgc();
char** GuiArgv();

// A fresh application object for one test: windows of earlier tests are gone.
[[nodiscard]] std::unique_ptr<toolkit::Application> MakeApplication();

// What a screen reader says a window or control is, in words both systems'
// accessibility layers have.
enum class AccessibleRole { Window, Dialog, Panel, Grouping, Other };

inline void PrintTo(AccessibleRole role, std::ostream* os) {
    constexpr const char* names[] = {"window", "dialog", "panel", "grouping", "other"};
    *os << names[static_cast<int>(role)];
}

// A control as it is drawn now.
struct ControlState {
    std::string text; // as shown; the lines of a text box joined by "\n"
    bool enabled = false;
    bool visible = false;
    bool checked = false;
    std::string container;  // the control or window that holds it
    toolkit::Bounds bounds; // within the container, in designed pixels
    toolkit::Rgb textColor; // of the enabled text
    bool bold = false;
    bool wordWrap = false;
    bool readOnly = false;
    // Enter would press it wherever the focus is in its window.
    bool defaultButton = false;
    // Nothing of its text is cut off.
    bool wholeTextShown = false;
    std::string accessibleName;
    std::string accessibleLabel; // the control a screen reader tells as its label
    std::string accessibleDescription;
    AccessibleRole accessibleRole = AccessibleRole::Other;
};

enum class Modality { None, OverItsOwner, OverTheApplication };

// A window as it is drawn now.
struct WindowState {
    std::string caption;
    bool visible = false;
    bool active = false; // it has the keyboard
    int clientWidth = 0;
    int clientHeight = 0;
    // Its frame on the screen and the work area of the screen it is on (the
    // screen less the task bars and panels), in the screen's own pixels.
    int frameLeft = 0; // the outer corner of its frame
    int frameTop = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    toolkit::Bounds workArea;
    // The screen's pixels per designed pixel: 1 where the toolkit's own
    // pixels are the designer's at every density.
    double screenScale = 1;
    bool minimizeBox = false;
    bool maximizeBox = false;
    Modality modality = Modality::None;
    AccessibleRole accessibleRole = AccessibleRole::Other;
};

// Enter is the numeric keypad's, Return the main keyboard's.
enum class Key { Tab, BackTab, Return, Enter, Escape, F1, Delete, Backspace, Space };
// A key held while another is pressed.
enum class Modifier { Shift, Control };

enum class BoxIcon { None, Warning, Error, Other };

// A message box as the user saw it.
struct MessageSeen {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    int buttons = 0;
    std::string owner; // the form name of the window it stands over; empty for none
    Modality modality = Modality::None;
};

// The file chooser as the user saw it.
struct ChooserSeen {
    std::string title;
    std::string startsAt; // the file it offers first; empty for none
    // The entries of its list of file types, in order, as shown.
    std::vector<std::string> fileTypes;
};

// Notes every modal window that opens while it lives, and closes it.
class ModalWatch {
public:
    virtual ~ModalWatch() = default;
    [[nodiscard]] virtual bool SawOne() const = 0;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Nothing while the window does not exist.
    [[nodiscard]] virtual std::optional<WindowState> Window(std::string_view window) = 0;
    // The form names of every window there is, shown or not.
    [[nodiscard]] virtual std::vector<std::string> WindowNames() = 0;
    // Shows the window and waits until it has the keyboard.
    [[nodiscard]] virtual bool ShowAndActivate(std::string_view window) = 0;
    // Waits until no modal window is open and this one has the keyboard.
    [[nodiscard]] virtual bool WaitUntilActive(std::string_view window) = 0;
    // As the close box of its frame.
    virtual void CloseBox(std::string_view window) = 0;

    // Nothing while there is no such control.
    [[nodiscard]] virtual std::optional<ControlState> Control(std::string_view window,
                                                              std::string_view control) = 0;
    // The name of the control with the keyboard in the active window.
    [[nodiscard]] virtual std::string FocusedControl() = 0;
    // The page of a page control shown now.
    [[nodiscard]] virtual std::string ShownPage(std::string_view window,
                                                std::string_view pageControl) = 0;

    // A click with the mouse on the control; one that is disabled or hidden
    // takes no click. Returns once the click's handler has run, which for a
    // window shown modally is when it has closed.
    virtual void Click(std::string_view window, std::string_view control) = 0;
    // The focus to the control, as the program gives it.
    virtual void Focus(std::string_view window, std::string_view control) = 0;
    // Into the control: its text selected whole, then the text typed over it
    // (an empty text deletes it).
    virtual void TypeInto(std::string_view window, std::string_view control,
                          std::string_view text) = 0;
    // Selects characters [from, to) of a text box's text, as a drag would.
    virtual void Select(std::string_view window, std::string_view control, int from, int to) = 0;
    // Keys to whatever has the keyboard.
    virtual void Press(Key key) = 0;
    virtual void PressWith(Modifier modifier, Key key) = 0;
    virtual void PressAlt(char letter) = 0;
    virtual void TypeKeys(std::string_view text) = 0;

    // Each of these waits, with the event loop going, for the next modal
    // window to open (one that is not open yet); one that does not open in
    // time is a test failure, nothing hangs. Returns at once: the answer
    // comes from inside the modal window's own loop.
    //
    // A message box: noted by seen, then its OK pressed.
    virtual void AnswerNextMessage(std::function<void(const MessageSeen&)> seen) = 0;
    // One of the program's windows: drive gets its form name, works it, and
    // must close it.
    virtual void AnswerNextWindow(std::function<void(const std::string& window)> drive) = 0;
    // The file chooser: answer says the file name to type in and accept, or
    // nothing to cancel.
    virtual void
    AnswerNextChooser(std::function<std::optional<std::string>(const ChooserSeen&)> answer) = 0;
    [[nodiscard]] virtual bool AnyModalOpen() = 0;
    [[nodiscard]] virtual std::unique_ptr<ModalWatch> WatchModalWindows() = 0;

    // The clipboard's text, as the bytes a paste would give.
    [[nodiscard]] virtual std::string Clipboard() = 0;
    virtual void ClearClipboard() = 0;
    // As another program would put the text there.
    virtual void SetClipboard(const std::string& text) = 0;

    // Runs step from inside the event loop once it runs (after delayMs).
    virtual void Soon(std::function<void()> step, int delayMs = 0) = 0;
    // Waits until condition holds, up to timeoutMs; false if it never did.
    [[nodiscard]] virtual bool WaitFor(const std::function<bool()>& condition,
                                       int timeoutMs = 5000) = 0;
    // Lets the event loop run for a while, as time passing for the user.
    virtual void Pause(int ms) = 0;
};

// The driver of the toolkit this build draws with.
[[nodiscard]] std::unique_ptr<Driver> MakeDriver();

} // namespace testsupport
