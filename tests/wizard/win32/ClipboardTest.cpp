/*
 * Presses Copy twice while a holder keeps the clipboard: a short hold must end in a copy without a
 * message, a long one in a single warning with the clipboard unchanged. Both halves share one
 * window and page, so the second starts from what the first left.
 */
#include "../WizardFixture.h"
#include "support/win32/Win32GuiTest.h"
#include "wizard/WizardNames.h"

#include <optional>

namespace {

using testsupport::WizardTest;

// The clipboard is the whole desktop's: another program (a clipboard
// manager after each change, say) may hold it for a moment, or longer.
TEST_F(WizardTest, CopyWaitsForABusyClipboardThenSaysItCouldNotCopy) {
    ShowMain();
    Click(wizard::names::ButtonNext);
    const std::string code = mainWindow->MemoShopCode.Text();
    win32test::SetClipboardText("before");
    {
        // The block ends the hold before the clipboard is read below.
        win32test::ClipboardHolder holder(150);
        ASSERT_TRUE(holder.Held());
        const auto watch = ui->WatchModalWindows();
        Click(wizard::names::ButtonCopy);
        EXPECT_TRUE(holder.Released()) << "the copy did not wait for the clipboard";
        EXPECT_FALSE(watch->SawOne()) << "a clipboard free in time is no failure";
    }
    EXPECT_EQ(ui->Clipboard(), code);
    // Widens char by char, 'A' (0x41) to 0x0041, which is right only for ASCII code.
    EXPECT_EQ(win32test::WideClipboardText(), std::wstring(code.begin(), code.end()))
        << "the code as the system's characters too";

    // The clipboard now holds the code, so without this reset the last clipboard check could not
    // tell a failed copy.
    win32test::SetClipboardText("before");
    {
        win32test::ClipboardHolder holder(20000);
        ASSERT_TRUE(holder.Held());
        std::optional<testsupport::MessageSeen> seen;
        // Set before the click, because seen is read straight after it.
        ui->AnswerNextMessage([&](const testsupport::MessageSeen& message) { seen = message; });
        Click(wizard::names::ButtonCopy);
        EXPECT_FALSE(holder.Released()) << "the copy waited till the holder let go";
        ASSERT_TRUE(seen) << "a failed copy must be told";
        EXPECT_EQ(seen->caption, "Pricory");
        EXPECT_EQ(seen->text,
                  "The code could not be copied: another program is using the clipboard.");
        EXPECT_EQ(seen->icon, testsupport::BoxIcon::Warning);
        EXPECT_EQ(seen->buttons, 1);
    }
    EXPECT_EQ(ui->Clipboard(), "before") << "nothing was copied";
    WaitUntilMainIsActive();
    EXPECT_EQ(FocusName(), wizard::names::MemoShopCode);
    EXPECT_EQ(ActivePage(), wizard::names::PageCode);
}

} // namespace
