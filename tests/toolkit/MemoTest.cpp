#include "ContractFixture.h"
#include "MemoTexts.h"

namespace toolkittest {
namespace {

using testsupport::Key;

class MemoTest : public MemoPage<ContractTest> {
protected:
    std::string Shown() { return ui->Control(mainWindow.Name(), "Memo")->text; }
    void Select(int from, int to) { ui->Select(mainWindow.Name(), "Memo", from, to); }
};

TEST_F(MemoTest, TextComesBackByteForByte) {
    for (const MemoText& t : AllMemoTexts()) {
        memo.SetText(t.text);
        EXPECT_EQ(memo.Text(), t.text) << t.what;
    }
    for (const MemoText& t : CommonMemoTexts()) {
        memo.SetText(t.text);
        EXPECT_EQ(Shown(), t.shown) << t.what;
    }
}

TEST_F(MemoTest, SelectAllAndCopyPutExactlyTheTextOnTheClipboard) {
    for (const MemoText& t : AllMemoTexts()) {
        if (t.text.empty() || t.text.find('\0') != std::string::npos)
            continue; // plain text on the clipboard ends at a NUL
        memo.SetText(t.text);
        ui->SetClipboard("before");
        memo.SelectAll();
        EXPECT_EQ(memo.SelectedText(), t.text) << t.what;
        EXPECT_TRUE(memo.CopyToClipboard());
        EXPECT_EQ(ui->Clipboard(), t.text) << t.what;
    }
}

// Where a selection starts and ends is the backend's count of the shown
// characters (its mapping tests); with nothing selected nothing is copied,
// and everything selected is the whole text.
TEST_F(MemoTest, ANothingOrEverythingSelectedCopiesThatMuch) {
    memo.SetText("ab\r\ncd\r\nef");
    Select(6, 6);
    EXPECT_EQ(memo.SelectedText(), "");
    ui->SetClipboard("kept");
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(ui->Clipboard(), "kept") << "nothing selected, nothing copied";
    Select(1, 5);
    memo.SelectAll();
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(ui->Clipboard(), memo.Text());
}

TEST_F(MemoTest, TheReadOnlyBoxTakesTheFocusAndTellsOfIt) {
    // Shown, the window gives the focus to its first control: an entering.
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1);
    entered = 0;
    memo.SetText("code\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    ASSERT_EQ(entered, 0);
    ui->Press(Key::BackTab);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1) << "by Tab";
    ui->Press(Key::Tab);
    EXPECT_EQ(FocusName(), "ButtonCopy") << "Tab leaves the box rather than going in";
    ui->Press(Key::BackTab);
    ASSERT_EQ(FocusName(), "Memo");
    ASSERT_EQ(entered, 2);
    // Typing changes nothing, and Escape is no key of the box's.
    ui->TypeKeys("typed");
    for (const Key key : {Key::Delete, Key::Backspace, Key::Return, Key::Escape})
        ui->Press(key);
    EXPECT_EQ(memo.Text(), "code\r\n");
    EXPECT_EQ(Shown(), "code\n");
    EXPECT_TRUE(ui->Control(mainWindow.Name(), "CodeBox").has_value())
        << "its group box is still there";
    EXPECT_TRUE(mainWindow.Visible());
    // Away to another window and back is no new entering.
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    ShowActive(viewer);
    ShowActive(mainWindow);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 2);
    memo.SetFocus();
    EXPECT_EQ(entered, 2) << "it has the focus already";
}

TEST_F(MemoTest, EnteringSelectsNothingOfItself) {
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    ui->Press(Key::BackTab);
    ASSERT_EQ(FocusName(), "Memo");
    EXPECT_EQ(memo.SelectedText(), "") << "the handler decides";
}

TEST_F(MemoTest, OnEnterCanSelectAll) {
    memo.OnEnter = [this] {
        memo.SelectAll();
    };
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    ui->Press(Key::BackTab);
    EXPECT_EQ(memo.SelectedText(), "line one\r\nline two\r\n");
}

} // namespace
} // namespace toolkittest
