#include "wizard/WizardWindow.h"

#include "browser/BrowserPath.h"
#include "browser/OpenInBrowser.h"
#include "help/Help.h"
#include "options/OptionsDialog.h"
#include "platform/AdFolder.h"
#include "settings/Program.h"
#include "settings/Settings.h"
#include "wizard/WizardNames.h"
#include "wizard/WizardWindowForm.h"

namespace wizard {

WizardWindow::WizardWindow(toolkit::Application& application,
                           const platform::ProfileFiles& profiles,
                           shopcode::AdFolderFiles& adFolderFiles)
    : Application(application), Window(application.CreateForm(WizardWindowDescription())),
      Pages(Window.Get<toolkit::PageControl>(names::Pages)),
      PageStyle(Window.Get<toolkit::TabSheet>(names::PageStyle)),
      PageCode(Window.Get<toolkit::TabSheet>(names::PageCode)),
      CheckWantCustom(Window.Get<toolkit::CheckBox>(names::CheckWantCustom)),
      RadioShopCompact(Window.Get<toolkit::RadioButton>(names::RadioShopCompact)),
      RadioShopFull(Window.Get<toolkit::RadioButton>(names::RadioShopFull)),
      ButtonShowShop(Window.Get<toolkit::Button>(names::ButtonShowShop)),
      EditShopTitle(Window.Get<toolkit::Edit>(names::EditShopTitle)),
      EditShopURL(Window.Get<toolkit::Edit>(names::EditShopURL)),
      EditLogo(Window.Get<toolkit::Edit>(names::EditLogo)),
      MemoShopCode(Window.Get<toolkit::Memo>(names::MemoShopCode)),
      ButtonCopy(Window.Get<toolkit::Button>(names::ButtonCopy)),
      ButtonHelp(Window.Get<toolkit::Button>(names::ButtonHelp)),
      ButtonOptions(Window.Get<toolkit::Button>(names::ButtonOptions)),
      ButtonClose(Window.Get<toolkit::Button>(names::ButtonClose)),
      ButtonBack(Window.Get<toolkit::Button>(names::ButtonBack)),
      ButtonNext(Window.Get<toolkit::Button>(names::ButtonNext)), profiles_(profiles),
      adFolderFiles_(adFolderFiles) {
    Pages.SetActivePage(PageStyle);
    settings::MainDir = settings::ReadMainDir(profiles_);
    // The browser chosen in an earlier run, so that detection does not
    // replace it with the desktop's.
    browser::BrowserPath = browser::RecordedBrowser(profiles_);
    Application.SetHelpFile(settings::MainDir + "pricory.hlp>proc1");
    optionsDialog_ = std::make_unique<options::OptionsDialog>(Application, profiles_);
    // Last, so that a window that failed to build leaves no handler behind
    // that points at a form which never was.
    ConnectHandlers();
}

WizardWindow::~WizardWindow() {
    for (toolkit::Button* button : {&ButtonNext, &ButtonBack, &ButtonHelp, &ButtonOptions,
                                    &ButtonClose, &ButtonCopy, &ButtonShowShop})
        button->OnClick = nullptr;
    MemoShopCode.OnEnter = nullptr;
}

void WizardWindow::ConnectHandlers() {
    ButtonNext.OnClick = [this] {
        ButtonNextClick();
    };
    ButtonBack.OnClick = [this] {
        ButtonBackClick();
    };
    ButtonHelp.OnClick = [this] {
        ButtonHelpClick();
    };
    ButtonOptions.OnClick = [this] {
        ButtonOptionsClick();
    };
    ButtonClose.OnClick = [this] {
        ButtonCloseClick();
    };
    ButtonCopy.OnClick = [this] {
        ButtonCopyClick();
    };
    ButtonShowShop.OnClick = [this] {
        ButtonShowShopClick();
    };
    MemoShopCode.OnEnter = [this] {
        MemoShopCodeEnter();
    };
}

void WizardWindow::ButtonNextClick() {
    // Noted before the page changes: disabling Next hands the focus on, and
    // Back gives it back to where the user was.
    focusBeforeNext_ = FocusedFirstPageControl();
    const shopcode::ShopEntries entries{CheckWantCustom.Checked(), RadioShopCompact.Checked(),
                                        EditShopTitle.Text(), EditShopURL.Text(), EditLogo.Text()};
    // The wizard's rule: a failure of the ad folder shows only by its effect.
    const auto result = shopcode::ComposeShopCode(
        entries, settings::MainDir, platform::AdFolderLevels(settings::MainDir), adFolderFiles_);
    if (std::holds_alternative<shopcode::HomeUrlTooShort>(result)) {
        Application.ShowMessage(Window, "You must enter your home page URL.",
                                settings::ProgramTitle, toolkit::MessageIcon::Warning);
        EditShopURL.SetFocus();
        return;
    }
    // The code is set and selected (for Ctrl+C) while its page is still
    // hidden, and the keyboard put in the box last: a screen reader then
    // announces the box by its name and role and reads the code only when
    // asked. Selected once the box has the keyboard, its whole text would
    // reach the reader first and be read out in full.
    MemoShopCode.SetText(std::get<shopcode::ShopCode>(result).text);
    MemoShopCode.SelectAll();
    Window.SetHelpContext(PageCode.HelpContext());
    ButtonBack.SetEnabled(true);
    Pages.SetActivePage(PageCode);
    MemoShopCode.SetFocus();
    // Once the box has the keyboard: a disabled Next that still had it would
    // hand it on by itself.
    ButtonNext.SetEnabled(false);
}

void WizardWindow::ButtonBackClick() {
    ButtonNext.SetEnabled(true);
    ButtonBack.SetEnabled(false);
    Pages.SetActivePage(PageStyle);
    Window.SetHelpContext(PageStyle.HelpContext());
    toolkit::Control& focus = focusBeforeNext_ ? *focusBeforeNext_ : CheckWantCustom;
    focusBeforeNext_ = nullptr;
    if (focus.Enabled())
        focus.SetFocus();
    else
        CheckWantCustom.SetFocus();
}

toolkit::Control* WizardWindow::FocusedFirstPageControl() const {
    for (toolkit::Control* control : std::initializer_list<toolkit::Control*>{
             &CheckWantCustom, &RadioShopCompact, &RadioShopFull, &ButtonShowShop, &EditShopTitle,
             &EditShopURL, &EditLogo, &ButtonHelp, &ButtonOptions, &ButtonClose, &ButtonNext})
        if (control->Focused())
            return control;
    return nullptr;
}

void WizardWindow::ButtonHelpClick() {
    help::ShowHelpTopic(Application, Pages.ActivePage().HelpContext());
}

void WizardWindow::ButtonOptionsClick() {
    (void)optionsDialog_->ShowModal();
}

void WizardWindow::ButtonCloseClick() {
    Window.Close();
}

void WizardWindow::ButtonCopyClick() {
    MemoShopCode.SelectAll();
    if (!MemoShopCode.CopyToClipboard())
        Application.ShowMessage(
            Window, "The code could not be copied: another program is using the clipboard.",
            settings::ProgramTitle, toolkit::MessageIcon::Warning);
    MemoShopCode.SetFocus();
}

void WizardWindow::MemoShopCodeEnter() {
    MemoShopCode.SelectAll();
}

void WizardWindow::ButtonShowShopClick() {
    OpenInBrowser(settings::MainDir + "shopper.htm");
}

void WizardWindow::OpenInBrowser(const std::string& path) {
    browser::OpenInBrowser(path, Application, Window, optionsDialog_->Window, profiles_);
}

} // namespace wizard
