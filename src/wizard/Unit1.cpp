/*
 * Runs a two-page wizard: the entries on T4 are composed into shop code, which is shown on T5 for
 * copying. The constructor makes the window from Form1Description, looks its controls up by name,
 * fills the shared app::MainDir and browser::BrowserPath and hooks the events up last. Next and
 * Back work as a pair: they switch page, help context and the enabled button together, and pass
 * the focus to return to through focusBeforeNext_.
 */
#include "wizard/Unit1.h"

#include "app/Help.h"
#include "app/Program.h"
#include "app/Settings.h"
#include "browser/BrowserPath.h"
#include "browser/OpenInBrowser.h"
#include "browser/Unit2.h"
#include "platform/AdFolder.h"
#include "wizard/Unit1Form.h"

namespace wizard {

// Window is declared before the control references in the class, so it is initialised first and
// Get can search it. The names are plain strings that must match those in Form1Description; the
// compiler does not check them.
TForm1::TForm1(toolkit::Application& application, const platform::ProfileFiles& profiles,
               shopcode::AdFolderFiles& adFolderFiles)
    : Application(application), Window(application.CreateForm(Form1Description())),
      PageControl1(Window.Get<toolkit::PageControl>("PageControl1")),
      T4(Window.Get<toolkit::TabSheet>("T4")), T5(Window.Get<toolkit::TabSheet>("T5")),
      CheckWantCustom(Window.Get<toolkit::CheckBox>("CheckWantCustom")),
      RadioShopCompact(Window.Get<toolkit::RadioButton>("RadioShopCompact")),
      RadioShopFull(Window.Get<toolkit::RadioButton>("RadioShopFull")),
      ButtonShowShop(Window.Get<toolkit::Button>("ButtonShowShop")),
      EditShopTitle(Window.Get<toolkit::Edit>("EditShopTitle")),
      EditShopURL(Window.Get<toolkit::Edit>("EditShopURL")),
      EditLogo(Window.Get<toolkit::Edit>("EditLogo")),
      MemoShopCode(Window.Get<toolkit::Memo>("MemoShopCode")),
      Button1(Window.Get<toolkit::Button>("Button1")),
      Button7(Window.Get<toolkit::Button>("Button7")),
      Button9(Window.Get<toolkit::Button>("Button9")),
      Button14(Window.Get<toolkit::Button>("Button14")),
      ButtonBack(Window.Get<toolkit::Button>("ButtonBack")),
      ButtonNext(Window.Get<toolkit::Button>("ButtonNext")), profiles_(profiles),
      adFolderFiles_(adFolderFiles) {
    PageControl1.SetActivePage(T4);
    // Must come before SetHelpFile below, which builds its path from it. The Next and Show in
    // Browser handlers read it later too. File names are appended with no separator added.
    app::MainDir = app::ReadMainDir(profiles_);
    // The browser chosen in an earlier run, so that detection does not
    // replace it with the desktop's.
    browser::BrowserPath = browser::RecordedBrowser(profiles_);
    Application.SetHelpFile(app::MainDir + "pricory.hlp>proc1");
    // The Options and Show in Browser handlers dereference this pointer without a check, so it is
    // filled before they are connected.
    formOptions_ = std::make_unique<browser::TFormOptions>(Application, profiles_);
    // Last, so that a window that failed to build leaves no handler behind
    // that points at a form which never was.
    ConnectHandlers();
}

TForm1::~TForm1() {
    // The handlers capture this, so each one set in ConnectHandlers needs its reset here: seven
    // buttons, and the memo below.
    for (toolkit::Button* button :
         {&ButtonNext, &ButtonBack, &Button7, &Button9, &Button14, &Button1, &ButtonShowShop})
        button->OnClick = nullptr;
    MemoShopCode.OnEnter = nullptr;
}

void TForm1::ConnectHandlers() {
    ButtonNext.OnClick = [this] {
        ButtonNextClick();
    };
    ButtonBack.OnClick = [this] {
        ButtonBackClick();
    };
    Button7.OnClick = [this] {
        Button7Click();
    };
    Button9.OnClick = [this] {
        Button9Click();
    };
    Button14.OnClick = [this] {
        Button14Click();
    };
    Button1.OnClick = [this] {
        Button1Click();
    };
    ButtonShowShop.OnClick = [this] {
        ButtonShowShopClick();
    };
    MemoShopCode.OnEnter = [this] {
        MemoShopCodeEnter();
    };
}

void TForm1::ButtonNextClick() {
    // Noted before the page changes: disabling Next hands the focus on, and
    // Back gives it back to where the user was.
    focusBeforeNext_ = FocusedFirstPageControl();
    // The style travels as one flag: Compact checked or not. RadioShopFull is not read.
    const shopcode::ShopEntries entries{CheckWantCustom.Checked(), RadioShopCompact.Checked(),
                                        EditShopTitle.Text(), EditShopURL.Text(), EditLogo.Text()};
    // The wizard's rule: a failure of the ad folder shows only by its effect.
    const auto result = shopcode::ComposeShopCode(
        entries, app::MainDir, platform::AdFolderLevels(app::MainDir), adFolderFiles_);
    // Tested before std::get below, which would throw on the other alternative. On this path the
    // page, the buttons and the help context stay as they were, so the user can correct the URL
    // and press Next again.
    if (std::holds_alternative<shopcode::HomeUrlTooShort>(result)) {
        Application.ShowMessage(Window, "You must enter your home page URL.", app::ProgramTitle,
                                toolkit::MessageIcon::Warning);
        EditShopURL.SetFocus();
        return;
    }
    MemoShopCode.SetText(std::get<shopcode::ShopCode>(result).text);
    Window.SetHelpContext(T5.HelpContext());
    PageControl1.SetActivePage(T5);
    ButtonNext.SetEnabled(false);
    ButtonBack.SetEnabled(true);
    // The code is what the new page is about: a screen reader tells it, and
    // the whole text is selected for Ctrl+C.
    MemoShopCode.SetFocus();
}

// Next is enabled before the focus is restored because it is often the remembered control itself:
// clicked with the keyboard on it, it was then disabled by ButtonNextClick, and would fail the
// Enabled test below. T4 is likewise shown before one of its controls gets the focus.
void TForm1::ButtonBackClick() {
    ButtonNext.SetEnabled(true);
    ButtonBack.SetEnabled(false);
    PageControl1.SetActivePage(T4);
    Window.SetHelpContext(T4.HelpContext());
    // Null when no listed control had the keyboard; the check box then stands in.
    toolkit::Control& focus = focusBeforeNext_ ? *focusBeforeNext_ : CheckWantCustom;
    focusBeforeNext_ = nullptr;
    if (focus.Enabled())
        focus.SetFocus();
    else
        CheckWantCustom.SetFocus();
}

toolkit::Control* TForm1::FocusedFirstPageControl() const {
    // The controls of T4 and the strip's buttons except Back, which is disabled while T4 shows. A
    // focusable control added there but not here would send Back to CheckWantCustom.
    for (toolkit::Control* control : std::initializer_list<toolkit::Control*>{
             &CheckWantCustom, &RadioShopCompact, &RadioShopFull, &ButtonShowShop, &EditShopTitle,
             &EditShopURL, &EditLogo, &Button7, &Button9, &Button14, &ButtonNext})
        if (control->Focused())
            return control;
    return nullptr;
}

void TForm1::Button7Click() {
    app::ShowHelpTopic(Application, PageControl1.ActivePage().HelpContext());
}

void TForm1::Button9Click() {
    (void)formOptions_->ShowModal();
}

void TForm1::Button14Click() {
    Window.Close();
}

void TForm1::Button1Click() {
    // Replaces a partial selection the user may have made, so the whole code is selected before
    // the copy.
    MemoShopCode.SelectAll();
    if (!MemoShopCode.CopyToClipboard())
        Application.ShowMessage(
            Window, "The code could not be copied: another program is using the clipboard.",
            app::ProgramTitle, toolkit::MessageIcon::Warning);
    MemoShopCode.SetFocus();
}

void TForm1::MemoShopCodeEnter() {
    MemoShopCode.SelectAll();
}

void TForm1::ButtonShowShopClick() {
    OpenInBrowser(app::MainDir + "shopper.htm");
}

void TForm1::OpenInBrowser(const std::string& path) {
    browser::OpenInBrowser(path, Application, Window, *formOptions_, profiles_);
}

} // namespace wizard
