#include "ToolkitFixture.h"

#include <QPushButton>

namespace toolkittest {
namespace {

// Space, a button's own key in Qt, presses the button that has the focus
// and only that one.
TEST_F(ToolkitTest, SpacePressesTheFocusedButton) {
    int next = 0;
    int others = 0;
    for (const char* name : {"ButtonAct", "ButtonAmp", "ButtonInner", "ButtonAfter"})
        mainWindow.Get<toolkit::Button>(name).OnClick = [&] {
            ++others;
        };
    mainWindow.Get<toolkit::Button>("ButtonNext").OnClick = [&] {
        ++next;
    };
    ShowActive(mainWindow);
    mainWindow.Find("ButtonNext").SetFocus();
    Key(Qt::Key_Space);
    EXPECT_TRUE(testsupport::WaitFor([&] { return next == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(next, 1) << "once";
    EXPECT_EQ(others, 0);
}

} // namespace
} // namespace toolkittest
