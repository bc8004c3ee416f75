/*
 * Checks how a request for help travels from F1, the system's help message or a direct command to
 * the application's help handler, and what the help viewer then shows. The fixture's handler notes
 * each request in helpAsked as a file and a context, and the tests compare these notes. The
 * keyboard tests need an active window and a focused control, since the search for a context
 * starts at the focus and goes outward through the containers to the window.
 */
#include "Win32Fixture.h"
#include "help/HelpViewer.h"
#include "support/TempDir.h"

namespace win32test {
namespace {

class Win32HelpTest : public Win32ToolkitTest {
protected:
    // The base class comes first, as it installs the handler that fills helpAsked; the window must
    // then be active for the keys to reach it.
    void SetUp() override {
        Win32ToolkitTest::SetUp();
        ShowActive(mainWindow);
    }
    // F1 with name focused: the contexts asked for, then forgotten.
    std::vector<int> F1On(toolkit::Form& form, const char* name, std::vector<WORD> modifiers = {}) {
        // Emptied first, so that the result holds only what this key press asks for. The notes are
        // read right after Press, which must therefore have the key handled before it returns.
        helpAsked.clear();
        form.Find(name).SetFocus();
        EXPECT_EQ(FocusName(), name);
        Press(VK_F1, std::move(modifiers));
        std::vector<int> contexts;
        for (const auto& [file, context] : helpAsked) {
            EXPECT_EQ(file, "test.hlp>win");
            contexts.push_back(context);
        }
        return contexts;
    }
};

TEST_F(Win32HelpTest, F1AsksForTheNearestContextOutward) {
    const struct {
        const char* focused;
        int context;
    } cases[] = {
        {"EditTop", 501},     // on the page, which has one
        {"ButtonInner", 501}, // two containers without one, then the page
        {"RadioB", 501},
        {"ButtonAct", 500}, // the strip has none: the window's
    };
    for (const auto& c : cases)
        EXPECT_EQ(F1On(mainWindow, c.focused), std::vector<int>{c.context}) << c.focused;

    // A page without a context of its own gives the window's; the window's
    // context as it is now.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    // Replaces the window's 500 from the table above; both controls below must give 502, so the
    // context has to be looked up at each request and not kept from the start.
    mainWindow.SetHelpContext(502);
    EXPECT_EQ(F1On(mainWindow, "Memo"), std::vector<int>{502});
    EXPECT_EQ(F1On(mainWindow, "ButtonNext"), std::vector<int>{502});
    // A control's own context comes first, a group box's before the page's.
    mainWindow.Find("ButtonCopy").SetHelpContext(777);
    EXPECT_EQ(F1On(mainWindow, "ButtonCopy"), std::vector<int>{777});
    // Memo has no context of its own, so the box around it answers with 778 before the window's
    // 502 is reached.
    mainWindow.Find("CodeBox").SetHelpContext(778);
    EXPECT_EQ(F1On(mainWindow, "Memo"), std::vector<int>{778});
}

TEST_F(Win32HelpTest, F1WorksInsideAModalDialog) {
    std::vector<int> inDialog;
    // Has to be queued before ShowModal, which does not return until the dialog closes: the steps
    // run inside its loop, and the Close at their end is what lets the test go on.
    Later([&] {
        inDialog = F1On(dialog, "ButtonBrowse");
        const auto again = F1On(dialog, "EditPath");
        // F1On forgets the earlier requests, so the two results are gathered here; both controls
        // find the dialog's 600.
        inDialog.insert(inDialog.end(), again.begin(), again.end());
        EXPECT_TRUE(dialog.Visible()) << "help leaves the dialog open";
        dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), toolkit::ModalResultCancel);
    EXPECT_EQ(inDialog, (std::vector<int>{600, 600}));
}

// Plain F1 on ButtonAct gives the window's context, as the first test shows, so an empty result
// here comes from the modifier or from the context set to 0.
TEST_F(Win32HelpTest, OnlyPlainF1AsksAndNothingWithoutAContext) {
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct", {VK_SHIFT}).empty());
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct", {VK_CONTROL}).empty());
    mainWindow.SetHelpContext(0);
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct").empty()) << "no context anywhere: no help";
}

TEST_F(Win32HelpTest, TheSystemsHelpMessageTakesTheSameWalk) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    // The walk starts at the control named in the message, whatever has the focus: ButtonInner has
    // no context, nor do its two containers, so the page's 501 is noted.
    info.hItemHandle = W("ButtonInner");
    SendMessageA(Of(mainWindow), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(helpAsked, (std::vector<std::pair<std::string, int>>{{"test.hlp>win", 501}}));
}

TEST_F(Win32HelpTest, HelpCommandGoesToTheHandler) {
    app->HelpCommand(toolkit::HelpContextCommand, 1234);
    app->SetHelpFile("other.hlp>main");
    EXPECT_EQ(app->HelpFile(), "other.hlp>main");
    app->HelpCommand(toolkit::HelpContextCommand, 5);
    // A command other than the context one must leave no note, so only two requests are expected,
    // each with the help file set at the time it was made.
    app->HelpCommand(toolkit::HelpContextCommand + 1, 6); // not a topic request
    const std::vector<std::pair<std::string, int>> expected{{"test.hlp>win", 1234},
                                                            {"other.hlp>main", 5}};
    EXPECT_EQ(helpAsked, expected);
}

TEST_F(Win32HelpTest, AFailingHelpHandlerIsShownInTheErrorBox) {
    app->SetHelpHandler([](const std::string&, int) { throw std::runtime_error("no viewer"); });
    std::vector<std::string> shown;
    // Set up before the key is pressed, because the error box waits for an answer; the callback
    // reads its text before posting the OK that closes it.
    WhenBox("Toolkit Test", [&](HWND box) {
        shown = StaticTexts(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    mainWindow.Find("EditTop").SetFocus();
    Press(VK_F1);
    EXPECT_TRUE(Wait([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<std::string>{"no viewer"});
}

TEST_F(Win32HelpTest, TheViewerShowsTheHelpFilesCharacters) {
    testsupport::TempDir dir;
    const std::string file = dir / "utf8.hlp";
    // The Greek letters and the arrow are not in Windows-1252, so they survive only if the UTF-8
    // reaches the windows as wide text; that is why the checks read it with WideTextOf.
    testsupport::WriteFile(file,
                           "@topic 7 Caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D\n"
                           "\xE2\x86\x92 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\n"
                           "na\xC3\xAFve.\n");
    help::HelpViewer viewer{*app};
    viewer.Show(file + ">proc1", 7);
    toolkit::Form* window = viewer.Window("proc1");
    ASSERT_NE(window, nullptr);
    const std::wstring title = L"Caf\u00E9 \u2014 \u201Cquoted\u201D";
    // The topic's title stands in the caption and again above the text, followed by a blank line;
    // the two lines of the topic are joined by a space.
    EXPECT_EQ(WideTextOf(Of(*window)), L"Toolkit Test Help - " + title);
    EXPECT_EQ(WideTextOf(Of(window->Find(help::HelpViewer::MemoName))),
              title + L"\r\n\r\n\u2192 \u03A9\u03BC\u03AD\u03B3\u03B1 na\u00EFve.");
}

} // namespace
} // namespace win32test
