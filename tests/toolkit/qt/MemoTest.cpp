/*
 * Checks the memo on Qt's QPlainTextEdit, where the text kept and the text shown differ: the box
 * has one character for a line end, while the toolkit must give back the bytes it was given.
 * QtMemoTest sets texts through memo, selects in the box by position, and compares what memo and
 * the clipboard return. MemoEditTest makes a window of its own with an editable box and types into
 * it.
 */
#include "ToolkitFixture.h"
#include "toolkit/MemoTexts.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace toolkittest {
namespace {

class QtMemoTest : public MemoPage<ToolkitTest> {
protected:
    QPlainTextEdit* Box() { return W<QPlainTextEdit>("Memo"); }
    // What the box shows, every character as it is (toPlainText() would
    // turn non-breaking spaces into spaces).
    std::string Shown() {
        // The raw text has U+2029 between lines; it is turned into "\n" to compare with the
        // expected texts.
        return Box()
            ->document()
            ->toRawText()
            .replace(QChar::ParagraphSeparator, u'\n')
            .toStdString();
    }
    // The first position becomes the anchor and the second the cursor, so the selection holds the
    // characters from "from" up to, but not including, "to".
    void Select(int from, int to) {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Box()->setTextCursor(cursor);
    }
};

TEST_F(QtMemoTest, TheBoxShowsEveryCharacterAsItIs) {
    for (const MemoText& t : AllMemoTexts()) {
        memo.SetText(t.text);
        EXPECT_EQ(Shown(), t.shown) << t.what;
    }
    // Not UTF-8: kept as given, shown with replacement characters.
    const std::string latin1 = "caf\xE9\r\nna\xEFve";
    memo.SetText(latin1);
    EXPECT_EQ(memo.Text(), latin1);
    EXPECT_EQ(Box()->toPlainText(), QString::fromUtf8("caf\xEF\xBF\xBD\nna\xEF\xBF\xBDve"));
}

// Positions count the characters as the box shows them: a line end is one,
// a character beyond U+FFFF two.
TEST_F(QtMemoTest, APartOfTheSelectionKeepsTheTextsLineEnds) {
    // As shown: a 0, b 1, line end 2, c 3, d 4, line end 5, é 6, the emoji 7 and 8, z 9. So 1 to 5
    // is "b", a line end and "cd", and 6 to 9 is é with the whole emoji.
    memo.SetText("ab\r\ncd\r\n\xC3\xA9\xF0\x9F\x98\x80z");
    Select(1, 5);
    EXPECT_EQ(memo.SelectedText(), "b\r\ncd");
    Select(5, 6);
    EXPECT_EQ(memo.SelectedText(), "\r\n");
    Select(6, 9);
    EXPECT_EQ(memo.SelectedText(), "\xC3\xA9\xF0\x9F\x98\x80");
    Select(1, 5);
    memo.SelectAll();
    // Only the lengths are compared, because selectedText() has U+2029 where toPlainText() has
    // "\n"; each is one character.
    EXPECT_EQ(Box()->textCursor().selectedText().size(), Box()->toPlainText().size())
        << "the whole text is selected";
}

TEST_F(QtMemoTest, TheUsersOwnCopyGivesTheTextsBytesToo) {
    memo.SetText("<a>\r\n\xC2\xA0<b>\r\n");
    memo.SetFocus();
    memo.SelectAll();
    // Emptied first, so that text left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "<a>\r\n\xC2\xA0<b>\r\n");
    Select(1, 5);
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a>\r\n\xC2\xA0");
}

TEST_F(QtMemoTest, AClickInTheBoxGivesItTheFocusAndTellsOfIt) {
    mainWindow.Find("ButtonCopy").SetFocus();
    // Set back just before the click, so only what the click causes is counted.
    entered = 0;
    // The viewport is the child widget that takes the mouse in a scrolling box, so the click goes
    // there.
    QTest::mouseClick(Box()->viewport(), Qt::LeftButton);
    EXPECT_EQ(FocusName(), "Memo");
    EXPECT_EQ(entered, 1) << "by a click";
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
    // Return must add the line end the text already uses: "a\r\nb" becomes "a\r\nb!\r\nc" and
    // "a\nb" becomes "a\nb!\nc", each with a typed non-breaking space that must not turn into a
    // plain one.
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
