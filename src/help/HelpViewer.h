#pragma once

#include "toolkit/Toolkit.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace help {

// The help engine: shows a topic of a help file in a viewer window of its own,
// one window per window name of the help file name ("pricory.hlp>proc1" shows
// in "proc1"), made on first use and raised and reused afterwards. A missing
// file or topic is told inside the window; nothing is reported to the caller.
class HelpViewer {
public:
    explicit HelpViewer(toolkit::Application& application);
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void Show(const std::string& helpFileName, int context);

    // The window for that window name; nothing before its first Show.
    [[nodiscard]] toolkit::Form* Window(std::string_view windowName) const;

    // The form name of the viewer window for that window name.
    [[nodiscard]] static std::string FormName(std::string_view windowName) {
        return "HelpViewer_" + std::string{windowName};
    }
    static constexpr std::string_view MemoName = "MemoHelpText";
    static constexpr std::string_view CloseButtonName = "ButtonClose";

private:
    toolkit::Form& WindowFor(const std::string& windowName);

    toolkit::Application& application_;
    // The windows belong to the application.
    std::map<std::string, toolkit::Form*, std::less<>> windows_;
};

// The viewer window's layout, for a window name.
[[nodiscard]] toolkit::FormDescription HelpViewerDescription(std::string_view windowName);

} // namespace help
