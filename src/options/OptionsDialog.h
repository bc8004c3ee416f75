#pragma once

#include "platform/ProfileFiles.h"
#include "toolkit/Toolkit.h"

#include <string>

namespace options {

// The Options dialog's layout, control by control, as the designer laid it out.
[[nodiscard]] toolkit::FormDescription OptionsDialogDescription();

// The chooser behind "Browse...": it remembers the file last accepted in it,
// for the rest of the run, and starts there next time.
struct BrowserChooser {
    std::string Title;
    std::string Filter;
    std::string FileName;
    [[nodiscard]] bool Execute(toolkit::Application& application, toolkit::Form& owner);
};

// The Options dialog: the path of the user's browser.
class OptionsDialog {
public:
    OptionsDialog(toolkit::Application& application, const platform::ProfileFiles& profiles);
    // The window stays with the application, which outlives this form: its
    // handlers are let go with it.
    ~OptionsDialog();
    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    int ShowModal() { return Window.ShowModal(); }

    void FormShow();
    void ButtonBrowseClick();
    void ButtonOkClick();
    void ButtonHelpClick();

    toolkit::Application& Application;
    toolkit::Form& Window;
    toolkit::GroupBox& GroupBrowser;
    toolkit::Label& LabelBrowser;
    toolkit::Edit& EditBrowser;
    toolkit::Button& ButtonBrowse;
    toolkit::Button& ButtonOk;
    toolkit::Button& ButtonCancel;
    toolkit::Button& ButtonHelp;
    BrowserChooser Chooser{"Select Browser", "*.exe", ""};

private:
    const platform::ProfileFiles& profiles_;
};

} // namespace options
