#pragma once

#include "platform/ProfileFiles.h"
#include "shopcode/ComposeShopCode.h"
#include "toolkit/Toolkit.h"

#include <memory>
#include <string>

namespace browser {
class TFormOptions;
}

namespace wizard {

// The main window: a wizard of two pages, the entries and the code.
class TForm1 {
public:
    // Builds the window, makes the first page active, reads MainDir and the
    // recorded browser, binds the help file and then makes the Options
    // dialog: the main window is the first window made, and it never goes
    // without its dialog.
    TForm1(toolkit::Application& application, const platform::ProfileFiles& profiles,
           shopcode::AdFolderFiles& adFolderFiles);
    // The windows stay with the application, which outlives this form:
    // their handlers are let go with it.
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    [[nodiscard]] browser::TFormOptions& FormOptions() const { return *formOptions_; }

    void ButtonNextClick();
    void ButtonBackClick();
    void Button7Click();
    void Button9Click();
    void Button14Click();
    void Button1Click();
    void MemoShopCodeEnter();
    void ButtonShowShopClick();
    void OpenInBrowser(const std::string& path);

    toolkit::Application& Application;
    toolkit::Form& Window;
    toolkit::PageControl& PageControl1;
    toolkit::TabSheet& T4;
    toolkit::TabSheet& T5;
    toolkit::CheckBox& CheckWantCustom;
    toolkit::RadioButton& RadioShopCompact;
    toolkit::RadioButton& RadioShopFull;
    toolkit::Button& ButtonShowShop;
    toolkit::Edit& EditShopTitle;
    toolkit::Edit& EditShopURL;
    toolkit::Edit& EditLogo;
    toolkit::Memo& MemoShopCode;
    toolkit::Button& Button1;
    toolkit::Button& Button7;
    toolkit::Button& Button9;
    toolkit::Button& Button14;
    toolkit::Button& ButtonBack;
    toolkit::Button& ButtonNext;

private:
    void ConnectHandlers();
    // The control of the first page or the bottom strip that has the
    // keyboard; nothing when none has.
    [[nodiscard]] toolkit::Control* FocusedFirstPageControl() const;

    const platform::ProfileFiles& profiles_;
    shopcode::AdFolderFiles& adFolderFiles_;
    std::unique_ptr<browser::TFormOptions> formOptions_;
    toolkit::Control* focusBeforeNext_ = nullptr;
};

} // namespace wizard
