#pragma once

// The program's own windows as the screenshot programs show them, made
// alike for every backend (tests/toolkit/qt/ShotForms.cpp,
// tests/toolkit/win32/ShowForms.cpp).
#include "help/HelpViewer.h"
#include "options/OptionsDialog.h"
#include "settings/Program.h"
#include "shopcode/ComposeShopCode.h"
#include "toolkit/Toolkit.h"
#include "wizard/WizardNames.h"
#include "wizard/WizardWindowForm.h"

#include <string_view>
#include <variant>

namespace toolkittest {

// The application titled as the program, for the windows made after it.
inline toolkit::Application& Titled(toolkit::Application& app) {
    app.SetTitle(settings::ProgramTitle);
    return app;
}

// The wizard, the options dialog and the help viewer of one application.
struct ProgramWindows {
    explicit ProgramWindows(toolkit::Application& app)
        : helpViewer(app), main(Titled(app).CreateForm(wizard::WizardWindowDescription())),
          optionsDialog(app.CreateForm(options::OptionsDialogDescription())) {}
    help::HelpViewer helpViewer;
    toolkit::Form& main;
    toolkit::Form& optionsDialog;
};

// A standard shopper makes no ad folder.
class NoAdFolder final : public shopcode::AdFolderFiles {
public:
    explicit NoAdFolder(char separator) : separator_(separator) {}
    shopcode::FileFailure MakeFolder(std::string_view) override { return "no ad folder here"; }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view) override {
        return "no ad folder here";
    }
    [[nodiscard]] char Separator() const override { return separator_; }

private:
    char separator_;
};

// The wizard on its code page, with the standard shopper that Next makes
// from the first page's initial entries; separator is the system's.
inline void ShowCodePage(toolkit::Form& main, char separator) {
    const shopcode::ShopEntries entries{.wantCustom = false,
                                        .compact = false,
                                        .title = "MYSITE Comparison Shopper",
                                        .homeUrl = "http://",
                                        .logoUrl = "http://"};
    NoAdFolder files(separator);
    const auto code = shopcode::ComposeShopCode(entries, "", {}, files);
    main.Get<toolkit::Memo>(wizard::names::MemoShopCode)
        .SetText(std::get<shopcode::ShopCode>(code).text);
    main.Get<toolkit::PageControl>(wizard::names::Pages)
        .SetActivePage(main.Get<toolkit::TabSheet>(wizard::names::PageCode));
    main.Find(wizard::names::ButtonNext).SetEnabled(false);
    main.Find(wizard::names::ButtonBack).SetEnabled(true);
}

} // namespace toolkittest
