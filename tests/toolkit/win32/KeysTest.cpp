#include "Win32Fixture.h"

#include <map>

namespace win32test {
namespace {

// Counts the clicks of every button of the main window.
using Win32KeysTest = ClickCounting<Win32ToolkitTest>;

// The system's own click message reaches no disabled button.
TEST_F(Win32KeysTest, ADisabledButtonIgnoresTheClickMessage) {
    SendMessageA(W("ButtonOff"), BM_CLICK, 0, 0);
    Process(*app);
    EXPECT_EQ(clicks["ButtonOff"], 0);
    mainWindow.Find("ButtonOff").SetEnabled(true);
    SendMessageA(W("ButtonOff"), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks["ButtonOff"], 1);
}

TEST_F(Win32KeysTest, SpacePressesTheFocusedButton) {
    mainWindow.Find("ButtonNext").SetFocus();
    // Space is the system's own button's key. Typed through the input here
    // it presses nothing: the display without a window manager takes the
    // focus away from a button while it holds the mouse; sent as the input
    // would, it goes through the loop's keyboard handling all the same.
    PostMessageA(W("ButtonNext"), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(W("ButtonNext"), WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_TRUE(Wait([&] { return clicks["ButtonNext"] == 1; })) << "Space";
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"ButtonNext", 1}})) << "no other button";
}

} // namespace
} // namespace win32test
