/*
 * Follows a help request from the key press to the application's help handler. The fixture's
 * handler notes each file and context in helpAsked; F1On sets the focus, presses the key and
 * returns the contexts noted for that press. The tests cover which context is chosen, F1 during a
 * modal run, requests made by the program, and a handler that throws.
 */
#include "ContractFixture.h"

#include <optional>
#include <stdexcept>

namespace toolkittest {
namespace {

using testsupport::Key;
using testsupport::Modifier;

class HelpTest : public ContractTest {
protected:
    // The base must run first: it installs the handler that fills helpAsked.
    void SetUp() override {
        ContractTest::SetUp();
        ShowActive(mainWindow);
    }
    // F1 (with the modifier held, if any) with name focused: the contexts
    // asked for, then forgotten.
    std::vector<int> F1On(toolkit::Form& form, const char* name,
                          std::optional<Modifier> modifier = std::nullopt) {
        // Drops what earlier presses left, so the result belongs to this press alone.
        helpAsked.clear();
        form.Find(name).SetFocus();
        EXPECT_EQ(FocusName(), name);
        if (modifier)
            ui->PressWith(*modifier, Key::F1);
        else
            ui->Press(Key::F1);
        // Read without waiting, so the handler must have run by the time the press returns.
        std::vector<int> contexts;
        for (const auto& [file, context] : helpAsked) {
            EXPECT_EQ(file, "test.hlp>win");
            contexts.push_back(context);
        }
        return contexts;
    }
};

// The search starts at the focused control and goes through its containers to the window; the
// first context that is set wins.
TEST_F(HelpTest, F1AsksForTheNearestContextOutward) {
    const struct {
        const char* focused;
        int context;
    } cases[] = {
        {"EditTop", 501},     // on the page, which has one
        {"ButtonInner", 501}, // two containers without one, then the page
        {"RadioB", 501},
        {"ButtonAct", 500}, // the strip has none: the window's
    };
    // Comparing with a list of one also proves that a press asks once, not once per container.
    for (const auto& c : cases)
        EXPECT_EQ(F1On(mainWindow, c.focused), std::vector<int>{c.context}) << c.focused;

    // A page without a context of its own gives the window's; the window's
    // context as it is now.
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    mainWindow.SetHelpContext(502);
    EXPECT_EQ(F1On(mainWindow, "Memo"), std::vector<int>{502});
    EXPECT_EQ(F1On(mainWindow, "ButtonNext"), std::vector<int>{502});
    // A control's own context comes first, a group box's before the page's.
    mainWindow.Find("ButtonCopy").SetHelpContext(777);
    EXPECT_EQ(F1On(mainWindow, "ButtonCopy"), std::vector<int>{777});
    // The page has no context, so without this one the answer would again be the window's 502.
    mainWindow.Find("CodeBox").SetHelpContext(778);
    EXPECT_EQ(F1On(mainWindow, "Memo"), std::vector<int>{778});
}

TEST_F(HelpTest, F1WorksInsideAModalDialog) {
    std::vector<int> inDialog;
    // Has to be set up before ShowModal, which returns only after the dialog has closed; the steps
    // run inside that call, and Close ends it with the cancel result.
    ui->AnswerNextWindow([&](const std::string& window) {
        EXPECT_EQ(window, dialog.Name());
        inDialog = F1On(dialog, "ButtonBrowse");
        const auto again = F1On(dialog, "EditPath");
        inDialog.insert(inDialog.end(), again.begin(), again.end());
        EXPECT_TRUE(dialog.Visible()) << "help leaves the dialog open";
        dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), toolkit::ModalResultCancel);
    EXPECT_EQ(inDialog, (std::vector<int>{600, 600}));
}

// The modifier presses come while the window still has its context 500, so it is the modifier that
// stops them. After that the context is set to 0, which counts as none.
TEST_F(HelpTest, OnlyPlainF1AsksAndNothingWithoutAContext) {
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct", Modifier::Shift).empty());
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct", Modifier::Control).empty());
    mainWindow.SetHelpContext(0);
    EXPECT_TRUE(F1On(mainWindow, "ButtonAct").empty()) << "no context anywhere: no help";
}

// The file is the one set at the time of each request: 1234 goes out with the first name and 5
// with the second. The last command is dropped, so two entries remain.
TEST_F(HelpTest, HelpCommandGoesToTheHandler) {
    app->HelpCommand(toolkit::HelpContextCommand, 1234);
    app->SetHelpFile("other.hlp>main");
    EXPECT_EQ(app->HelpFile(), "other.hlp>main");
    app->HelpCommand(toolkit::HelpContextCommand, 5);
    app->HelpCommand(toolkit::HelpContextCommand + 1, 6); // not a topic request
    const std::vector<std::pair<std::string, int>> expected{{"test.hlp>win", 1234},
                                                            {"other.hlp>main", 5}};
    EXPECT_EQ(helpAsked, expected);
}

// Replaces the noting handler with one that throws. The exception must not escape the key press:
// its text becomes the message, under the application's title.
TEST_F(HelpTest, AFailingHelpHandlerIsShownInTheErrorBox) {
    app->SetHelpHandler([](const std::string&, int) { throw std::runtime_error("no viewer"); });
    std::optional<testsupport::MessageSeen> shown;
    ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) { shown = box; });
    mainWindow.Find("EditTop").SetFocus();
    ui->Press(Key::F1);
    // The box may come up after the press has returned, hence the wait; asserted because shown is
    // dereferenced next.
    ASSERT_TRUE(Wait([&] { return shown.has_value(); }));
    EXPECT_EQ(shown->caption, "Toolkit Test");
    EXPECT_EQ(shown->text, "no viewer");
}

} // namespace
} // namespace toolkittest
