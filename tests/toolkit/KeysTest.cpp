#include "ToolkitFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace toolkittest {
namespace {

// Counts the clicks of every button of the main window.
class KeysTest : public ToolkitTest {
protected:
    std::map<std::string, int> clicks;

    void SetUp() override {
        ToolkitTest::SetUp();
        for (const char* name : {"ButtonAct", "ButtonOff", "ButtonAmp", "ButtonNext", "ButtonInner",
                                 "ButtonAfter", "ButtonCopy"})
            mainWindow.Get<toolkit::Button>(name).OnClick = [this, name] {
                ++clicks[name];
            };
        ShowActive(mainWindow);
    }
    // Gives a press that should not come (Qt's own animated one, say) the
    // time it would take.
    static void Settle() { QTest::qWait(300); }
};

TEST_F(KeysTest, AltAndTheMarkedLetterPressTheButton) {
    const struct {
        Qt::Key key;
        const char* button;
    } cases[] = {
        {Qt::Key_A, "ButtonAct"},   {Qt::Key_N, "ButtonNext"},  {Qt::Key_C, "ButtonAmp"},
        {Qt::Key_I, "ButtonInner"}, {Qt::Key_F, "ButtonAfter"},
    };
    for (const auto& c : cases) {
        mainWindow.Find("EditTop").SetFocus();
        const int before = clicks[c.button];
        Key(c.key, Qt::AltModifier);
        EXPECT_TRUE(testsupport::WaitFor([&] { return clicks[c.button] == before + 1; }))
            << c.button;
    }
    Settle();
    const std::map<std::string, int> once{{"ButtonAct", 1},
                                          {"ButtonNext", 1},
                                          {"ButtonAmp", 1},
                                          {"ButtonInner", 1},
                                          {"ButtonAfter", 1}};
    EXPECT_EQ(clicks, once) << "each key pressed its own button, once";
}

TEST_F(KeysTest, ADoubledAmpersandIsNoAccessKey) {
    // "Fish && &Chips": the first "&" is shown, "C" is the key; "F" belongs to
    // "A&fter" only.
    Key(Qt::Key_F, Qt::AltModifier);
    Settle();
    EXPECT_EQ(clicks["ButtonAmp"], 0);
    EXPECT_EQ(clicks["ButtonAfter"], 1);
}

TEST_F(KeysTest, ADisabledButtonIgnoresClicksAndItsKey) {
    Key(Qt::Key_D, Qt::AltModifier);
    QTest::mouseClick(W("ButtonOff"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(clicks["ButtonOff"], 0);
    // Enabled again, it answers both.
    mainWindow.Find("ButtonOff").SetEnabled(true);
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(testsupport::WaitFor([&] { return clicks["ButtonOff"] == 1; }));
    QTest::mouseClick(W("ButtonOff"), Qt::LeftButton);
    EXPECT_EQ(clicks["ButtonOff"], 2);
    // Nor does a button answer on a page that is not shown.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    Key(Qt::Key_I, Qt::AltModifier);
    Settle();
    EXPECT_EQ(clicks["ButtonInner"], 0);
}

TEST_F(KeysTest, EnterAndSpacePressOnlyTheFocusedButton) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{Qt::Key_Return, Qt::NoModifier},
                   {Qt::Key_Enter, Qt::KeypadModifier},
                   {Qt::Key_Space, Qt::NoModifier}};
    int expected = 0;
    for (const auto& p : presses) {
        mainWindow.Find("ButtonNext").SetFocus();
        Key(p.key, p.modifiers);
        ++expected;
        EXPECT_TRUE(testsupport::WaitFor([&] { return clicks["ButtonNext"] == expected; }))
            << p.key;
    }
    // In an edit, Enter presses nothing and the text stays.
    mainWindow.Find("EditTop").SetFocus();
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(clicks["ButtonNext"], expected);
    int total = 0;
    for (const auto& [name, count] : clicks)
        total += count;
    EXPECT_EQ(total, expected) << "no other button was pressed";
    EXPECT_EQ(mainWindow.Get<toolkit::Edit>("EditTop").Text(), "top");
    EXPECT_TRUE(mainWindow.Visible()) << "Escape closes nothing";
}

TEST_F(KeysTest, AnAccessKeyPressesAtOnce) {
    // What the handler changes is there for the very next key: F1, say.
    Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks["ButtonNext"], 1);
    Settle();
    EXPECT_EQ(clicks["ButtonNext"], 1) << "and only once";
}

TEST_F(KeysTest, EscapePressesTheCancelButtonOfItsOwnWindow) {
    FormDescription viewer = ViewerDescription();
    for (ControlDescription& c : viewer.controls)
        c.cancel = c.name == "ViewerButton";
    toolkit::Form& window = app->CreateForm(viewer);
    int pressed = 0;
    window.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++pressed;
    };
    Key(Qt::Key_Escape);
    EXPECT_EQ(pressed, 0) << "not from another window";
    ShowActive(window);
    Key(Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    window.Find("ViewerButton").SetEnabled(false);
    Key(Qt::Key_Escape);
    EXPECT_EQ(pressed, 1) << "not while it is disabled";
    Settle();
    EXPECT_EQ(clicks, (std::map<std::string, int>{})) << "the main window's buttons stay";
}

TEST_F(KeysTest, AClickRunsTheHandlerAtOnce) {
    QTest::mouseClick(W("ButtonAct"), Qt::LeftButton);
    EXPECT_EQ(clicks["ButtonAct"], 1);
    EXPECT_EQ(FocusName(), "ButtonAct") << "a click gives the button the focus";
}

} // namespace
} // namespace toolkittest
