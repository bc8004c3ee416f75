/*
 * Checks that windows and controls built from a description match it on two sides: what the
 * program reads back through the toolkit, and what the driver reports of the window as shown. The
 * fixture's tests mostly show a window first, change something through the toolkit or by a driven
 * click, then compare the sides. Focus is checked the same way, and lookups by a wrong name or
 * kind must throw. The last test stands outside the fixture because it makes its own application,
 * and a second one is refused while the first lives.
 */
#include "ContractFixture.h"

#include <cstdlib>
#include <stdexcept>

namespace toolkittest {
namespace {

// Walks the description the main window was made from and holds each entry against the toolkit's
// object and the driver's report; the trace puts the control's name into a failure.
TEST_F(ContractTest, EveryControlIsBuiltAsDescribed) {
    ShowActive(mainWindow);
    for (const ControlDescription& d : MainDescription().controls) {
        SCOPED_TRACE(d.name);
        toolkit::Control& control = mainWindow.Find(d.name);
        EXPECT_EQ(control.Name(), d.name);
        EXPECT_EQ(control.Kind(), d.kind);
        EXPECT_EQ(control.Enabled(), d.enabled);
        EXPECT_EQ(control.HelpContext(), d.helpContext);
        // Kinds without a text of their own in the toolkit skip this check, but the driver's text
        // is compared for them too further down.
        if (auto* text = dynamic_cast<toolkit::TextControl*>(&control)) {
            EXPECT_EQ(text->Text(), d.text);
        }
        const auto shown = ui->Control(mainWindow.Name(), d.name);
        // An assertion, not an expectation: the lines below dereference the result and must not
        // run when the driver found no such control.
        ASSERT_TRUE(shown.has_value());
        // An empty container in the description stands for the window itself, which the driver
        // reports by the window's name.
        EXPECT_EQ(shown->container, d.container.empty() ? "TestMain" : d.container);
        EXPECT_EQ(shown->enabled, d.enabled);
        EXPECT_EQ(shown->text, d.text);
        const toolkit::Bounds& b = shown->bounds;
        // A wrapping label is left to the exact comparison below, since it keeps its designed
        // width and breaks its text instead.
        if (d.kind == ControlKind::Label && !d.wordWrap) {
            // A one-line label grows to show its text, from the same place.
            EXPECT_EQ(b.left, d.bounds.left);
            EXPECT_EQ(b.top, d.bounds.top);
            EXPECT_EQ(b.height, d.bounds.height);
            EXPECT_GE(b.width, d.bounds.width) << "grows to its text only";
        } else {
            EXPECT_EQ(b, d.bounds);
        }
        if (d.kind == ControlKind::CheckBox || d.kind == ControlKind::RadioButton) {
            EXPECT_EQ(shown->checked, d.checked);
        }
        if (d.kind == ControlKind::Edit || d.kind == ControlKind::Memo) {
            EXPECT_EQ(shown->readOnly, d.readOnly);
        }
    }
}

// Get looks up by name and also checks the kind, while Find takes the name alone. Texts come back
// as they were written, with their ampersands and markup characters untouched.
TEST_F(ContractTest, ControlsAreFoundByNameAndKind) {
    EXPECT_EQ(mainWindow.Name(), "TestMain");
    EXPECT_EQ(mainWindow.Get<toolkit::Button>("ButtonAct").Text(), "&Act");
    EXPECT_EQ(mainWindow.Get<toolkit::Button>("ButtonAmp").Text(), "Fish && &Chips");
    EXPECT_EQ(mainWindow.Get<toolkit::PageControl>("Pages").ActivePage().Name(), "PageOne");
    EXPECT_TRUE(mainWindow.Get<toolkit::RadioButton>("RadioB").Checked());
    EXPECT_FALSE(mainWindow.Get<toolkit::RadioButton>("RadioA").Checked());
    EXPECT_FALSE(mainWindow.Get<toolkit::CheckBox>("CheckOne").Checked());
    EXPECT_EQ(mainWindow.Get<toolkit::CheckBox>("CheckOne").Text(), "Check");
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top");
    EXPECT_EQ(mainWindow.Get<toolkit::Label>("LabelName").Text(), "Name & <b>address</b>");
    EXPECT_EQ(mainWindow.Get<toolkit::GroupBox>("Group").Text(), "Entries");
    EXPECT_EQ(mainWindow.Get<toolkit::Memo>("Memo").Text(), "");
    EXPECT_EQ(mainWindow.Get<toolkit::TabSheet>("PageTwo").Name(), "PageTwo");
    EXPECT_EQ(mainWindow.Get<toolkit::Panel>("Strip").Name(), "Strip");
    EXPECT_THROW((void)mainWindow.Find("NoSuchControl"), std::out_of_range);
    EXPECT_THROW((void)mainWindow.Get<toolkit::Button>("NoSuchControl"), std::out_of_range);
    EXPECT_THROW((void)dialog.Find("ButtonAct"), std::out_of_range) << "another window's control";
}

// Kinds that share their operations are still told apart: an edit is no
// label, a check box no radio button.
TEST_F(ContractTest, AControlOfAnotherKindIsRefused) {
    for (const auto& c : KindMismatches()) {
        SCOPED_TRACE(std::string{c.asked} + " asked of " + c.name);
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared as
        // well. ADD_FAILURE does not throw, so the loop goes on to the next mismatch.
        try {
            c.get(mainWindow);
            ADD_FAILURE() << "given";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string{error.what()},
                      std::string{"TestMain: "} + c.name + " is a control of another kind");
        }
    }
}

TEST_F(ContractTest, TheWindowsHaveTheirFramesSizesAndPlaces) {
    ShowActive(mainWindow);
    const auto main = ui->Window(mainWindow.Name());
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->caption, "Test Main");
    EXPECT_EQ(mainWindow.Caption(), "Test Main");
    EXPECT_EQ(main->clientWidth, 420);
    EXPECT_EQ(main->clientHeight, 300);
    EXPECT_TRUE(main->minimizeBox);
    EXPECT_TRUE(main->maximizeBox);
    const toolkit::Bounds& area = main->workArea;
    // Compares doubled centres, which avoids halving odd sizes. A frame 427 wide in an area 1920
    // wide from 0 may stand at 746: 2 * 746 + 427 = 1919 against 1920, within the one pixel
    // allowed.
    EXPECT_LE(std::abs((2 * main->frameLeft + main->frameWidth) - (2 * area.left + area.width)), 1)
        << "centred on the screen";
    EXPECT_LE(std::abs((2 * main->frameTop + main->frameHeight) - (2 * area.top + area.height)), 1);
    EXPECT_EQ(mainWindow.HelpContext(), 500);

    ShowActive(dialog);
    const auto shown = ui->Window(dialog.Name());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->caption, "Test Dialog");
    EXPECT_EQ(shown->clientWidth, 320);
    EXPECT_EQ(shown->clientHeight, 130);
    EXPECT_FALSE(shown->minimizeBox);
    EXPECT_FALSE(shown->maximizeBox);
    // The designed place is scaled and the fraction dropped, not rounded: at a scale of 1.5, 123
    // gives 184.5 and so 184, and 145 gives 217.5 and so 217.
    EXPECT_EQ(shown->frameLeft, static_cast<int>(123 * shown->screenScale))
        << "the frame at its designed place";
    EXPECT_EQ(shown->frameTop, static_cast<int>(145 * shown->screenScale));
}

// One long run over a single window, so the order matters: later steps build on the state that
// earlier ones left.
TEST_F(ContractTest, StateChangesReachTheWindows) {
    ShowActive(mainWindow);
    // Asks the driver anew at each call, so a result shows the control after the latest change and
    // not a copy from before it.
    const auto shown = [&](const char* name) {
        return *ui->Control(mainWindow.Name(), name);
    };
    auto& check = mainWindow.Get<toolkit::CheckBox>("CheckOne");
    check.SetChecked(true);
    EXPECT_TRUE(shown("CheckOne").checked);
    EXPECT_TRUE(check.Checked());
    ui->Click(mainWindow.Name(), "CheckOne");
    EXPECT_FALSE(check.Checked()) << "a click ticks it off";

    auto& radioA = mainWindow.Get<toolkit::RadioButton>("RadioA");
    auto& radioB = mainWindow.Get<toolkit::RadioButton>("RadioB");
    radioA.SetChecked(true);
    EXPECT_TRUE(radioA.Checked());
    EXPECT_FALSE(radioB.Checked()) << "radio buttons of a container exclude each other";
    ui->Click(mainWindow.Name(), "RadioB");
    EXPECT_TRUE(radioB.Checked());
    EXPECT_FALSE(radioA.Checked()) << "by a click too";
    // Clearing the selected button must not pass the selection to the other one: afterwards the
    // container has none selected.
    radioB.SetChecked(false);
    EXPECT_FALSE(radioB.Checked()) << "the program may clear the selected one";
    EXPECT_FALSE(radioA.Checked());

    auto& button = mainWindow.Get<toolkit::Button>("ButtonAct");
    button.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(shown("ButtonAct").enabled);
    button.SetEnabled(true);
    EXPECT_TRUE(button.Enabled());
    // A control's own flag, whatever its container's state.
    mainWindow.Find("Strip").SetEnabled(false);
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(shown("Strip").enabled);
    mainWindow.Find("Strip").SetEnabled(true);

    button.SetText("Re&do");
    EXPECT_EQ(shown("ButtonAct").text, "Re&do");
    mainWindow.Get<toolkit::GroupBox>("Group").SetText("Other");
    EXPECT_EQ(shown("Group").text, "Other");
    auto& edit = mainWindow.Get<toolkit::Edit>("EditTop");
    // Longer than 32767, the largest signed 16-bit number, so a length cut to that size would show
    // up here.
    const std::string long_(40000, 'x');
    edit.SetText(long_);
    EXPECT_EQ(edit.Text(), long_) << "no length limit";
    // The escapes are the UTF-8 bytes of two accented letters; the n after the first is no hex
    // digit, so it ends the escape. Quotes and markup must come back unchanged too.
    edit.SetText("\xC3\xBCn\xC3\xAF \"quoted\" <b>");
    EXPECT_EQ(edit.Text(), "\xC3\xBCn\xC3\xAF \"quoted\" <b>");
    auto& label = mainWindow.Get<toolkit::Label>("LabelName");
    label.SetText("a && b");
    EXPECT_EQ(label.Text(), "a && b");
    EXPECT_EQ(shown("LabelName").text, "a && b");

    auto& pages = mainWindow.Get<toolkit::PageControl>("Pages");
    pages.SetActivePage(mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    EXPECT_EQ(pages.ActivePage().Name(), "PageTwo");
    EXPECT_EQ(ui->ShownPage(mainWindow.Name(), "Pages"), "PageTwo");
    // A second window is made just to own a page that this page control does not. The refused call
    // must leave the active page as it was, which the check after it confirms.
    toolkit::Form& other = app->CreateForm(OtherPagesDescription());
    EXPECT_THROW(pages.SetActivePage(other.Get<toolkit::TabSheet>("OtherPage")),
                 std::invalid_argument)
        << "a page of another page control";
    EXPECT_EQ(pages.ActivePage().Name(), "PageTwo");

    mainWindow.SetHelpContext(42);
    EXPECT_EQ(mainWindow.HelpContext(), 42);
    mainWindow.Find("EditTop").SetHelpContext(43);
    EXPECT_EQ(mainWindow.Find("EditTop").HelpContext(), 43);
}

// Asks both sides: Focused() for the toolkit's view, FocusName() for the driver's. The last step
// expects the focus on the next tab stop, not on none.
TEST_F(ContractTest, FocusIsSetAndTold) {
    ShowActive(mainWindow);
    auto& edit = mainWindow.Find("EditName");
    edit.SetFocus();
    EXPECT_TRUE(edit.Focused());
    EXPECT_EQ(FocusName(), "EditName");
    mainWindow.Find("ButtonAct").SetFocus();
    EXPECT_FALSE(edit.Focused());
    EXPECT_TRUE(mainWindow.Find("ButtonAct").Focused());
    // A control that goes grey hands the focus on.
    mainWindow.Find("ButtonAct").SetEnabled(false);
    EXPECT_EQ(FocusName(), "ButtonNext");
}

// Nothing here calls SetFocus; showing the dialog alone has to place the focus.
TEST_F(ContractTest, TheFirstControlInTabOrderHasTheFocusAtFirst) {
    ShowActive(dialog);
    EXPECT_EQ(FocusName(), "EditPath");
}

// A plain TEST, because the fixture would already hold an application and the MakeApplication call
// here would then throw.
TEST(ContractDescriptionTest, FaultyDescriptionsAreRefused) {
    auto app = testsupport::MakeApplication();
    // One application serves all the faulty descriptions, so a refused form must also leave it
    // able to make the next one.
    for (const auto& c : FaultyDescriptions())
        EXPECT_THROW((void)app->CreateForm(WithControls(c.controls)), std::invalid_argument)
            << c.fault;
    // A page control without pages has no active page to give.
    auto& form = app->CreateForm(WithControls({PageControlPC}));
    // The form itself is accepted; the error comes only when the active page is asked for.
    EXPECT_THROW((void)form.Get<toolkit::PageControl>("PC").ActivePage(), std::logic_error);
    // Relies on app from the top of the test still being alive.
    EXPECT_THROW((void)testsupport::MakeApplication(), std::logic_error)
        << "one application at a time";
}

} // namespace
} // namespace toolkittest
