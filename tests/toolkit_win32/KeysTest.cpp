#include "Win32Fixture.h"

#include <map>

namespace win32test {
namespace {

// Counts the clicks of every button of the main window.
class Win32KeysTest : public Win32ToolkitTest {
protected:
    std::map<std::string, int> clicks;

    void SetUp() override {
        Win32ToolkitTest::SetUp();
        for (const char* name : {"ButtonAct", "ButtonOff", "ButtonAmp", "ButtonNext", "ButtonInner",
                                 "ButtonAfter", "ButtonCopy"})
            mainWindow.Get<toolkit::Button>(name).OnClick = [this, name] {
                ++clicks[name];
            };
        ShowActive(mainWindow);
    }
    std::vector<std::string> Walk(std::size_t steps, std::vector<WORD> modifiers = {}) {
        std::vector<std::string> walk{FocusName()};
        for (std::size_t i = 1; i < steps; ++i) {
            Press(VK_TAB, modifiers);
            walk.push_back(FocusName());
        }
        return walk;
    }
};

TEST_F(Win32KeysTest, TabWalksContainersInTheirOwnTabOrder) {
    mainWindow.Find("EditTop").SetFocus();
    const std::vector<std::string> forward{"EditTop",     "EditOther",   "EditName",  "CheckOne",
                                           "RadioB", // only the selected radio button is a stop
                                           "ButtonInner", "ButtonAfter", "ButtonAct", "ButtonNext",
                                           "ButtonAmp", // the disabled one is passed over
                                           "EditTop"};
    EXPECT_EQ(Walk(forward.size()), forward);
    EXPECT_EQ(Walk(forward.size(), {VK_SHIFT}),
              std::vector<std::string>(forward.rbegin(), forward.rend()));

    // Selecting the other radio button makes it the stop.
    mainWindow.Get<toolkit::RadioButton>("RadioA").SetChecked(true);
    mainWindow.Find("CheckOne").SetFocus();
    Press(VK_TAB);
    EXPECT_EQ(FocusName(), "RadioA");
    // The controls of a hidden page are no stops; those of the shown one are.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    mainWindow.Find("ButtonAmp").SetFocus();
    EXPECT_EQ(Walk(5), (std::vector<std::string>{"ButtonAmp", "Memo", "ButtonCopy", "ButtonAct",
                                                 "ButtonNext"}));
    EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "Tab presses nothing";
}

TEST_F(Win32KeysTest, SwitchingPagesMovesTheFocusOffTheHiddenOne) {
    mainWindow.Find("EditName").SetFocus();
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    EXPECT_EQ(FocusName(), "Memo") << "the first stop of the page shown";
}

TEST_F(Win32KeysTest, AltAndTheMarkedLetterPressTheButton) {
    const struct {
        WORD key;
        const char* button;
    } cases[] = {
        {'A', "ButtonAct"},   {'N', "ButtonNext"},  {'C', "ButtonAmp"},
        {'I', "ButtonInner"}, {'F', "ButtonAfter"},
    };
    for (const auto& c : cases) {
        mainWindow.Find("EditTop").SetFocus();
        const int before = clicks[c.button];
        Press(c.key, {VK_MENU});
        EXPECT_TRUE(Wait([&] { return clicks[c.button] == before + 1; })) << c.button;
    }
    const std::map<std::string, int> once{{"ButtonAct", 1},
                                          {"ButtonNext", 1},
                                          {"ButtonAmp", 1},
                                          {"ButtonInner", 1},
                                          {"ButtonAfter", 1}};
    EXPECT_EQ(clicks, once) << "each key pressed its own button, once";
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top") << "nothing typed";
}

TEST_F(Win32KeysTest, ADisabledButtonIgnoresClicksAndItsKey) {
    Press('D', {VK_MENU});
    SendMessageA(W("ButtonOff"), BM_CLICK, 0, 0);
    Process(*app);
    EXPECT_EQ(clicks["ButtonOff"], 0);
    // Enabled again, it answers both.
    mainWindow.Find("ButtonOff").SetEnabled(true);
    Press('D', {VK_MENU});
    EXPECT_TRUE(Wait([&] { return clicks["ButtonOff"] == 1; }));
    SendMessageA(W("ButtonOff"), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks["ButtonOff"], 2);
    // Nor does a button answer on a page that is not shown.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    Press('I', {VK_MENU});
    EXPECT_EQ(clicks["ButtonInner"], 0);
}

TEST_F(Win32KeysTest, EnterAndSpacePressOnlyTheFocusedButton) {
    mainWindow.Find("ButtonNext").SetFocus();
    Press(VK_RETURN);
    EXPECT_TRUE(Wait([&] { return clicks["ButtonNext"] == 1; })) << "Enter";
    // Space is the system's own button's key. Typed through the input here
    // it presses nothing: the display without a window manager takes the
    // focus away from a button while it holds the mouse; sent as the input
    // would, it goes through the loop's keyboard handling all the same.
    PostMessageA(W("ButtonNext"), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(W("ButtonNext"), WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_TRUE(Wait([&] { return clicks["ButtonNext"] == 2; })) << "Space";
    const int expected = 2;
    // In an edit, Enter presses nothing and the text stays.
    mainWindow.Find("EditTop").SetFocus();
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_EQ(clicks["ButtonNext"], expected);
    int total = 0;
    for (const auto& [name, count] : clicks)
        total += count;
    EXPECT_EQ(total, expected) << "no other button was pressed";
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top");
    EXPECT_TRUE(mainWindow.Visible()) << "Escape closes nothing";
    EXPECT_EQ(FocusName(), "EditTop");
}

TEST_F(Win32KeysTest, EscapePressesTheCancelButtonOfItsOwnWindow) {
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
    toolkit::Form& window = Made(viewer);
    int pressed = 0;
    window.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++pressed;
    };
    Press(VK_ESCAPE);
    EXPECT_EQ(pressed, 0) << "not from another window";
    ShowActive(window);
    for (const char* focused : {"ViewerButton", "ViewerMemo"}) {
        window.Find(focused).SetFocus();
        const int before = pressed;
        Press(VK_ESCAPE);
        EXPECT_EQ(pressed, before + 1) << "with the focus in " << focused;
    }
    window.Find("ViewerButton").SetEnabled(false);
    window.Find("ViewerMemo").SetFocus();
    Press(VK_ESCAPE);
    EXPECT_EQ(pressed, 2) << "not while it is disabled";
    EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "the main window's buttons stay";
}

TEST_F(Win32KeysTest, AClickRunsTheHandlerAtOnceAndTakesTheFocus) {
    SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks["ButtonAct"], 1);
    EXPECT_EQ(FocusName(), "ButtonAct");
}

} // namespace
} // namespace win32test
