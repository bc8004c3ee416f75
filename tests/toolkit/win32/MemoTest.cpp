#include "Win32Fixture.h"
#include "toolkit/MemoTexts.h"

namespace win32test {
namespace {

class Win32MemoTest : public MemoPage<Win32ToolkitTest> {
protected:
    HWND Box() { return W("Memo"); }
    void Select(int from, int to) { SendMessageA(Box(), EM_SETSEL, from, to); }
};

// The box shows every line end as the system's CR LF.
TEST_F(Win32MemoTest, TheBoxShowsTheSystemsLineEnds) {
    for (const MemoText& t : AllMemoTexts()) {
        memo.SetText(t.text);
        std::string shown = t.shown;
        for (std::size_t at = 0; (at = shown.find('\n', at)) != std::string::npos; at += 2)
            shown.replace(at, 1, "\r\n");
        EXPECT_EQ(TextOf(Box()), shown) << t.what;
    }
    const std::string big(100000, 'y');
    memo.SetText(big);
    EXPECT_EQ(TextOf(Box()).size(), big.size()) << "no length limit";
}

// Positions count the bytes the box shows: a line end of the text is the
// system's two.
TEST_F(Win32MemoTest, APartOfTheSelectionKeepsTheTextsLineEnds) {
    memo.SetText("ab\ncd\r\nef");
    Select(1, 5); // "b", the line end the box shows as two, "c"
    EXPECT_EQ(memo.SelectedText(), "b\nc");
    Select(5, 9);
    EXPECT_EQ(memo.SelectedText(), "d\r\ne");
    Select(1, 5);
    memo.SelectAll();
    DWORD from = 0;
    DWORD to = 0;
    SendMessageA(Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, TextOf(Box()).size()) << "the whole text is selected";
}

// A code longer than the box, all of it selected, is shown from its first
// line, as it is read: the selection runs from the end back to the start,
// where the caret, and with it the view, stays.
TEST_F(Win32MemoTest, SelectingAllShowsTheTextFromItsTop) {
    std::string text;
    for (int line = 1; line <= 100; ++line)
        text += "line " + std::to_string(line) + "\n";
    memo.SetText(text);
    memo.SetFocus();
    for (int round = 0; round < 2; ++round) {
        memo.SelectAll();
        DWORD from = 1;
        DWORD to = 0;
        SendMessageA(Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, TextOf(Box()).size()) << "the whole text is selected";
        EXPECT_EQ(SendMessageA(Box(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the text from its top";
        EXPECT_EQ(memo.SelectedText(), text);
    }
}

// Another program may hold the clipboard for a moment: the copy waits for
// it, and tells when it stays held.
TEST_F(Win32MemoTest, ABusyClipboardIsWaitedForAWhileThenTold) {
    memo.SetText("the code\r\n");
    memo.SelectAll();
    SetClipboardText("before");
    {
        ClipboardHolder holder(150);
        ASSERT_TRUE(holder.Held());
        EXPECT_TRUE(memo.CopyToClipboard()) << "given up too soon";
        EXPECT_TRUE(holder.Released()) << "copied while another held the clipboard";
    }
    EXPECT_EQ(ClipboardText(), "the code\r\n");

    SetClipboardText("before");
    memo.SetText("other code");
    memo.SelectAll();
    {
        ClipboardHolder holder(10000);
        ASSERT_TRUE(holder.Held());
        EXPECT_FALSE(memo.CopyToClipboard()) << "a clipboard never had reported as copied";
        EXPECT_FALSE(holder.Released()) << "the copy must give up, not wait for ever";
    }
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(Win32MemoTest, TheUsersOwnCopyGivesTheTextsBytesToo) {
    const std::string code = "<a href=\"x\">\r\n\xE9<b>\r\n";
    memo.SetText(code);
    SetClipboardText("before");
    SendMessageA(Box(), EM_SETSEL, 0, -1);
    SendMessageA(Box(), WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), code);
    Select(1, 14);
    SendMessageA(Box(), WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "a href=\"x\">\r\n");
}

TEST_F(Win32MemoTest, AClickInTheBoxGivesItTheFocusAndTellsOfIt) {
    mainWindow.Find("ButtonCopy").SetFocus();
    entered = 0;
    SendMessageA(Box(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Box(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1) << "by a click";
}

// Entered, the box shows its text from the top; a one-line box entered by
// the keyboard is selected whole.
TEST_F(Win32MemoTest, EnteringShowsTheTopAndSelectsAOneLineBoxWhole) {
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    Press(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(FocusName(), "Memo");
    EXPECT_EQ(SendMessageA(Box(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the text from its top";
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageOne"));
    mainWindow.Find("EditName").SetFocus();
    SendMessageA(W("EditName"), EM_SETSEL, 0, 0);
    Press(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(FocusName(), "EditOther");
    Press(VK_TAB);
    ASSERT_EQ(FocusName(), "EditName");
    DWORD from = 1;
    DWORD to = 0;
    SendMessageA(W("EditName"), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 7u) << "\"initial\" whole";
}

} // namespace
} // namespace win32test
