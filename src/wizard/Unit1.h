#pragma once

#include "platform/ProfileFiles.h"
#include "shopcode/ComposeShopCode.h"
#include "toolkit/Toolkit.h"

#include <string>

namespace browser {
class TFormOptions;
}

namespace wizard {

// The main window: a wizard of two pages, the entries and the code.
class TForm1 {
public:
    // Builds the window, makes the first page active, reads MainDir and
    // binds the help file.
    TForm1(toolkit::Application& application, const platform::ProfileFiles& profiles,
           shopcode::AdFolderFiles& adFolderFiles);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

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

    // Made after the main window, as it must be the first window; set once
    // at start-up.
    browser::TFormOptions* FormOptions = nullptr;

private:
    const platform::ProfileFiles& profiles_;
    shopcode::AdFolderFiles& adFolderFiles_;
};

} // namespace wizard
