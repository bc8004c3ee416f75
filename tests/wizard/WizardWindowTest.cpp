/*
 * Drives the wizard's main window with clicks, keys and typed text, and checks what the user then
 * sees, what a screen reader is told and what lands on the clipboard. State is read from two
 * sides: mainWindow's controls give the program's own view, while ui, Main and FocusName give the
 * window as drawn. The fixture makes both windows before a test body runs but shows neither, so
 * each test calls ShowMain before it works the controls. Answers to message boxes and dialogs are
 * registered before the click or key that opens them; the handler sets a flag, and the test waits
 * for that flag before it goes on.
 */
#include "WizardFixture.h"
#include "options/OptionsNames.h"
#include "platform/AdFolder.h"
#include "shopcode/ServiceSettings.h"
#include "support/Layout.h"
#include "wizard/WizardNames.h"
#include "wizard/WizardWindowForm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace names = wizard::names;

namespace {

using testsupport::Key;
using toolkit::ControlKind;

// One row of the designed layout. The geometry is in the designer's units and relative to the
// parent, before any scaling for a wider font.
struct Expected {
    const char* name;
    ControlKind kind;
    const char* parent;
    toolkit::Bounds geometry;
    std::string text;
    // Only the row of Back sets this to false: the window opens on the first page, where there is
    // nothing to go back to.
    bool enabled = true;
};

// Takes the contact from shopcode::PartnerContact, so the expected text follows that constant. The
// std::string in the middle makes both + signs join strings.
const std::string PartnersContactText =
    "If your website gets at least 250,000 page views per month, please "
    "contact us at " +
    std::string{shopcode::PartnerContact} +
    " to find out how you can earn cash by placing our comparison "
    "shopper on your site.";

using testsupport::WizardTest;

// Looks up each row by name on both sides: in ui for place, text, state and container as drawn,
// and in mainWindow->Window for the kind. After the table come the facts that belong to the window
// or to single controls.
TEST_F(WizardTest, EveryControlStandsWhereTheDesignerPutIt) {
    // Bounds read left, top, width, height. ButtonNext at {592, 8, 75, 25} lies in PanelButtons,
    // which starts at 411, so its top is 419 in the window. Texts are compared letter for letter,
    // with their spelling, closing blanks and the & of the access key.
    const Expected controls[] = {
        {names::Pages, ControlKind::PageControl, names::Window, {0, 0, 688, 411}, ""},
        {names::GroupBuild,
         ControlKind::GroupBox,
         names::PageStyle,
         {20, 6, 649, 385},
         "Build Your Comparison Shopper"},
        {names::LabelIntro,
         ControlKind::Label,
         names::GroupBuild,
         {10, 20, 603, 26},
         "Our comparison shopper makes it easy for visitors to your website to find the best "
         "values on a wide variety of products, including books, music, electronics, computer "
         "hardware and software, and much more. "},
        {names::LabelCustomize,
         ControlKind::Label,
         names::GroupBuild,
         {10, 56, 608, 26},
         "You can customize the comparison shopper so it appears to be an integral part of your "
         "website--with your site's name, links to your home page, and even your logo."},
        {names::LabelValue,
         ControlKind::Label,
         names::GroupBuild,
         {10, 88, 601, 13},
         "A Comparison shopping service adds interest and value to your website -- giving your "
         "visitors a reason to return again and again!"},
        {names::LabelStyle,
         ControlKind::Label,
         names::GroupBuild,
         {12, 120, 352, 13},
         "Style of Comparsion Shopper (Click the Show in Browser button for details):"},
        {names::RadioShopCompact,
         ControlKind::RadioButton,
         names::GroupBuild,
         {388, 120, 73, 17},
         "Compact"},
        {names::RadioShopFull,
         ControlKind::RadioButton,
         names::GroupBuild,
         {468, 120, 49, 17},
         "Full"},
        {names::ButtonShowShop,
         ControlKind::Button,
         names::GroupBuild,
         {72, 150, 153, 25},
         "Show in Browser"},
        {names::CheckWantCustom,
         ControlKind::CheckBox,
         names::GroupBuild,
         {20, 184, 249, 17},
         "I want to create a custom comparison shopper"},
        {names::LabelShopTitle,
         ControlKind::Label,
         names::GroupBuild,
         {76, 206, 162, 13},
         "Title for your Comparison Shopper "},
        {names::LabelShopURL,
         ControlKind::Label,
         names::GroupBuild,
         {318, 206, 106, 13},
         "Your Home Page URL"},
        {names::EditShopTitle,
         ControlKind::Edit,
         names::GroupBuild,
         {76, 228, 225, 21},
         "MYSITE Comparison Shopper"},
        {names::EditShopURL, ControlKind::Edit, names::GroupBuild, {316, 228, 209, 21}, "http://"},
        {names::LabelLogoSize,
         ControlKind::Label,
         names::GroupBuild,
         {366, 260, 156, 13},
         "(Suggested Size: 180x180 pixels)"},
        {names::LabelLogo,
         ControlKind::Label,
         names::GroupBuild,
         {76, 262, 168, 13},
         "URL for your custom logo (Optional)"},
        {names::EditLogo, ControlKind::Edit, names::GroupBuild, {78, 276, 451, 21}, "http://"},
        {names::PanelPartners, ControlKind::Panel, names::GroupBuild, {18, 310, 607, 69}, ""},
        {names::LabelPartners,
         ControlKind::Label,
         names::PanelPartners,
         {10, 8, 332, 13},
         "Have a high traffic site? Want to earn additional revenue?"},
        {names::LabelPartnersContact,
         ControlKind::Label,
         names::PanelPartners,
         {12, 29, 566, 26},
         PartnersContactText},
        {names::GroupCode,
         ControlKind::GroupBox,
         names::PageCode,
         {16, 8, 649, 361},
         "Code to Place on Your Website"},
        {names::LabelCodeHowTo,
         ControlKind::Label,
         names::GroupCode,
         {16, 24, 605, 13},
         "The code for your comparison shopper is shown below. Simply copy this code to your "
         "home page teh Copy button below makes ."},
        {names::LabelCodeHowToEnd,
         ControlKind::Label,
         names::GroupCode,
         {16, 40, 44, 13},
         "this easy."},
        {names::MemoShopCode, ControlKind::Memo, names::GroupCode, {16, 72, 617, 241}, ""},
        {names::ButtonCopy, ControlKind::Button, names::GroupCode, {16, 326, 57, 25}, "Copy"},
        {names::PanelButtons, ControlKind::Panel, names::Window, {0, 411, 688, 41}, ""},
        {names::LabelPublisher,
         ControlKind::Label,
         names::PanelButtons,
         {26, 8, 164, 13},
         std::string{shopcode::PublisherNotice}},
        {names::LabelServiceURL,
         ControlKind::Label,
         names::PanelButtons,
         {36, 22, 140, 13},
         std::string{shopcode::ServiceHomeUrl}},
        {names::ButtonHelp, ControlKind::Button, names::PanelButtons, {240, 8, 75, 25}, "&Help"},
        {names::ButtonOptions,
         ControlKind::Button,
         names::PanelButtons,
         {320, 8, 73, 25},
         "&Options"},
        {names::ButtonClose, ControlKind::Button, names::PanelButtons, {408, 8, 75, 25}, "&Close"},
        {names::ButtonBack,
         ControlKind::Button,
         names::PanelButtons,
         {504, 8, 75, 25},
         "&< Back",
         false},
        {names::ButtonNext, ControlKind::Button, names::PanelButtons, {592, 8, 75, 25}, "Next &>"},
    };
    ShowMain();
    const auto window = ui->Window(names::Window);
    // Stops here when there is no window, since *window is read from the next step on.
    ASSERT_TRUE(window);
    // The designed layout; where the font here is wider than the
    // designer's, the designed layout scaled as a whole.
    const double scale = testsupport::LayoutScale(*window, wizard::WizardWindowDescription());
    // Decides how strict the sizes are. Without a fitted layout the scale must be exactly 1.0, so
    // a button 75 wide is expected at 75; with one, the layout may grow as a whole but not shrink.
    if (!testsupport::FittedLayoutAllowed())
        EXPECT_EQ(scale, 1.0);
    else
        EXPECT_GE(scale, 1.0);
    for (const Expected& e : controls) {
        const auto state = ui->Control(names::Window, e.name);
        // A missing control ends the test, because its state is dereferenced in the checks that
        // follow.
        ASSERT_TRUE(state) << e.name;
        EXPECT_EQ(mainWindow->Window.Find(e.name).Kind(), e.kind) << e.name;
        const toolkit::Bounds& at = state->bounds;
        // Labels that wrap, such as LabelIntro, go to the other branch and keep their designed
        // box: longer text there takes another line instead of more width.
        if (e.kind == ControlKind::Label && !state->wordWrap) {
            // One-line labels grow to their text where the font is wider
            // than the designer's, from the same place.
            testsupport::ExpectBoundsAt(at, e.geometry, scale, e.name, true);
            EXPECT_TRUE(state->wholeTextShown) << e.name << " cuts its text";
        } else {
            // A check box or a radio button may grow to its text too, where
            // a wider font stands in.
            const bool check =
                e.kind == ControlKind::CheckBox || e.kind == ControlKind::RadioButton;
            // Growth is let through only for a check box or radio button, and only under a fitted
            // layout. Edits, buttons, panels and group boxes are held to the scaled design in
            // either case.
            testsupport::ExpectBoundsAt(at, e.geometry, scale, e.name,
                                        check && testsupport::FittedLayoutAllowed());
        }
        EXPECT_EQ(state->text, e.text) << e.name;
        EXPECT_EQ(state->enabled, e.enabled) << e.name;
        // The designed container, whatever inner parts the toolkit draws it
        // with.
        ASSERT_FALSE(state->container.empty()) << e.name;
        EXPECT_EQ(state->container, e.parent) << e.name;
    }
    EXPECT_EQ(window->caption, "Pricory");
    // 688 is the designed width, and 452 is the page control's 411 plus the bottom strip's 41. At
    // a scale of 1.25 the width must be 860 exactly and the height within 2 of 565.
    EXPECT_EQ(window->clientWidth, static_cast<int>(std::lround(688 * scale)));
    EXPECT_NEAR(window->clientHeight, 452 * scale, 2);
    // The window carries the number of the page shown, 1001 here and 1002 once Next has turned the
    // page. The help tests below depend on the window following its pages.
    EXPECT_EQ(mainWindow->Window.HelpContext(), 1001);
    EXPECT_EQ(mainWindow->PageStyle.HelpContext(), 1001);
    EXPECT_EQ(mainWindow->PageCode.HelpContext(), 1002);
    EXPECT_EQ(ActivePage(), names::PageStyle);
    // From here on come the opening choices: no custom shopper, the Full style, and a code box
    // that can be read but not edited.
    EXPECT_FALSE(Main(names::CheckWantCustom).checked);
    EXPECT_TRUE(Main(names::RadioShopFull).checked);
    EXPECT_FALSE(Main(names::RadioShopCompact).checked);
    EXPECT_TRUE(Main(names::MemoShopCode).readOnly);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Main(names::LabelValue).textColor, (toolkit::Rgb{0x80, 0, 0}));
    EXPECT_EQ(Main(names::LabelPartners).textColor, (toolkit::Rgb{0, 0, 0x80}));
    EXPECT_TRUE(Main(names::LabelPartners).bold);
    EXPECT_TRUE(Main(names::LabelIntro).wordWrap);
    // A default button would answer Enter pressed in some other control. Each button is looked at
    // before and after it takes the focus, since toolkits may make a focused button the default by
    // themselves.
    for (const char* button :
         {names::ButtonHelp, names::ButtonOptions, names::ButtonClose, names::ButtonBack,
          names::ButtonNext, names::ButtonCopy, names::ButtonShowShop}) {
        EXPECT_FALSE(Main(button).defaultButton) << button;
        // Nor does one become the default while it has the focus.
        mainWindow->Window.Find(button).SetFocus();
        EXPECT_FALSE(Main(button).defaultButton) << button << ", focused";
    }
}

// Whatever font stands in for the designer's and whatever the density:
// every text whole, nothing over anything else, on both pages, and the
// window on the screen.
TEST_F(WizardTest, EveryTextIsWholeAndTheWindowIsOnTheScreen) {
    // Texts can be measured only on the page that is shown, so the fit is checked once, the page
    // is turned, and it is checked again.
    ShowMain();
    testsupport::ExpectTextsFit(*ui, wizard::WizardWindowDescription());
    const auto window = ui->Window(names::Window);
    ASSERT_TRUE(window);
    testsupport::ExpectOnTheScreen(*window, names::Window);
    // The code page with its code, as the user sees it.
    Click(names::ButtonNext);
    // Without this stop, a Next that failed to turn the page would have the first page measured
    // twice and the code page not at all.
    ASSERT_EQ(ActivePage(), names::PageCode);
    testsupport::ExpectTextsFit(*ui, wizard::WizardWindowDescription());
}

// Back is missing from the expected walk because it is disabled on the first page, and
// RadioShopCompact because Full is the selected button of the pair.
TEST_F(WizardTest, TabWalksTheFirstPageThenTheBottomStrip) {
    ShowMain();
    // Sets the starting point explicitly, so the walk does not depend on where the focus lies when
    // the window opens.
    mainWindow->CheckWantCustom.SetFocus();
    std::vector<std::string> walk{FocusName()};
    // Nine Tabs after the starting control give the ten names of the expected list.
    for (int i = 0; i < 9; ++i) {
        ui->Press(Key::Tab);
        walk.push_back(FocusName());
    }
    // Only the selected radio button of a group is visited, as on Windows.
    const std::vector<std::string> expected{
        names::CheckWantCustom, names::EditShopTitle, names::EditShopURL, names::RadioShopFull,
        names::ButtonShowShop,  names::EditLogo,      names::ButtonNext,  names::ButtonHelp,
        names::ButtonOptions,   names::ButtonClose};
    EXPECT_EQ(walk, expected);
}

TEST_F(WizardTest, NextWithTheInitialHomeAddressWarnsAndKeepsTheFirstPage) {
    ShowMain();
    // Gives the refused Next something to spoil: with an empty box, code that was wiped would look
    // the same as code left alone.
    mainWindow->MemoShopCode.SetText("earlier code");
    Click(names::CheckWantCustom);
    // The address counts only while the box is ticked. If the click missed, no warning would come
    // and the wait below would run out for the wrong reason.
    ASSERT_TRUE(mainWindow->CheckWantCustom.Checked());
    bool warned = false;
    // Must come before the click on Next: the box is modal, so the answer has to be ready when it
    // opens.
    ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
        EXPECT_EQ(box.text, "You must enter your home page URL.");
        EXPECT_EQ(box.caption, "Pricory");
        EXPECT_EQ(box.icon, testsupport::BoxIcon::Warning);
        EXPECT_EQ(box.buttons, 1);
        warned = true;
    });
    Click(names::ButtonNext);
    ASSERT_TRUE(ui->WaitFor([&] { return warned; }));
    // FocusName reads the active window, so the focus is asked for only once the main window is
    // active again after the box.
    WaitUntilMainIsActive();
    EXPECT_EQ(FocusName(), names::EditShopURL);
    EXPECT_EQ(ActivePage(), names::PageStyle);
    EXPECT_TRUE(mainWindow->ButtonNext.Enabled());
    EXPECT_FALSE(mainWindow->ButtonBack.Enabled());
    EXPECT_EQ(mainWindow->Window.HelpContext(), 1001);
    EXPECT_EQ(mainWindow->MemoShopCode.Text(), "earlier code");
    // The ad folder is part of a successful custom Next; a refused one must not have begun on it.
    EXPECT_TRUE(adFolder.calls.empty());
}

// An empty address, a title made of quotes and a percent sign, and a one-letter logo address: with
// the check box clear none of them counts. The page turns without a warning and the code carries
// its standard title.
TEST_F(WizardTest, NextWithoutTheCheckBoxAlwaysGivesTheStandardCode) {
    ShowMain();
    mainWindow->EditShopURL.SetText("");
    mainWindow->EditShopTitle.SetText("\"%s\"");
    mainWindow->EditLogo.SetText("x");
    Click(names::ButtonNext);
    EXPECT_EQ(ActivePage(), names::PageCode);
    EXPECT_FALSE(mainWindow->ButtonNext.Enabled());
    EXPECT_TRUE(mainWindow->ButtonBack.Enabled());
    EXPECT_EQ(mainWindow->Window.HelpContext(), 1002);
    const std::string code = mainWindow->MemoShopCode.Text();
    EXPECT_NE(code.find("name=\"title\" value=\"Gleanix\">\r\n"), std::string::npos);
    // Full, the style selected at the start, gives size 16. The closing quote matters in the
    // search, as size="1 alone would match the Compact code too.
    EXPECT_NE(code.find("size=\"16\""), std::string::npos);
    // The standard code touches no ad folder, unlike the custom code in the next test.
    EXPECT_TRUE(adFolder.calls.empty());
}

// Goes Next, Back, Next with the title changed in between. The second code must replace the first
// in the box, and Back by itself must change neither the entries nor the code.
TEST_F(WizardTest, NextBackNextShowsOnlyTheNewestCode) {
    ShowMain();
    Click(names::CheckWantCustom);
    Click(names::RadioShopCompact);
    mainWindow->EditShopURL.SetText("http://www.example.com/");
    mainWindow->EditShopTitle.SetText("First title");
    Click(names::ButtonNext);
    ASSERT_EQ(ActivePage(), names::PageCode);
    const std::string first = mainWindow->MemoShopCode.Text();
    EXPECT_NE(first.find("First title"), std::string::npos);
    Click(names::ButtonBack);
    EXPECT_EQ(ActivePage(), names::PageStyle);
    EXPECT_TRUE(mainWindow->ButtonNext.Enabled());
    EXPECT_FALSE(mainWindow->ButtonBack.Enabled());
    EXPECT_EQ(mainWindow->Window.HelpContext(), 1001);
    // Back keeps every entry and the code.
    EXPECT_TRUE(mainWindow->CheckWantCustom.Checked());
    EXPECT_TRUE(mainWindow->RadioShopCompact.Checked());
    EXPECT_EQ(mainWindow->EditShopURL.Text(), "http://www.example.com/");
    EXPECT_EQ(mainWindow->MemoShopCode.Text(), first);
    mainWindow->EditShopTitle.SetText("Second title");
    Click(names::ButtonNext);
    const std::string second = mainWindow->MemoShopCode.Text();
    EXPECT_EQ(second.find("First title"), std::string::npos);
    EXPECT_NE(second.find("Second title"), std::string::npos);
    // This custom code has 35 line ends, so a second code added after the first would count 70.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 35) << "one code, not two";
    EXPECT_NE(second.find("size=\"1\""), std::string::npos);
    // Each Next makes the ad folder's levels and copies the two files.
    EXPECT_EQ(adFolder.calls.size(), 2 * (platform::AdFolderLevels(settings::MainDir).size() + 2))
        << "the ad folder is filled on each Next";
}

TEST_F(WizardTest, CopyPutsTheWholeCodeOnTheClipboardWhateverIsSelected) {
    ShowMain();
    Click(names::ButtonNext);
    const std::string code = mainWindow->MemoShopCode.Text();
    // Starts from a partial selection, which Copy has to widen to the whole code and not copy as
    // it stands.
    ui->Select(names::Window, names::MemoShopCode, 5, 20);
    // Empties the clipboard so that text left there earlier cannot pass for the result of Copy.
    ui->ClearClipboard();
    Click(names::ButtonCopy);
    EXPECT_EQ(ui->Clipboard(), code);
    EXPECT_EQ(mainWindow->MemoShopCode.SelectedText(), code);
    EXPECT_EQ(FocusName(), names::MemoShopCode);
    // The line end after the last line belongs to the code and has to reach the clipboard with it.
    EXPECT_TRUE(code.ends_with("<!-- Comparison Shopper End -->\r\n"));
}

// The entries are UTF-8 bytes. The title's literal is broken before its d because a hex escape
// takes in each hex digit that follows it, and d is one.
TEST_F(WizardTest, CharactersOutsideAsciiReachTheCodeAndTheClipboardAsReferences) {
    // Letters of several code pages at once and beyond any of them: no code
    // page of the system holds them all, and still each is the character
    // typed, in the box and in the code.
    const std::string title = "\xC5\x81\xC3\xB3"
                              "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9";
    // Characters beyond ASCII appear as their decimal code points: the bytes C5 81 are U+0141,
    // which is 321, hence &#321;. ASCII characters such as the d, the blanks and Caf stay as
    // typed.
    const std::string titleInCode = "&#321;&#243;d&#378; &#26085;&#26412; Caf&#233;";
    // 13 characters in 14 bytes: long enough.
    const std::string home = "http://\xC3\xA9.com/";
    ShowMain();
    Click(names::CheckWantCustom);
    // Typed through the driver and not set with SetText, so the way from the keyboard into the box
    // is tested too. Afterwards the box must hold the new title alone, without the text it opened
    // with.
    ui->TypeInto(names::Window, names::EditShopTitle, title);
    ui->TypeInto(names::Window, names::EditShopURL, home);
    EXPECT_EQ(mainWindow->EditShopTitle.Text(), title);
    EXPECT_EQ(Main(names::EditShopTitle).text, title);
    EXPECT_EQ(mainWindow->EditShopURL.Text(), home);
    Click(names::ButtonNext);
    ASSERT_EQ(ActivePage(), names::PageCode);
    const std::string code = mainWindow->MemoShopCode.Text();
    EXPECT_NE(code.find("name=\"title\" value=\"" + titleInCode + "\">\r\n"), std::string::npos)
        << code;
    EXPECT_NE(code.find("name=\"home\" value=\"http://&#233;.com/\">\r\n"), std::string::npos)
        << code;
    // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
    // pass as less than 0x80.
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << "the code is ASCII";
    // The box as drawn reports its line ends as a bare \n, while the program's own text has \r\n,
    // so a converted copy is compared. The clipboard check below uses the unconverted code.
    std::string shown = code;
    // Each pass makes the string one character shorter, so the loop ends.
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
        shown.replace(at, 2, "\n");
    EXPECT_EQ(Main(names::MemoShopCode).text, shown);
    ui->ClearClipboard();
    Click(names::ButtonCopy);
    EXPECT_EQ(ui->Clipboard(), code);
}

TEST_F(WizardTest, TabIntoTheCodeBoxSelectsAllAndTypingChangesNothing) {
    ShowMain();
    Click(names::ButtonNext);
    const std::string code = mainWindow->MemoShopCode.Text();
    // Back is enabled on the code page, so it can take the focus and serve as a known place to
    // leave the bottom strip from.
    mainWindow->ButtonBack.SetFocus();
    ui->Press(Key::BackTab);
    // From the bottom strip, backwards, the page comes next.
    for (int i = 0; i < 6 && FocusName() != names::MemoShopCode; ++i)
        ui->Press(Key::Tab);
    ASSERT_EQ(FocusName(), names::MemoShopCode);
    EXPECT_EQ(mainWindow->MemoShopCode.SelectedText(), code);
    // All of the code is selected at this point, so in a box that took edits the first letter or
    // Delete would wipe it out.
    ui->TypeKeys("typed");
    ui->Press(Key::Delete);
    EXPECT_EQ(mainWindow->MemoShopCode.Text(), code);
}

// However Next is pressed, the code page opens with the code box focused and
// wholly selected (so that a screen reader tells the code and Ctrl+C copies
// it), and Back gives the keyboard back to where it was before Next. Whether
// a click or an access key first takes the keyboard to the button is the
// system's choice: back on the box or on the button, both are where the user
// was.
TEST_F(WizardTest, NextFocusesTheCodeAndBackGivesTheFocusBack) {
    ShowMain();
    // Each row pairs a way of pressing Next with the control that has the keyboard beforehand.
    // Space presses whatever button is focused, so its row starts on Next itself; the access key
    // rows start in a text box and on a radio button, which handle keys differently.
    const struct {
        const char* how;
        const char* focusedBefore;
        std::function<void()> pressNext;
    } cases[] = {
        {"the mouse", names::EditLogo,
         [this] {
             Click(names::ButtonNext);
         }},
        {"Space on the button", names::ButtonNext,
         [this] {
             ui->Press(Key::Space);
         }},
        {"its access key from a box", names::EditShopTitle,
         [this] {
             // The > is the character marked by & in the caption "Next &>".
             ui->PressAlt('>');
         }},
        {"its access key from a radio button", names::RadioShopFull,
         [this] {
             ui->PressAlt('>');
         }},
    };
    // Every pass ends with Back and a check that the first page is shown, so the next way starts
    // from the same page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ui->Focus(names::Window, c.focusedBefore);
        // Waits until the focus has really arrived, since a key sent earlier would go to another
        // control.
        ASSERT_TRUE(ui->WaitFor([&] { return FocusName() == c.focusedBefore; }));
        c.pressNext();
        ASSERT_TRUE(ui->WaitFor([&] { return ActivePage() == names::PageCode; }));
        EXPECT_TRUE(ui->WaitFor([&] { return FocusName() == names::MemoShopCode; }))
            << "the focus is on " << FocusName();
        EXPECT_EQ(mainWindow->MemoShopCode.SelectedText(), mainWindow->MemoShopCode.Text());
        Click(names::ButtonBack);
        ASSERT_EQ(ActivePage(), names::PageStyle);
        // Waits instead of looking once, as the focus may settle only after the page has turned.
        EXPECT_TRUE(ui->WaitFor([&] {
            const std::string focus = FocusName();
            return focus == c.focusedBefore || focus == names::ButtonNext;
        })) << "the focus is on "
            << FocusName();
    }
}

// Asks for help three times on each page: with the button, and with F1 from a control on the page
// and from one in the bottom strip. The topic has to follow the page shown, not the way of asking
// or the focused control.
TEST_F(WizardTest, HelpShowsThePageTopicFromButtonAndF1) {
    ShowMain();
    Click(names::ButtonHelp);
    mainWindow->EditShopTitle.SetFocus();
    ui->Press(Key::F1);
    mainWindow->ButtonOptions.SetFocus();
    ui->Press(Key::F1);
    Click(names::ButtonNext);
    Click(names::ButtonHelp);
    mainWindow->ButtonClose.SetFocus();
    ui->Press(Key::F1);
    ui->Focus(names::Window, names::MemoShopCode);
    ui->Press(Key::F1);
    const std::string file = settings::MainDir + "pricory.hlp>proc1";
    // The list is compared in order and in full, so a request that is lost or told twice fails as
    // well.
    const std::vector<std::pair<std::string, int>> expected{
        {file, 1001}, {file, 1001}, {file, 1001}, {file, 1002}, {file, 1002}, {file, 1002}};
    EXPECT_EQ(helpShown, expected);
}

// There is deliberately no wait between the two keys. F1 must find the page already turned, and so
// give 1002 and not 1001.
TEST_F(WizardTest, F1RightAfterTheAccessKeyOfNextShowsTheCodePagesTopic) {
    ShowMain();
    for (const char* focused : {names::CheckWantCustom, names::EditShopTitle, names::ButtonNext}) {
        ui->Focus(names::Window, focused);
        ui->PressAlt('>');
        ui->Press(Key::F1);
        // Calling back() on an empty vector is undefined, so the test stops here if no help was
        // asked for.
        ASSERT_FALSE(helpShown.empty()) << focused;
        EXPECT_EQ(helpShown.back().second, 1002) << "with the focus on " << focused;
        EXPECT_EQ(ActivePage(), names::PageCode);
        Click(names::ButtonBack);
        ASSERT_EQ(ActivePage(), names::PageStyle);
    }
}

// Presses each bottom button by the character marked in its caption. Close comes last because it
// takes away the window the other keys need.
TEST_F(WizardTest, AccessKeysPressTheBottomButtons) {
    ShowMain();
    ui->PressAlt('>');
    ASSERT_TRUE(ui->WaitFor([&] { return ActivePage() == names::PageCode; }));
    ui->PressAlt('<');
    ASSERT_TRUE(ui->WaitFor([&] { return ActivePage() == names::PageStyle; }));
    ui->PressAlt('h');
    ASSERT_TRUE(ui->WaitFor([&] { return helpShown.size() == 1; }));
    // Back is disabled on the first page, so its key does nothing.
    ui->PressAlt('<');
    // Nothing happening gives no event to wait for, so the key gets a fixed time to show an effect
    // before the page is checked.
    ui->Pause(300);
    EXPECT_EQ(ActivePage(), names::PageStyle);
    bool opened = false;
    // The flag is set before the dialog is closed, so it does not tell that the dialog has gone.
    // Hence the wait for the main window before the next access key.
    ui->AnswerNextWindow([&](const std::string& window) {
        opened = window == options::names::Window;
        ui->CloseBox(window);
    });
    ui->PressAlt('o');
    ASSERT_TRUE(ui->WaitFor([&] { return opened; }));
    WaitUntilMainIsActive();
    ui->PressAlt('c');
    EXPECT_TRUE(ui->WaitFor([&] { return !MainVisible(); }));
}

// Opens Options from the code page three times and closes it by OK, by Cancel and by its close
// box. None of the three may turn the page, make the code anew or reset an entry.
TEST_F(WizardTest, TheOptionsDialogLeavesTheWindowAsItWas) {
    ShowMain();
    Click(names::CheckWantCustom);
    mainWindow->EditShopURL.SetText("http://www.example.com/");
    Click(names::ButtonNext);
    const std::string code = mainWindow->MemoShopCode.Text();
    // All three take the window's name so that they fit one type, though only the close box uses
    // it.
    const auto closers = std::vector<std::function<void(const std::string&)>>{
        [&](const std::string&) { ClickIn(options::names::ButtonOk); },
        [&](const std::string&) { ClickIn(options::names::ButtonCancel); },
        [&](const std::string& dialog) { ui->CloseBox(dialog); },
    };
    for (const auto& close : closers) {
        bool closed = false;
        ui->AnswerNextWindow([&](const std::string& dialog) {
            EXPECT_EQ(dialog, options::names::Window);
            close(dialog);
            closed = true;
        });
        Click(names::ButtonOptions);
        // Both halves are needed: closed tells that the handler has run, and AnyModalOpen that the
        // dialog is really gone.
        ASSERT_TRUE(ui->WaitFor([&] { return closed && !ui->AnyModalOpen(); }));
        EXPECT_EQ(ActivePage(), names::PageCode);
        EXPECT_FALSE(mainWindow->ButtonNext.Enabled());
        EXPECT_TRUE(mainWindow->ButtonBack.Enabled());
        EXPECT_EQ(mainWindow->Window.HelpContext(), 1002);
        EXPECT_EQ(mainWindow->MemoShopCode.Text(), code);
        EXPECT_TRUE(mainWindow->CheckWantCustom.Checked());
        EXPECT_EQ(mainWindow->EditShopURL.Text(), "http://www.example.com/");
    }
}

// An exception leaving a handler must end up as a message box with the exception's text, under the
// title the fixture gave the application.
TEST_F(WizardTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    ShowMain();
    // Takes the place of the handler the fixture set in Start, so helpShown gets no entries in
    // this test.
    application->SetHelpHandler([](const std::string&, int) {
        throw std::runtime_error("the help cannot be shown");
    }); // Help now fails inside its handler
    bool shown = false;
    ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
        EXPECT_EQ(box.caption, "Pricory");
        EXPECT_EQ(box.text, "the help cannot be shown");
        shown = true;
    });
    Click(names::ButtonHelp);
    ASSERT_TRUE(ui->WaitFor([&] { return shown && !ui->AnyModalOpen(); }));
    // An ordinary action after the error shows that the window still answers.
    Click(names::ButtonNext);
    EXPECT_EQ(ActivePage(), names::PageCode);
}

// The same window object is shown, closed and shown again, so closing must hide it without ending
// its use, and Run must work a second time.
TEST_F(WizardTest, CloseEndsTheMessageLoop) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "shown again, to be closed by the close box"
                              : "shown, to be closed by the Close button");
        // Shown again at once after it closed, sooner than any user could:
        // the driver lets the display tell of the hiding first.
        ShowMain();
        // Run does not return until the window closes, so the closing has to be scheduled
        // beforehand and happens inside the loop. The lambda holds closeBox by reference, which is
        // sound because Run returns within the same pass.
        ui->Soon(
            [&] {
                if (closeBox)
                    ui->CloseBox(names::Window);
                else
                    Click(names::ButtonClose);
            },
            50);
        application->Run(); // returns only when the main window has closed
        EXPECT_FALSE(MainVisible());
    }
}

using ScreenReaderTest = testsupport::WizardTest;

// ScreenReaderTest is another name for the same fixture, which lists these tests as a suite of
// their own. A control must be announced by its describing text even where that text belongs to
// another control.
TEST_F(ScreenReaderTest, EachBoxIsNamedByTheLabelThatDescribesIt) {
    ShowMain();
    // A null label marks a box named in some other way: the code box by the caption of the group
    // box around it, the check box by its own text.
    const struct {
        const char* control;
        const char* name;
        const char* label; // told as its label too
    } cases[] = {
        {names::EditShopTitle, "Title for your Comparison Shopper", names::LabelShopTitle},
        {names::EditShopURL, "Your Home Page URL", names::LabelShopURL},
        {names::EditLogo, "URL for your custom logo (Optional)", names::LabelLogo},
        {names::MemoShopCode, "Code to Place on Your Website", nullptr},
        {names::CheckWantCustom, "I want to create a custom comparison shopper", nullptr},
    };
    for (const auto& c : cases) {
        const auto control = ui->Control(names::Window, c.control);
        ASSERT_TRUE(control) << c.control;
        // The label over the title box ends in a blank, but the name told to the reader must not.
        EXPECT_EQ(control->accessibleName, c.name) << c.control;
        // Rows without a label are skipped, as a null pointer cannot be compared as text.
        if (c.label) {
            EXPECT_EQ(control->accessibleLabel, c.label) << c.control;
        }
    }
}

// Beyond the names of the boxes: what the windows and the promotion panel
// are, and what the style buttons answer.
TEST_F(ScreenReaderTest, WindowsPanelsAndButtonsSayWhatTheyAre) {
    ShowMain();
    EXPECT_EQ(ui->Window(names::Window)->accessibleRole, testsupport::AccessibleRole::Window);
    const auto panel = ui->Control(names::Window, names::PanelPartners);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->accessibleRole, testsupport::AccessibleRole::Panel);
    // The panel has no text of its own, so its name is the question on its first label.
    EXPECT_EQ(panel->accessibleName, "Have a high traffic site? Want to earn additional revenue?");
    // The question each style button answers is told with it: as its
    // description, or as its label, which a reader says as the name of the
    // buttons' group (where a reader says both, the question once is enough).
    for (const char* radio : {names::RadioShopCompact, names::RadioShopFull}) {
        const auto state = ui->Control(names::Window, radio);
        ASSERT_TRUE(state) << radio;
        EXPECT_TRUE(state->accessibleDescription ==
                        "Style of Comparsion Shopper (Click the Show in Browser button for "
                        "details):" ||
                    state->accessibleLabel == names::LabelStyle)
            << radio << ": described as \"" << state->accessibleDescription << "\", labelled by \""
            << state->accessibleLabel << "\"";
    }
    bool seen = false;
    // The presence check comes first in the condition, so a dialog that cannot be found fails with
    // its name and is not dereferenced.
    ui->AnswerNextWindow([&](const std::string& dialog) {
        const auto window = ui->Window(dialog);
        EXPECT_TRUE(window && window->accessibleRole == testsupport::AccessibleRole::Dialog)
            << dialog;
        // Set before Cancel is clicked, because that click closes the dialog; the wait below then
        // makes sure it has gone.
        seen = true;
        ClickIn(options::names::ButtonCancel);
    });
    Click(names::ButtonOptions);
    EXPECT_TRUE(ui->WaitFor([&] { return seen && !ui->AnyModalOpen(); }));
}

} // namespace
