#pragma once

#include "platform/ProfileFiles.h"
#include "toolkit/Toolkit.h"

#include <string>

namespace browser {

// FormOptions' layout, control by control, as the designer laid it out.
[[nodiscard]] toolkit::FormDescription FormOptionsDescription();

// The chooser behind "Browse...": it remembers the file last accepted in it,
// for the rest of the run, and starts there next time.
struct TOpenDialog {
    std::string Title;
    std::string Filter;
    std::string FileName;
    [[nodiscard]] bool Execute(toolkit::Application& application, toolkit::Form& owner);
};

// The Options dialog: the path of the user's browser.
class TFormOptions {
public:
    TFormOptions(toolkit::Application& application, const platform::ProfileFiles& profiles);
    // The window stays with the application, which outlives this form: its
    // handlers are let go with it.
    ~TFormOptions();
    TFormOptions(const TFormOptions&) = delete;
    TFormOptions& operator=(const TFormOptions&) = delete;

    int ShowModal() { return Window.ShowModal(); }

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button4Click();

    toolkit::Application& Application;
    toolkit::Form& Window;
    toolkit::GroupBox& GroupBox1;
    toolkit::Label& Label1;
    toolkit::Edit& EditBrowser;
    toolkit::Button& Button1;
    toolkit::Button& Button2;
    toolkit::Button& Button3;
    toolkit::Button& Button4;
    TOpenDialog OpenDialog1;

private:
    const platform::ProfileFiles& profiles_;
};

} // namespace browser
