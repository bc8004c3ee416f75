#pragma once

#include <string>
#include <vector>

// A window's layout as data: one entry per control, as a form designer would
// store it. The backends build real windows from it; the forms never see
// which toolkit drew them.
namespace toolkit {

enum class ControlKind {
    PageControl, // pages stacked in one area, no tab row
    TabSheet,    // a page of a PageControl
    GroupBox,    // frame with an optional caption
    Panel,       // raised panel without caption
    Label,
    Edit, // single-line text box
    Memo, // multi-line text box
    CheckBox,
    RadioButton, // excludes the other radio buttons of its container
    Button,      // "&" in its caption marks the access key
};

// The colour of the text a control and the controls in it write on the
// window; buttons and text boxes keep the desktop's. The fixed ones are the
// designer's, drawn as designed where they are readable and made so where
// they are not (see ReadableColor.h); WindowText is the desktop's own.
enum class Color { Inherit, WindowText, Black, Maroon, Navy };

// How a control follows its container's size; None keeps its place from the
// top left corner.
enum class Align { None, Client, Bottom };

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct ControlDescription {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string container; // name of the containing control; empty for the window
    Bounds bounds;
    int tabOrder = -1; // within the container; -1 for controls that take no focus
    std::string text;  // caption or initial text
    Color color = Color::Inherit;
    bool bold = false;
    bool wordWrap = false;   // labels and memos
    bool readOnly = false;   // edits and memos
    bool scrollBars = false; // memos: horizontal and vertical
    bool enabled = true;
    bool checked = false; // check boxes and radio buttons
    int modalResult = 0;  // buttons: closes a modal window with this result
    bool cancel = false;  // buttons: Escape presses it
    int helpContext = 0;  // 0: ask the container
    Align align = Align::None;
    // The control of the window whose text names this one to a screen
    // reader (a label, or the group box a box fills), where its own caption
    // does not.
    std::string labelledBy;
    // The label that tells what a control with a caption of its own is for
    // (the question a group of radio buttons answers): a screen reader says
    // it after the control's own name.
    std::string describedBy;
};

enum class BorderStyle {
    Single, // fixed frame with system menu, minimise and maximise boxes
    Dialog, // fixed frame with only the close box
};

enum class Placement { ScreenCenter, Designed };

// The face every form was designed in; each backend asks for it by this name.
inline constexpr char DesignersFont[] = "MS Sans Serif";

// What the bytes of a window's texts mean. System: the system's own code
// for the program's texts, the bytes typed being the bytes kept (on Linux
// that is UTF-8). Utf8: UTF-8 on every system, for text read from a UTF-8
// file, shown as its characters whatever the system's code is.
enum class TextEncoding { System, Utf8 };

struct FormDescription {
    std::string name;
    std::string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    BorderStyle border = BorderStyle::Single;
    Placement placement = Placement::ScreenCenter;
    int left = 0; // for Placement::Designed
    int top = 0;
    int helpContext = 0;
    int fontPixels = 11;                       // of DesignersFont, at 96 dots per inch
    TextEncoding texts = TextEncoding::System; // its caption and every control's
    std::vector<ControlDescription> controls;
    // The labels whose texts tell a newcomer what the window is for: a
    // screen reader reads them, in this order, as the window's description
    // when the window first opens, and not again each time the user comes
    // back to it from a message or another window.
    std::vector<std::string> introducedBy;
};

} // namespace toolkit
