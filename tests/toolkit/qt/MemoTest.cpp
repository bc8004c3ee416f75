#include "ToolkitFixture.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace toolkittest {
namespace {

class MemoTest : public ToolkitTest {
protected:
    toolkit::Memo& memo = mainWindow.Get<toolkit::Memo>("Memo");
    int entered = 0;

    void SetUp() override {
        ToolkitTest::SetUp();
        memo.OnEnter = [this] {
            ++entered;
        };
        mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
            mainWindow.Get<toolkit::TabSheet>("PageTwo"));
        ShowActive(mainWindow);
    }
    QPlainTextEdit* Box() { return W<QPlainTextEdit>("Memo"); }
    // What the box shows, every character as it is (toPlainText() would
    // turn non-breaking spaces into spaces).
    std::string Shown() {
        return Box()
            ->document()
            ->toRawText()
            .replace(QChar::ParagraphSeparator, u'\n')
            .toStdString();
    }
    void Select(int from, int to) {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Box()->setTextCursor(cursor);
    }
};

const struct {
    const char* what;
    std::string text;
    const char* shown; // as the box shows it
} Texts[] = {
    {"CR LF line ends", "<form>\r\n  <input>\r\n</form>\r\n", "<form>\n  <input>\n</form>\n"},
    {"LF line ends", "one\ntwo\n", "one\ntwo\n"},
    {"a lone CR", "one\rtwo", "one\ntwo"},
    {"mixed, blank lines", "a\r\n\r\nb\n\nc\r\n", "a\n\nb\n\nc\n"},
    {"no line end", "just one line", "just one line"},
    {"empty", "", ""},
    {"non-ASCII and a non-breaking space", "d\xC3\xA9j\xC3\xA0 vu\xC2\xA0!\r\n\xF0\x9F\x98\x80",
     "d\xC3\xA9j\xC3\xA0 vu\xC2\xA0!\n\xF0\x9F\x98\x80"},
};

TEST_F(MemoTest, TextComesBackByteForByte) {
    for (const auto& t : Texts) {
        memo.SetText(t.text);
        EXPECT_EQ(memo.Text(), t.text) << t.what;
        EXPECT_EQ(Shown(), t.shown) << t.what;
    }
    // Not UTF-8: kept as given, shown with replacement characters.
    const std::string latin1 = "caf\xE9\r\nna\xEFve";
    memo.SetText(latin1);
    EXPECT_EQ(memo.Text(), latin1);
    EXPECT_EQ(Box()->toPlainText(), QString::fromUtf8("caf\xEF\xBF\xBD\nna\xEF\xBF\xBDve"));
}

TEST_F(MemoTest, SelectAllAndCopyPutExactlyTheTextOnTheClipboard) {
    for (const auto& t : Texts) {
        if (t.text.empty())
            continue;
        memo.SetText(t.text);
        QGuiApplication::clipboard()->setText("before");
        memo.SelectAll();
        EXPECT_EQ(memo.SelectedText(), t.text) << t.what;
        EXPECT_TRUE(memo.CopyToClipboard());
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), t.text) << t.what;
    }
}

TEST_F(MemoTest, APartOfTheSelectionKeepsTheTextsLineEnds) {
    memo.SetText("ab\r\ncd\r\n\xC3\xA9\xF0\x9F\x98\x80z");
    Select(1, 5);
    EXPECT_EQ(memo.SelectedText(), "b\r\ncd");
    Select(5, 6);
    EXPECT_EQ(memo.SelectedText(), "\r\n");
    // The box counts a character beyond U+FFFF twice.
    Select(6, 9);
    EXPECT_EQ(memo.SelectedText(), "\xC3\xA9\xF0\x9F\x98\x80");
    Select(6, 6);
    EXPECT_EQ(memo.SelectedText(), "");
    QGuiApplication::clipboard()->setText("kept");
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "nothing selected, nothing copied";
    Select(1, 5);
    memo.SelectAll();
    EXPECT_TRUE(memo.CopyToClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), memo.Text());
    EXPECT_EQ(Box()->textCursor().selectedText().size(), Box()->toPlainText().size())
        << "the whole text is selected";
}

TEST_F(MemoTest, TheUsersOwnCopyGivesTheTextsBytesToo) {
    memo.SetText("<a>\r\n\xC2\xA0<b>\r\n");
    memo.SetFocus();
    memo.SelectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "<a>\r\n\xC2\xA0<b>\r\n");
    Select(1, 5);
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a>\r\n\xC2\xA0");
}

TEST_F(MemoTest, TheReadOnlyBoxTakesTheFocusAndTellsOfIt) {
    // Shown, the window gives the focus to its first control: an entering.
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1);
    entered = 0;
    memo.SetText("code\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    ASSERT_EQ(entered, 0);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1) << "by Tab";
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "ButtonCopy") << "Tab leaves the box rather than going in";
    QTest::mouseClick(Box()->viewport(), Qt::LeftButton);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 2) << "by a click";
    // Typing changes nothing.
    QTest::keyClicks(Box(), "typed");
    QTest::keyClick(Box(), Qt::Key_Delete);
    QTest::keyClick(Box(), Qt::Key_Backspace);
    EXPECT_EQ(memo.Text(), "code\r\n");
    // Away to another window and back is no new entering.
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    ShowActive(viewer);
    ShowActive(mainWindow);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 2);
    memo.SetFocus();
    EXPECT_EQ(entered, 2) << "it has the focus already";
}

TEST_F(MemoTest, OnEnterCanSelectAll) {
    memo.OnEnter = [this] {
        memo.SelectAll();
    };
    memo.SetText("line one\r\nline two\r\n");
    mainWindow.Find("ButtonCopy").SetFocus();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(memo.SelectedText(), "line one\r\nline two\r\n");
}

// An editable box gives back what the user made of the text, with the line
// ends the text had.
TEST(MemoEditTest, AnEditedTextKeepsItsLineEnds) {
    auto app = testsupport::MakeApplication();
    toolkit::Form& window = app->CreateForm({
        .name = "Editing",
        .clientWidth = 200,
        .clientHeight = 100,
        .controls = {{.kind = ControlKind::Memo,
                      .name = "Notes",
                      .container = "",
                      .bounds = {0, 0, 200, 100},
                      .tabOrder = 0}},
    });
    auto& notes = window.Get<toolkit::Memo>("Notes");
    auto* box = qobject_cast<QPlainTextEdit*>(toolkit::qt::WidgetOf(notes));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::qt::WidgetOf(window)));
    const struct {
        std::string text;
        std::string edited;
    } cases[] = {{"a\r\nb", "a\r\nb!\r\nc\xC2\xA0"}, {"a\nb", "a\nb!\nc\xC2\xA0"}};
    for (const auto& c : cases) {
        notes.SetText(c.text);
        notes.SetFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, "!");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QString::fromUtf8("c\xC2\xA0"));
        EXPECT_EQ(notes.Text(), c.edited);
        notes.SelectAll();
        EXPECT_EQ(notes.SelectedText(), c.edited);
    }
}

} // namespace
} // namespace toolkittest
