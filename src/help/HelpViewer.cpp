/*
 * Shows help topics in windows, one for each window name. Show splits the help file name into path
 * and window, looks the topic up, and turns every outcome, failures included, into a caption and a
 * text. WindowFor then finds the window of that name or creates it from HelpViewerDescription, so
 * a second request for the same window replaces what it showed before.
 */
#include "help/HelpViewer.h"

#include "help/HelpFile.h"

namespace help {
namespace {

constexpr int ViewerWidth = 520;
constexpr int ViewerHeight = 440;
constexpr int ButtonStripHeight = 41;

// The title "Shop" with the topic "Prices" gives "Shop Help - Prices"; without an application
// title it is "Help - Prices".
std::string ViewerCaption(const toolkit::Application& application, std::string_view topicTitle) {
    std::string caption = application.Title();
    caption += caption.empty() ? "Help" : " Help";
    if (!topicTitle.empty()) {
        caption += " - ";
        caption += topicTitle;
    }
    return caption;
}

std::string Quoted(std::string_view path) {
    // Built up in place: GCC 12 warns falsely (-Wrestrict) about a literal
    // added in front of a temporary string.
    std::string quoted = "\"";
    // The window's texts are declared as UTF-8, while a path may hold other bytes, so it is made
    // displayable first.
    quoted += ToDisplayableUtf8(path);
    quoted += '"';
    return quoted;
}

} // namespace

// The memo gets what the button strip leaves, 440 - 41 = 399 pixels in height, and the button
// starts at 520 - 75 - 8 = 437, 8 pixels short of the right edge. The memo and the button must
// keep the names under which Show and WindowFor look them up.
toolkit::FormDescription HelpViewerDescription(std::string_view windowName) {
    using toolkit::ControlKind;
    return {
        .name = HelpViewer::FormName(windowName),
        .caption = "Help",
        .clientWidth = ViewerWidth,
        .clientHeight = ViewerHeight,
        .border = toolkit::BorderStyle::Single,
        .placement = toolkit::Placement::ScreenCenter,
        .helpContext = 0, // F1 in the viewer asks for no further topic
        // Running text is read, not scanned like the wizard's labels: a size up.
        .fontPixels = 13,
        // The help file is UTF-8, whatever the system's own code is.
        .texts = toolkit::TextEncoding::Utf8,
        .controls =
            {
                {.kind = ControlKind::Panel,
                 .name = "PanelButtons",
                 .container = "",
                 .bounds = {0, ViewerHeight - ButtonStripHeight, ViewerWidth, ButtonStripHeight},
                 .align = toolkit::Align::Bottom},
                {.kind = ControlKind::Memo,
                 .name = std::string{HelpViewer::MemoName},
                 .container = "",
                 .bounds = {0, 0, ViewerWidth, ViewerHeight - ButtonStripHeight},
                 .tabOrder = 0,
                 .text = "",
                 .wordWrap = true,
                 .readOnly = true,
                 .align = toolkit::Align::Client},
                // A window only to read in: Escape puts it away.
                {.kind = ControlKind::Button,
                 .name = std::string{HelpViewer::CloseButtonName},
                 .container = "PanelButtons",
                 .bounds = {ViewerWidth - 75 - 8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "&Close",
                 .cancel = true},
            },
    };
}

HelpViewer::HelpViewer(toolkit::Application& application) : application_(application) {}

// Only looks: a name that has had no window yet gives nullptr, and nothing is created.
toolkit::Form* HelpViewer::Window(std::string_view windowName) const {
    const auto found = windows_.find(windowName);
    return found == windows_.end() ? nullptr : found->second;
}

// windows_ keeps plain pointers to forms made by the application. The Close button does not remove
// the entry, and the next request uses the same form again, so a form must go on existing after it
// is closed.
toolkit::Form& HelpViewer::WindowFor(const std::string& windowName) {
    if (toolkit::Form* existing = Window(windowName))
        return *existing;
    toolkit::Form& window = application_.CreateForm(HelpViewerDescription(windowName));
    window.Get<toolkit::Button>(CloseButtonName).OnClick = [&window] {
        window.Close();
    };
    windows_.emplace(windowName, &window);
    return window;
}

void HelpViewer::Show(const std::string& helpFileName, int context) {
    const HelpFileName name = SplitHelpFileName(helpFileName);
    // The lookup is made anew for each request, so nothing of an earlier topic is carried over.
    const HelpLookup lookup = LookUpHelpTopic(name.path, context);
    std::string caption;
    std::string text;
    // Each case must set both caption and text, as both are put into the window below whatever the
    // result.
    switch (lookup.result) {
    case HelpLookup::Result::Found:
        caption = ViewerCaption(application_, lookup.topic.title);
        text = HelpTopicText(lookup.topic);
        break;
    case HelpLookup::Result::NoFileNamed:
        caption = ViewerCaption(application_, "");
        text = "No help file has been named, so topic " + std::to_string(context) +
               " cannot be shown.";
        break;
    case HelpLookup::Result::FileUnreadable:
        caption = ViewerCaption(application_, "");
        text = "The help file " + Quoted(name.path) + " could not be opened.";
        break;
    case HelpLookup::Result::TopicMissing:
        caption = ViewerCaption(application_, "");
        text =
            "The help file " + Quoted(name.path) + " has no topic " + std::to_string(context) + ".";
        break;
    }
    toolkit::Form& window = WindowFor(name.window);
    window.SetCaption(caption);
    auto& memo = window.Get<toolkit::Memo>(MemoName);
    memo.SetText(text);
    // A screen reader tells the topic it is reading; where there is none,
    // the window's own name.
    memo.SetAccessibleName(lookup.result == HelpLookup::Result::Found
                               ? lookup.topic.title
                               : ViewerCaption(application_, ""));
    // Shown last, so that the window comes up with its new caption and text already in place.
    window.Show();
}

} // namespace help
