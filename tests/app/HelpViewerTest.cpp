/*
 * Drives the help viewer through real Qt windows and checks what a reader would see. The fixture
 * writes a small help file, starts an application, installs the viewer and makes the main window,
 * in that order. Tests then call Show() with a file name, an optional window name after ">" and a
 * topic number, or reach the same point through ShowHelpTopic or the F1 key. The static helpers
 * look the window up in Qt by its object name, so the results are checked from outside the viewer.
 */
#include "app/HelpViewer.h"

#include "app/Help.h"
#include "app/HelpFile.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

using testsupport::TempDir;
using testsupport::Widget;
using namespace std::string_literals;

namespace {

// The shipped help file. The other tests write their own text, so a change of wording there does
// not touch them.
const std::string RealHelpFile = std::string{PRICORY_SOURCE_DIR} + "/data/pricory.hlp";

// A help file of our own, a settings folder of our own, an application with
// the viewer as its help engine and a main window made first, as at start.
class HelpViewerTest : public ::testing::Test {
protected:
    // The order of these members matters. The folder comes first because the settings below point
    // into it, and both variables are set before the application is made. The viewer follows the
    // application it refers to, and so is destroyed before it.
    TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    testsupport::ScopedEnv home{"HOME", dir.path().c_str()};
    std::string helpFile = dir / "test.hlp";
    std::unique_ptr<toolkit::Application> application = testsupport::MakeApplication();
    app::HelpViewer viewer{*application};
    toolkit::Form* mainWindow = nullptr;

    void SetUp() override {
        // Covers the rules of the format: text before the first @topic belongs to no topic, a
        // single line end joins two lines with a blank, and one or more empty lines part
        // paragraphs. Topic 1 therefore has two paragraphs.
        testsupport::WriteFile(helpFile, "Comment.\r\n"
                                         "@topic 1 First topic\r\n\r\n"
                                         "One line\r\nand its second line.\r\n\r\n\r\n"
                                         "Second paragraph.\r\n"
                                         "@topic 2 Second topic\r\n"
                                         "Text of two.\r\n");
        application->Initialize();
        application->SetTitle("Pricory");
        app::InstallHelpViewer(*application, viewer);
        toolkit::FormDescription main;
        main.name = "MainWindow";
        main.caption = "Pricory";
        main.clientWidth = 300;
        main.clientHeight = 200;
        // The F1 test relies on this number: topic 2 is what the main window asks for.
        main.helpContext = 2;
        toolkit::ControlDescription button;
        button.kind = toolkit::ControlKind::Button;
        button.name = "MainButton";
        button.bounds = {10, 10, 75, 25};
        button.tabOrder = 0;
        button.text = "Button";
        main.controls.push_back(button);
        // The first form made is the main window, so this has to come before the first Show(), or
        // the viewer's window would take that part.
        mainWindow = &application->CreateForm(main);
    }

    // The viewer's window for that window name, as Qt sees it.
    static QWidget* ViewerWidget(const std::string& windowName = "proc1") {
        // The viewer's windows carry the object name "HelpViewer_" plus the window name, such as
        // HelpViewer_proc1.
        return Widget(("HelpViewer_" + windowName).c_str());
    }
    static int ViewerWindowCount() {
        int count = 0;
        // Hidden windows are counted too, so a closed viewer that is opened again still has to
        // give 1.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName().startsWith("HelpViewer_"))
                ++count;
        return count;
    }
    // What the reader sees in the viewer's text box.
    static std::string ShownText(const std::string& windowName = "proc1") {
        QWidget* window = ViewerWidget(windowName);
        // Words are returned in place of a crash, so a failed comparison says which part was not
        // there.
        if (!window)
            return "(no window)";
        auto* memo = window->findChild<QWidget*>("MemoHelpText");
        if (!memo)
            return "(no memo)";
        return memo->property("plainText").toString().toStdString();
    }
    static std::string Caption(const std::string& windowName = "proc1") {
        QWidget* window = ViewerWidget(windowName);
        return window ? window->windowTitle().toStdString() : "(no window)";
    }
    static bool ShownOnScreen(const std::string& windowName = "proc1") {
        QWidget* window = ViewerWidget(windowName);
        // A closed viewer still has its widget, so being found is not enough: it must be visible
        // as well.
        return window && window->isVisible();
    }
};

TEST_F(HelpViewerTest, IsMadeOnlyWhenATopicIsFirstShown) {
    EXPECT_EQ(viewer.Window("proc1"), nullptr);
    EXPECT_EQ(ViewerWindowCount(), 0);
    // The part before ">" is the file to read, the part after it the name of the window to show it
    // in.
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_NE(viewer.Window("proc1"), nullptr);
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_TRUE(ShownOnScreen());
}

TEST_F(HelpViewerTest, ShowsTheTopicsTitleAndParagraphs) {
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_TRUE(ShownOnScreen());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ViewerWidget()));
    EXPECT_EQ(Caption(), "Pricory Help - First topic");
    // Qt gives its text with plain line feeds, while the toolkit's Text() below has CR LF for the
    // same content. The title is the first paragraph in both.
    EXPECT_EQ(ShownText(), "First topic\n\nOne line and its second line.\n\nSecond paragraph.");
    toolkit::Form& window = *viewer.Window("proc1");
    EXPECT_EQ(window.Caption(), "Pricory Help - First topic");
    EXPECT_EQ(window.Get<toolkit::Memo>("MemoHelpText").Text(),
              "First topic\r\n\r\nOne line and its second line.\r\n\r\nSecond paragraph.");
    EXPECT_EQ(window.HelpContext(), 0);

    QWidget* memo = ViewerWidget()->findChild<QWidget*>("MemoHelpText");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->property("readOnly").toBool());
    // 0 is Qt's mode for no wrapping.
    EXPECT_NE(memo->property("lineWrapMode").toInt(), 0) << "the text is word-wrapped";
}

TEST_F(HelpViewerTest, ReusesTheWindowOfTheSameName) {
    viewer.Show(helpFile + ">proc1", 1);
    toolkit::Form* first = viewer.Window("proc1");
    viewer.Show(helpFile + ">proc1", 2);
    // The same address as before: the second topic replaces the text in the window and no new
    // window is made.
    EXPECT_EQ(viewer.Window("proc1"), first);
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_EQ(Caption(), "Pricory Help - Second topic");
    EXPECT_EQ(ShownText(), "Second topic\n\nText of two.");
}

TEST_F(HelpViewerTest, OpensAgainAfterItWasClosed) {
    viewer.Show(helpFile + ">proc1", 1);
    QWidget* close = ViewerWidget()->findChild<QWidget*>("ButtonClose");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // Waits with the event loop running, since the click need not have taken effect when
    // mouseClick returns.
    ASSERT_TRUE(testsupport::WaitFor([] { return !ShownOnScreen(); }));
    // Closing the viewer is not closing the main window.
    mainWindow->Show();
    EXPECT_TRUE(mainWindow->Visible());

    viewer.Show(helpFile + ">proc1", 2);
    EXPECT_TRUE(ShownOnScreen());
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_EQ(ShownText(), "Second topic\n\nText of two.");
}

TEST_F(HelpViewerTest, EscapeClosesTheViewerWhateverHasTheFocusInIt) {
    for (const char* focused : {"MemoHelpText", "ButtonClose"}) {
        // The second round opens the window that Escape closed in the first.
        viewer.Show(helpFile + ">proc1", 1);
        QWidget* window = ViewerWidget();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Qt's focusWidget() answers for the active window only, so the viewer must be active
        // before the key is sent to whatever has the focus.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->findChild<QWidget*>(focused)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(testsupport::WaitFor([] { return !ShownOnScreen(); })) << focused;
    }
}

TEST_F(HelpViewerTest, ClosingTheViewerLeavesTheProgramRunning) {
    bool loopWentOn = false;
    // Nothing here runs until Run() starts the loop. The inner timer is set after the viewer is
    // closed and fires only if the loop is still going. It then closes the main window, which ends
    // Run().
    QTimer::singleShot(0, [&] {
        viewer.Show(helpFile + ">proc1", 1);
        viewer.Window("proc1")->Close();
        QTimer::singleShot(0, [&] {
            loopWentOn = true;
            mainWindow->Close();
        });
    });
    application->Run();
    EXPECT_TRUE(loopWentOn) << "the viewer took the main window's part";
    EXPECT_FALSE(ShownOnScreen());
}

TEST_F(HelpViewerTest, KeepsAWindowPerWindowName) {
    viewer.Show(helpFile + ">proc1", 1);
    viewer.Show(helpFile + ">other", 2);
    viewer.Show(helpFile, 2); // no window named: the default one
    EXPECT_EQ(ViewerWindowCount(), 3);
    EXPECT_EQ(ShownText("proc1"),
              "First topic\n\nOne line and its second line.\n\nSecond paragraph.");
    EXPECT_EQ(ShownText("other"), "Second topic\n\nText of two.");
    // A file name without ">" goes to a window called "main", which makes the third window here.
    EXPECT_EQ(ShownText("main"), "Second topic\n\nText of two.");
    EXPECT_NE(viewer.Window("proc1"), viewer.Window("other"));
}

TEST_F(HelpViewerTest, TellsOfAMissingFileOrTopicInsideTheViewer) {
    // In turn: a file that is not there, a folder in place of a file, a topic number the file
    // lacks, and no file name before the ">". Each is told in the text box, and the caption drops
    // its topic title because there is none.
    const struct {
        std::string helpFileName;
        int context;
        std::string shown;
    } cases[] = {
        {dir / "none.hlp>proc1", 1,
         "The help file \"" + dir / "none.hlp" + "\" could not be opened."},
        {dir.path() + ">proc1", 1, "The help file \"" + dir.path() + "\" could not be opened."},
        {helpFile + ">proc1", 4242, "The help file \"" + helpFile + "\" has no topic 4242."},
        {">proc1", 1, "No help file has been named, so topic 1 cannot be shown."},
    };
    for (const auto& c : cases) {
        viewer.Show(c.helpFileName, c.context);
        EXPECT_TRUE(ShownOnScreen()) << c.helpFileName;
        EXPECT_EQ(Caption(), "Pricory Help") << c.helpFileName;
        EXPECT_EQ(ShownText(), c.shown);
    }
    // All four messages went to the one window, proc1.
    EXPECT_EQ(ViewerWindowCount(), 1);
    // An empty file or one without topics has no topic either.
    testsupport::WriteFile(helpFile, "Only a comment.\n");
    // Topic 1 was in this file until a moment ago, and the file had been read before. The message
    // shows that each Show() reads it afresh.
    viewer.Show(helpFile + ">proc1", 1);
    EXPECT_EQ(ShownText(), "The help file \"" + helpFile + "\" has no topic 1.");
}

TEST_F(HelpViewerTest, ShowsWhatCannotBeDecodedAsReplacementCharacters) {
    // The s suffix keeps the zero byte inside the string. 0xFF and the lone 0xE9 are not valid
    // UTF-8, and the zero byte is treated like them.
    testsupport::WriteFile(helpFile, "@topic 1 Bad\xFF\n\nA\0B caf\xE9.\n"s);
    viewer.Show(helpFile + ">proc1", 1);
    // EF BF BD is the replacement character U+FFFD in UTF-8, one for each bad byte. The literal is
    // split before "B" because B is a hex digit and would otherwise be read as part of \xBD.
    EXPECT_EQ(ShownText(), "Bad\xEF\xBF\xBD\n\nA\xEF\xBF\xBD"
                           "B caf\xEF\xBF\xBD.");
    EXPECT_EQ(Caption(), "Pricory Help - Bad\xEF\xBF\xBD");
}

TEST_F(HelpViewerTest, ShowHelpTopicReachesTheViewerWithTheApplicationsHelpFile) {
    // The window name is set together with the file, so ShowHelpTopic needs only a topic number.
    application->SetHelpFile(RealHelpFile + ">proc1");
    const struct {
        int context;
        const char* title;
    } topics[] = {
        {1001, "Building your comparison shopper"},
        {1002, "Placing the code on your website"},
        {1003, "Options: choosing your browser"},
    };
    for (const auto& t : topics) {
        app::ShowHelpTopic(*application, t.context);
        EXPECT_EQ(Caption(), std::string{"Pricory Help - "} + t.title);
        // The body is taken from the same file by the parser, so only the titles are fixed here
        // and the text can be edited freely.
        const auto expected = app::FindHelpTopic(testsupport::ReadFile(RealHelpFile), t.context);
        ASSERT_TRUE(expected.has_value());
        std::string text = app::HelpTopicText(*expected);
        // Turns CR LF into the line feeds Qt reports. Each round makes the text one character
        // shorter, so the loop ends.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.replace(at, 2, "\n");
        EXPECT_EQ(ShownText(), text);
        EXPECT_TRUE(ShownText().starts_with(std::string{t.title} + "\n\n")) << t.context;
    }
    EXPECT_EQ(ViewerWindowCount(), 1);
}

TEST_F(HelpViewerTest, F1ShowsTheTopicOfTheFocusedWindow) {
    application->SetHelpFile(helpFile + ">proc1");
    mainWindow->Show();
    QWidget* main = Widget("MainWindow");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // The key goes to the focused widget of the active window, so the main window is shown, made
    // active and given a focus first.
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    mainWindow->Find("MainButton").SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(testsupport::WaitFor([] { return ShownOnScreen(); }));
    // The button was given no help number of its own, so the topic is the form's, number 2.
    EXPECT_EQ(Caption(), "Pricory Help - Second topic");
}

} // namespace
