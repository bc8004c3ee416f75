/*
 * Opens help topics in a viewer window and reads back what a user would see there. The fixture
 * builds an application, a driver that looks at its windows from outside and a small help file
 * with two topics. Show takes "path>window" and a topic number; the last two tests reach the
 * viewer through the application instead. Driver queries find a window by its form name, which
 * ViewerName makes from the window name. The driver reports line breaks as LF while the Memo
 * itself holds CR LF, so expected texts differ in that between the two.
 */
#include "help/HelpViewer.h"

#include "help/Help.h"
#include "help/HelpFile.h"
#include "support/Driver.h"
#include "support/Layout.h"
#include "support/SystemRules.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

using testsupport::Key;
using testsupport::TempDir;
using namespace std::string_literals;

namespace {

const std::string RealHelpFile = std::string{PRICORY_SOURCE_DIR} + "/data/pricory.hlp";

// A help file of our own, a settings folder of our own, an application with
// the viewer as its help engine and a main window made first, as at start.
class HelpViewerTest : public ::testing::Test {
protected:
    // Declaration order matters: members are made from top to bottom and destroyed in reverse. The
    // folder comes before the variables that point into it, the variables are set before the
    // application is made, and the viewer, which is given the application, goes before it.
    TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    testsupport::ScopedEnv home{"HOME", dir.path().c_str()};
    std::string helpFile = dir / "test.hlp";
    std::unique_ptr<toolkit::Application> application = testsupport::MakeApplication();
    std::unique_ptr<testsupport::Driver> ui = testsupport::MakeDriver();
    help::HelpViewer viewer{*application};
    toolkit::Form* mainWindow = nullptr;

    void SetUp() override {
        // The two empty lines in topic 1 count as one break, and "One line" is joined with its
        // second line, so the topic has two paragraphs. Topic 2 follows without an empty line,
        // which ends topic 1 all the same.
        testsupport::WriteFile(helpFile, "Comment.\r\n"
                                         "@topic 1 First topic\r\n\r\n"
                                         "One line\r\nand its second line.\r\n\r\n\r\n"
                                         "Second paragraph.\r\n"
                                         "@topic 2 Second topic\r\n"
                                         "Text of two.\r\n");
        application->SetTitle("Pricory");
        help::InstallHelpViewer(*application, viewer);
        toolkit::FormDescription main;
        main.name = "MainWindow";
        main.caption = "Pricory";
        main.clientWidth = 300;
        main.clientHeight = 200;
        // Topic 2 belongs to the window as a whole; the button gets no help context, which the F1
        // test relies on.
        main.helpContext = 2;
        toolkit::ControlDescription button;
        button.kind = toolkit::ControlKind::Button;
        button.name = "MainButton";
        button.bounds = {10, 10, 75, 25};
        button.tabOrder = 0;
        button.text = "Button";
        main.controls.push_back(button);
        mainWindow = &application->CreateForm(main);
    }

    static std::string ViewerName(std::string_view windowName = "proc1") {
        return help::HelpViewer::FormName(windowName);
    }
    int ViewerWindowCount() {
        const auto names = ui->WindowNames();
        return static_cast<int>(std::count_if(names.begin(), names.end(), [](const auto& name) {
            return name.starts_with("HelpViewer_");
        }));
    }
    // What the reader sees in the viewer's text box.
    std::string ShownText(const std::string& windowName = "proc1") {
        // Texts in brackets stand for an absent window or memo, so a comparison fails with a
        // readable message instead of reading an empty result.
        if (!ui->Window(ViewerName(windowName)))
            return "(no window)";
        const auto memo = ui->Control(ViewerName(windowName), help::HelpViewer::MemoName);
        return memo ? memo->text : "(no memo)";
    }
    std::string Caption(const std::string& windowName = "proc1") {
        const auto window = ui->Window(ViewerName(windowName));
        return window ? window->caption : "(no window)";
    }
    // False for a window that was never made as well as for one that is hidden, so waiting for it
    // to turn false works however closing is done.
    bool ShownOnScreen(const std::string& windowName = "proc1") {
        const auto window = ui->Window(ViewerName(windowName));
        return window && window->visible;
    }
};

TEST_F(HelpViewerTest, IsMadeOnlyWhenATopicIsFirstShown) {
    // The fixture has already built and installed the viewer, and neither step may make a window.
    EXPECT_EQ(viewer.Window("proc1"), nullptr);
    EXPECT_EQ(ViewerWindowCount(), 0);
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_NE(viewer.Window("proc1"), nullptr);
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_TRUE(ShownOnScreen());
}

TEST_F(HelpViewerTest, ShowsTheTopicsTitleAndParagraphs) {
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_TRUE(ShownOnScreen());
    EXPECT_TRUE(ui->ShowAndActivate(ViewerName()));
    EXPECT_EQ(Caption(), "Pricory Help - First topic");
    EXPECT_EQ(ShownText(), "First topic\n\nOne line and its second line.\n\nSecond paragraph.");
    toolkit::Form& window = *viewer.Window("proc1");
    EXPECT_EQ(window.Caption(), "Pricory Help - First topic");
    EXPECT_EQ(window.Get<toolkit::Memo>(help::HelpViewer::MemoName).Text(),
              "First topic\r\n\r\nOne line and its second line.\r\n\r\nSecond paragraph.");
    EXPECT_EQ(window.HelpContext(), 0);

    const auto memo = ui->Control(ViewerName(), help::HelpViewer::MemoName);
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->readOnly);
    EXPECT_TRUE(memo->wordWrap) << "the text is word-wrapped";
}

// A screen reader meets a dialog of the program, and the text it reads is
// called after its topic; where there is no topic, after the viewer.
TEST_F(HelpViewerTest, AScreenReaderTellsTheDialogAndTheTopicItReads) {
    // The same window goes from a topic to an absent one and on to another topic, so a name left
    // over from the call before would be caught.
    const struct {
        int context;
        const char* name;
    } cases[] = {{1, "First topic"}, {4242, "Pricory Help"}, {2, "Second topic"}};
    for (const auto& c : cases) {
        viewer.Show(helpFile + ">proc1", c.context);
        ASSERT_TRUE(ShownOnScreen());
        const auto window = ui->Window(ViewerName());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->accessibleRole, testsupport::AccessibleRole::Dialog);
        const auto memo = ui->Control(ViewerName(), help::HelpViewer::MemoName);
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->accessibleName, c.name) << c.context;
    }
    EXPECT_EQ(ui->Window("MainWindow")->accessibleRole, testsupport::AccessibleRole::Window);
}

TEST_F(HelpViewerTest, ShowsItsTextsWholeAndOpensOnTheScreen) {
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_TRUE(ShownOnScreen());
    testsupport::ExpectTextsFit(*ui, help::HelpViewerDescription("proc1"));
    const auto window = ui->Window(ViewerName());
    ASSERT_TRUE(window);
    testsupport::ExpectOnTheScreen(*window, ViewerName());
}

TEST_F(HelpViewerTest, ReusesTheWindowOfTheSameName) {
    viewer.Show(helpFile + ">proc1", 1);
    toolkit::Form* first = viewer.Window("proc1");
    viewer.Show(helpFile + ">proc1", 2);
    // The form must be refilled in place; the text expected below is topic 2 alone, with nothing
    // of topic 1 left.
    EXPECT_EQ(viewer.Window("proc1"), first);
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_EQ(Caption(), "Pricory Help - Second topic");
    EXPECT_EQ(ShownText(), "Second topic\n\nText of two.");
}

TEST_F(HelpViewerTest, OpensAgainAfterItWasClosed) {
    viewer.Show(helpFile + ">proc1", 1);
    ASSERT_TRUE(ui->Control(ViewerName(), help::HelpViewer::CloseButtonName));
    ui->Click(ViewerName(), help::HelpViewer::CloseButtonName);
    ASSERT_TRUE(ui->WaitFor([&] { return !ShownOnScreen(); }));
    // Closing the viewer is not closing the main window.
    mainWindow->Show();
    EXPECT_TRUE(mainWindow->Visible());

    viewer.Show(helpFile + ">proc1", 2);
    EXPECT_TRUE(ShownOnScreen());
    EXPECT_EQ(ViewerWindowCount(), 1);
    EXPECT_EQ(ShownText(), "Second topic\n\nText of two.");
}

TEST_F(HelpViewerTest, EscapeClosesTheViewerWhateverHasTheFocusInIt) {
    for (const std::string_view focused :
         {help::HelpViewer::MemoName, help::HelpViewer::CloseButtonName}) {
        // Opens the viewer again in the second round, since the first one has closed it.
        viewer.Show(helpFile + ">proc1", 1);
        ASSERT_TRUE(ui->ShowAndActivate(ViewerName()));
        // A key goes to the focused control first, so the text box and the button could each treat
        // Escape in their own way.
        ui->Focus(ViewerName(), focused);
        ui->Press(Key::Escape);
        EXPECT_TRUE(ui->WaitFor([&] { return !ShownOnScreen(); })) << focused;
    }
}

TEST_F(HelpViewerTest, ClosingTheViewerLeavesTheProgramRunning) {
    bool loopWentOn = false;
    // Queued before Run, so it runs inside the loop. It closes the viewer and queues a second
    // step, which runs only if the loop survived that; the second step closes the main window,
    // which lets Run return. Had the viewer ended the loop, Run would return with loopWentOn still
    // false.
    ui->Soon([&] {
        viewer.Show(helpFile + ">proc1", 1);
        viewer.Window("proc1")->Close();
        ui->Soon([&] {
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
    EXPECT_EQ(ShownText("main"), "Second topic\n\nText of two.");
    EXPECT_NE(viewer.Window("proc1"), viewer.Window("other"));
}

TEST_F(HelpViewerTest, TellsOfAMissingFileOrTopicInsideTheViewer) {
    // The paths in the messages lack ">proc1", since that part names the window and not the file.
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
    EXPECT_EQ(ViewerWindowCount(), 1);
    // An empty file or one without topics has no topic either.
    testsupport::WriteFile(helpFile, "Only a comment.\n");
    // Topic 1 was in this file until the line above rewrote it, so the viewer has to read the file
    // anew at this call and not answer from an earlier one.
    viewer.Show(helpFile + ">proc1", 1);
    EXPECT_EQ(ShownText(), "The help file \"" + helpFile + "\" has no topic 1.");
}

// A help file that is no regular file cannot be opened, and is not waited
// on: a folder, and a FIFO where the system has them.
TEST_F(HelpViewerTest, AHelpFileThatIsNoRegularFileCannotBeOpened) {
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a plain
    // open would hang here. The viewer has to report failure in under five seconds, before the
    // writers let such an open go on.
    for (const auto what : {testsupport::NoRegularFile::Folder, testsupport::NoRegularFile::Fifo}) {
        const std::string file =
            dir / (what == testsupport::NoRegularFile::Folder ? "folder.hlp" : "fifo.hlp");
        if (!testsupport::MakeNoRegularFile(what, file))
            continue; // not on this system
        // Lets a stuck open() return after a while, so that it fails by its time.
        // Only the writer, once its grace is over, lets a stuck open() return.
        constexpr auto grace = std::chrono::seconds(5);
        const testsupport::FifoWriters writers{file, grace};
        const auto start = std::chrono::steady_clock::now();
        viewer.Show(file + ">proc1", 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, grace) << file << " was waited on";
        EXPECT_TRUE(ShownOnScreen()) << file;
        EXPECT_EQ(ShownText(), "The help file \"" + file + "\" could not be opened.");
    }
}

TEST_F(HelpViewerTest, ShowsWhatCannotBeDecodedAsReplacementCharacters) {
    // The s suffix keeps the part of the literal behind the NUL.
    testsupport::WriteFile(helpFile, "@topic 1 Bad\xFF\n\nA\0B caf\xE9.\n"s);
    viewer.Show(helpFile + ">proc1", 1);
    // The literal is split before B, because B is a hex digit and would be drawn into the escape
    // \xBD.
    EXPECT_EQ(ShownText(), "Bad\xEF\xBF\xBD\n\nA\xEF\xBF\xBD"
                           "B caf\xEF\xBF\xBD.");
    EXPECT_EQ(Caption(), "Pricory Help - Bad\xEF\xBF\xBD");
}

TEST_F(HelpViewerTest, ShowsTheCharactersOfTheUtf8File) {
    // Beyond ASCII and beyond any one system's own code page.
    const std::string title = "Caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D";
    // The last character is U+1F600, four bytes in UTF-8 and a surrogate pair in UTF-16, so an
    // interface with 16-bit characters has to carry both halves.
    const std::string text =
        "\xE2\x86\x92 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xF0\x9F\x98\x80";
    testsupport::WriteFile(helpFile, "@topic 1 " + title + "\n" + text + "\n");
    viewer.Show(helpFile + ">proc1", 1);
    EXPECT_EQ(Caption(), "Pricory Help - " + title);
    EXPECT_EQ(ShownText(), title + "\n\n" + text);
}

TEST_F(HelpViewerTest, ShowHelpTopicReachesTheViewerWithTheApplicationsHelpFile) {
    // The ">proc1" part makes these topics open in the window that Caption and ShownText look at
    // by default; without it they would go to "main".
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
        help::ShowHelpTopic(*application, t.context);
        EXPECT_EQ(Caption(), std::string{"Pricory Help - "} + t.title);
        // The body is taken from the file, so its wording may change without touching this test;
        // the titles are spelled out in the table and may not.
        const auto expected = help::FindHelpTopic(testsupport::ReadFile(RealHelpFile), t.context);
        ASSERT_TRUE(expected.has_value());
        std::string text = help::HelpTopicText(*expected);
        // Turns CR LF into LF to match what the driver reports. The search starts over after each
        // replacement and stops when no pair is left; the text shrinks by one character each time,
        // so the loop does end.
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
    ASSERT_TRUE(ui->Window("MainWindow"));
    ASSERT_TRUE(ui->ShowAndActivate("MainWindow"));
    // The focus sits on a control without a help context of its own, so F1 has to use the context
    // 2 of its window.
    mainWindow->Find("MainButton").SetFocus();
    ui->Press(Key::F1);
    ASSERT_TRUE(ui->WaitFor([&] { return ShownOnScreen(); }));
    EXPECT_EQ(Caption(), "Pricory Help - Second topic");
}

} // namespace
