#include "ContractFixture.h"

#include <map>

namespace toolkittest {
namespace {

using testsupport::Key;

// Counts the clicks of every button of the main window.
class KeysTest : public ClickCounting<ContractTest> {
protected:
    // Gives a press that should not come (an animated one, say) the time it
    // would take.
    void Settle() { ui->Pause(300); }
    std::vector<std::string> Walk(std::size_t steps, Key key = Key::Tab) {
        std::vector<std::string> walk{FocusName()};
        for (std::size_t i = 1; i < steps; ++i) {
            ui->Press(key);
            walk.push_back(FocusName());
        }
        return walk;
    }
    int Total() const {
        int total = 0;
        for (const auto& [name, count] : clicks)
            total += count;
        return total;
    }
};

TEST_F(KeysTest, TabWalksContainersInTheirOwnTabOrder) {
    mainWindow.Find("EditTop").SetFocus();
    const std::vector<std::string> forward{"EditTop",     "EditOther",   "EditName",  "CheckOne",
                                           "RadioB", // only the selected radio button is a stop
                                           "ButtonInner", "ButtonAfter", "ButtonAct", "ButtonNext",
                                           "ButtonAmp", // the disabled one is passed over
                                           "EditTop"};
    EXPECT_EQ(Walk(forward.size()), forward);
    EXPECT_EQ(Walk(forward.size(), Key::BackTab),
              std::vector<std::string>(forward.rbegin(), forward.rend()));

    // Selecting the other radio button makes it the stop.
    mainWindow.Get<toolkit::RadioButton>("RadioA").SetChecked(true);
    mainWindow.Find("CheckOne").SetFocus();
    ui->Press(Key::Tab);
    EXPECT_EQ(FocusName(), "RadioA");
    // The controls of a hidden page are no stops; those of the shown one are.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    mainWindow.Find("ButtonAmp").SetFocus();
    EXPECT_EQ(Walk(5), (std::vector<std::string>{"ButtonAmp", "Memo", "ButtonCopy", "ButtonAct",
                                                 "ButtonNext"}));
    EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "Tab presses nothing";
}

TEST_F(KeysTest, SwitchingPagesMovesTheFocusOffTheHiddenOne) {
    mainWindow.Find("EditName").SetFocus();
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    EXPECT_EQ(FocusName(), "Memo") << "the first stop of the page shown";
}

TEST_F(KeysTest, AltAndTheMarkedLetterPressTheButton) {
    const struct {
        char letter;
        const char* button;
    } cases[] = {
        {'a', "ButtonAct"},   {'n', "ButtonNext"},  {'c', "ButtonAmp"},
        {'i', "ButtonInner"}, {'f', "ButtonAfter"},
    };
    for (const auto& c : cases) {
        mainWindow.Find("EditTop").SetFocus();
        const int before = clicks[c.button];
        ui->PressAlt(c.letter);
        EXPECT_TRUE(Wait([&] { return clicks[c.button] == before + 1; })) << c.button;
    }
    Settle();
    const std::map<std::string, int> once{{"ButtonAct", 1},
                                          {"ButtonNext", 1},
                                          {"ButtonAmp", 1},
                                          {"ButtonInner", 1},
                                          {"ButtonAfter", 1}};
    EXPECT_EQ(clicks, once) << "each key pressed its own button, once";
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top") << "nothing typed";
}

TEST_F(KeysTest, ADoubledAmpersandIsNoAccessKey) {
    // "Fish && &Chips": the first "&" is shown, "C" is the key; "F" belongs to
    // "A&fter" only.
    ui->PressAlt('f');
    Settle();
    EXPECT_EQ(clicks["ButtonAmp"], 0);
    EXPECT_EQ(clicks["ButtonAfter"], 1);
}

TEST_F(KeysTest, ADisabledButtonIgnoresClicksAndItsKey) {
    ui->PressAlt('d');
    ui->Click(mainWindow.Name(), "ButtonOff");
    Settle();
    EXPECT_EQ(clicks["ButtonOff"], 0);
    // Enabled again, it answers both.
    mainWindow.Find("ButtonOff").SetEnabled(true);
    ui->PressAlt('d');
    EXPECT_TRUE(Wait([&] { return clicks["ButtonOff"] == 1; }));
    ui->Click(mainWindow.Name(), "ButtonOff");
    EXPECT_EQ(clicks["ButtonOff"], 2);
    // Nor does a button answer on a page that is not shown.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    ui->PressAlt('i');
    Settle();
    EXPECT_EQ(clicks["ButtonInner"], 0);
}

// Space, the button's own key, is each backend's mapping test: the system's
// input cannot give it to a button under Wine.
TEST_F(KeysTest, EnterPressesOnlyTheFocusedButton) {
    int expected = 0;
    for (const Key key : {Key::Return, Key::Enter}) {
        mainWindow.Find("ButtonNext").SetFocus();
        ui->Press(key);
        ++expected;
        EXPECT_TRUE(Wait([&] { return clicks["ButtonNext"] == expected; }))
            << (key == Key::Return ? "Return" : "Enter");
    }
    // In an edit, Enter presses nothing and the text stays.
    mainWindow.Find("EditTop").SetFocus();
    ui->Press(Key::Return);
    ui->Press(Key::Enter);
    ui->Press(Key::Escape);
    Settle();
    EXPECT_EQ(clicks["ButtonNext"], expected);
    EXPECT_EQ(Total(), expected) << "no other button was pressed";
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top");
    EXPECT_TRUE(mainWindow.Visible()) << "Escape closes nothing";
    EXPECT_EQ(FocusName(), "EditTop");
}

TEST_F(KeysTest, AnAccessKeyPressesAtOnce) {
    // What the handler changes is there for the very next key: F1, say.
    ui->PressAlt('n');
    EXPECT_EQ(clicks["ButtonNext"], 1);
    Settle();
    EXPECT_EQ(clicks["ButtonNext"], 1) << "and only once";
}

TEST_F(KeysTest, EscapePressesTheCancelButtonOfItsOwnWindow) {
    // A window with a button that Escape presses, and a multi-line box that
    // would otherwise take Escape for itself.
    FormDescription viewer = ViewerDescription();
    for (ControlDescription& c : viewer.controls)
        c.cancel = c.name == "ViewerButton";
    viewer.controls.push_back({.kind = ControlKind::Memo,
                               .name = "ViewerMemo",
                               .bounds = {8, 40, 180, 50},
                               .tabOrder = 1,
                               .readOnly = true});
    toolkit::Form& window = app->CreateForm(viewer);
    int pressed = 0;
    window.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++pressed;
    };
    ui->Press(Key::Escape);
    EXPECT_EQ(pressed, 0) << "not from another window";
    ShowActive(window);
    for (const char* focused : {"ViewerButton", "ViewerMemo"}) {
        window.Find(focused).SetFocus();
        const int before = pressed;
        ui->Press(Key::Escape);
        EXPECT_EQ(pressed, before + 1) << "with the focus in " << focused;
    }
    window.Find("ViewerButton").SetEnabled(false);
    window.Find("ViewerMemo").SetFocus();
    ui->Press(Key::Escape);
    EXPECT_EQ(pressed, 2) << "not while it is disabled";
    Settle();
    EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "the main window's buttons stay";
}

TEST_F(KeysTest, AClickRunsTheHandlerAtOnceAndTakesTheFocus) {
    ui->Click(mainWindow.Name(), "ButtonAct");
    EXPECT_EQ(clicks["ButtonAct"], 1);
    EXPECT_EQ(FocusName(), "ButtonAct") << "a click gives the button the focus";
}

} // namespace
} // namespace toolkittest
