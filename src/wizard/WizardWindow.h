#pragma once

#include "platform/ProfileFiles.h"
#include "shopcode/ComposeShopCode.h"
#include "toolkit/Toolkit.h"

#include <memory>
#include <string>

namespace options {
class OptionsDialog;
}

namespace wizard {

// The main window: a wizard of two pages, the entries and the code.
class WizardWindow {
public:
    // Builds the window, makes the first page active, reads MainDir and the
    // recorded browser, binds the help file and then makes the Options
    // dialog: the main window is the first window made, and it never goes
    // without its dialog.
    WizardWindow(toolkit::Application& application, const platform::ProfileFiles& profiles,
                 shopcode::AdFolderFiles& adFolderFiles);
    // The windows stay with the application, which outlives this form:
    // their handlers are let go with it.
    ~WizardWindow();
    WizardWindow(const WizardWindow&) = delete;
    WizardWindow& operator=(const WizardWindow&) = delete;

    [[nodiscard]] options::OptionsDialog& Options() const { return *optionsDialog_; }

    void ButtonNextClick();
    void ButtonBackClick();
    void ButtonHelpClick();
    void ButtonOptionsClick();
    void ButtonCloseClick();
    void ButtonCopyClick();
    void MemoShopCodeEnter();
    void ButtonShowShopClick();
    void OpenInBrowser(const std::string& path);

    toolkit::Application& Application;
    toolkit::Form& Window;
    toolkit::PageControl& Pages;
    toolkit::TabSheet& PageStyle;
    toolkit::TabSheet& PageCode;
    toolkit::CheckBox& CheckWantCustom;
    toolkit::RadioButton& RadioShopCompact;
    toolkit::RadioButton& RadioShopFull;
    toolkit::Button& ButtonShowShop;
    toolkit::Edit& EditShopTitle;
    toolkit::Edit& EditShopURL;
    toolkit::Edit& EditLogo;
    toolkit::Memo& MemoShopCode;
    toolkit::Button& ButtonCopy;
    toolkit::Button& ButtonHelp;
    toolkit::Button& ButtonOptions;
    toolkit::Button& ButtonClose;
    toolkit::Button& ButtonBack;
    toolkit::Button& ButtonNext;

private:
    void ConnectHandlers();
    // The control of the first page or the bottom strip that has the
    // keyboard; nothing when none has.
    [[nodiscard]] toolkit::Control* FocusedFirstPageControl() const;

    const platform::ProfileFiles& profiles_;
    shopcode::AdFolderFiles& adFolderFiles_;
    std::unique_ptr<options::OptionsDialog> optionsDialog_;
    toolkit::Control* focusBeforeNext_ = nullptr;
};

} // namespace wizard
