#include "Win32Fixture.h"

namespace win32test {
namespace {

class Win32MemoTest : public Win32ToolkitTest {
protected:
    toolkit::Memo& memo = mainWindow.Get<toolkit::Memo>("Memo");
    int entered = 0;

    void SetUp() override {
        Win32ToolkitTest::SetUp();
        memo.OnEnter = [this] {
            ++entered;
        };
        mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
            mainWindow.Get<toolkit::TabSheet>("PageTwo"));
        ShowActive(mainWindow);
    }
    HWND Box() { return W("Memo"); }
    void Select(int from, int to) { SendMessageA(Box(), EM_SETSEL, from, to); }
};

const struct {
    const char* what;
    std::string text;
    const char* shown; // as the box shows it
} Texts[] = {
    {"CR LF line ends", "<form>\r\n  <input>\r\n</form>\r\n", "<form>\r\n  <input>\r\n</form>\r\n"},
    {"LF line ends", "one\ntwo\n", "one\r\ntwo\r\n"},
    {"a lone CR", "one\rtwo", "one\r\ntwo"},
    {"mixed, blank lines", "a\r\n\r\nb\n\nc\r\n", "a\r\n\r\nb\r\n\r\nc\r\n"},
    {"no line end", "just one line", "just one line"},
    {"bytes of the code page", "caf\xE9 \xA0\x80\x9F\r\nna\xEFve",
     "caf\xE9 \xA0\x80\x9F\r\nna\xEFve"},
    {"a NUL", std::string("a\0b", 3), "a b"},
    {"empty", "", ""},
};

TEST_F(Win32MemoTest, TextComesBackByteForByte) {
    for (const auto& t : Texts) {
        memo.SetText(t.text);
        EXPECT_EQ(memo.Text(), t.text) << t.what;
        EXPECT_EQ(TextOf(Box()), t.shown) << t.what;
    }
    const std::string big(100000, 'y');
    memo.SetText(big);
    EXPECT_EQ(TextOf(Box()).size(), big.size()) << "no length limit";
}

TEST_F(Win32MemoTest, SelectAllAndCopyPutExactlyTheTextOnTheClipboard) {
    for (const auto& t : Texts) {
        if (t.text.empty() || t.text.find('\0') != std::string::npos)
            continue; // plain text on the clipboard ends at a NUL
        memo.SetText(t.text);
        SetClipboardText("before");
        memo.SelectAll();
        EXPECT_EQ(memo.SelectedText(), t.text) << t.what;
        EXPECT_TRUE(memo.CopyToClipboard());
        EXPECT_EQ(ClipboardText(), t.text) << t.what;
    }
}

TEST_F(Win32MemoTest, APartOfTheSelectionKeepsTheTextsLineEnds) {
    memo.SetText("ab\ncd\r\nef");
    Select(1, 5); // "b", the line end the box shows as two, "c"
    EXPECT_EQ(memo.SelectedText(), "b\nc");
    Select(5, 9);
    EXPECT_EQ(memo.SelectedText(), "d\r\ne");
    Select(6, 6);
    EXPECT_EQ(memo.SelectedText(), "");
    SetClipboardText("kept");
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(ClipboardText(), "kept") << "nothing selected, nothing copied";
    Select(1, 5);
    memo.SelectAll();
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(ClipboardText(), memo.Text());
    DWORD from = 0;
    DWORD to = 0;
    SendMessageA(Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, TextOf(Box()).size()) << "the whole text is selected";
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

TEST_F(Win32MemoTest, TheReadOnlyBoxTakesTheFocusAndTellsOfIt) {
    // Shown, the window gives the focus to its first control: an entering.
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1);
    entered = 0;
    memo.SetText("code\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    ASSERT_EQ(entered, 0);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1) << "by Tab";
    Press(VK_TAB);
    EXPECT_EQ(FocusName(), "ButtonCopy") << "Tab leaves the box rather than going in";
    SendMessageA(Box(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Box(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 2) << "by a click";
    // Typing changes nothing, and Escape is no key of the box's.
    for (const WORD key :
         {WORD{'X'}, WORD{VK_DELETE}, WORD{VK_BACK}, WORD{VK_RETURN}, WORD{VK_ESCAPE}})
        Press(key);
    EXPECT_EQ(memo.Text(), "code\r\n");
    EXPECT_EQ(TextOf(Box()), "code\r\n");
    EXPECT_TRUE(IsWindow(W("CodeBox"))) << "its group box is still there";
    EXPECT_TRUE(mainWindow.Visible());
    // Away to another window and back is no new entering.
    toolkit::Form& viewer = Made(ViewerDescription());
    ShowActive(viewer);
    ShowActive(mainWindow);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 2);
    memo.SetFocus();
    EXPECT_EQ(entered, 2) << "it has the focus already";
}

TEST_F(Win32MemoTest, EnteringSelectsNothingOfItself) {
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    Press(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(FocusName(), "Memo");
    EXPECT_EQ(memo.SelectedText(), "") << "the handler decides";
    EXPECT_EQ(SendMessageA(Box(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the text from its top";
    // A one-line box entered by the keyboard is selected whole.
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

TEST_F(Win32MemoTest, OnEnterCanSelectAll) {
    memo.OnEnter = [this] {
        memo.SelectAll();
    };
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(memo.SelectedText(), "line one\r\nline two\r\n");
}

} // namespace
} // namespace win32test
