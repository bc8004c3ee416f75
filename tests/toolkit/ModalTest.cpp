/*
 * Plays a user against a dialog, a main window and message boxes, and checks what the toolkit does
 * about modal runs, failing handlers and box ownership. A test puts handlers on the forms, hands
 * RunDialog the steps to perform while the dialog is modal, and checks the result the run returns.
 * A message box needs its answer arranged before the step that opens it, so AwaitMessage comes
 * first and MessageAnswered or a check of the noted box comes after. State is often read only
 * after a wait, because windows open, close and become active with some delay.
 */
#include "ContractFixture.h"

#include <optional>
#include <stdexcept>

namespace toolkittest {
namespace {

using testsupport::BoxIcon;
using testsupport::Key;
using testsupport::MessageSeen;
using testsupport::Modality;

class ModalTest : public ContractTest {
protected:
    // Each test starts with the main window shown and active, since it is the window that boxes
    // are owned by and that must get the keyboard back.
    void SetUp() override {
        ContractTest::SetUp();
        ShowActive(mainWindow);
    }
    int RunDialog(std::function<void()> steps) {
        // The qualification is needed: the member has the same name and would hide the fixture's
        // function.
        return toolkittest::RunDialog(*ui, dialog, std::move(steps));
    }
    void Click(const char* window, const char* control) { ui->Click(window, control); }
    // Waits for the message box that the next steps open; its answer is
    // noted in seen.
    void AwaitMessage(std::optional<MessageSeen>& seen) {
        // Cleared first, so that an earlier box cannot pass for the new one. The answer writes
        // through a reference, so seen must live until the box has been answered.
        seen.reset();
        ui->AnswerNextMessage([&seen](const MessageSeen& box) { seen = box; });
    }
    bool MessageAnswered(const std::optional<MessageSeen>& seen) {
        // The box is noted while it may still be open. Waiting for the modal state to end as well
        // lets the next click reach its window.
        return Wait([&] { return seen.has_value() && !ui->AnyModalOpen(); });
    }
};

TEST_F(ModalTest, TheModalRunEndsWithTheResultItWasGiven) {
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        dialog.SetModalResult(toolkit::ModalResultOk);
    };
    // The plain numbers 1 and 2 also pin down the values of ModalResultOk, which the handler sets,
    // and of the Cancel button's result. All cases run on one dialog, so each also shows that it
    // can be run again after the last way of closing.
    const struct {
        const char* how;
        std::function<void()> close;
        int result;
    } cases[] = {
        {"a handler sets it", [&] { Click("TestDialog", "ButtonOk"); }, 1},
        {"a button holds it", [&] { Click("TestDialog", "ButtonSeven"); }, 7},
        {"the Cancel button", [&] { Click("TestDialog", "ButtonCancel"); }, 2},
        {"the close box", [&] { ui->CloseBox("TestDialog"); }, toolkit::ModalResultCancel},
        {"Close()", [&] { dialog.Close(); }, toolkit::ModalResultCancel},
        {"Enter on a focused button",
         [&] {
             dialog.Find("ButtonSeven").SetFocus();
             ui->Press(Key::Return);
         },
         7},
    };
    int mainClicks = 0;
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        ++mainClicks;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunDialog(c.close), c.result) << c.how;
        EXPECT_FALSE(dialog.Visible()) << c.how;
        EXPECT_TRUE(Wait([&] { return !ui->AnyModalOpen(); })) << c.how;
        EXPECT_TRUE(mainWindow.Visible()) << "closing a dialog leaves the program running";
        // Exactly one more click must arrive: no change would mean the main window is still
        // blocked, and two that a click was delivered twice.
        const int before = mainClicks;
        Click("TestMain", "ButtonAct");
        EXPECT_EQ(mainClicks, before + 1) << "the main window takes input again: " << c.how;
    }
}

TEST_F(ModalTest, TheDialogIsModalToTheMainWindowOnly) {
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    viewer.Show();
    int viewerClicks = 0;
    viewer.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++viewerClicks;
    };
    int mainClicks = 0;
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        ++mainClicks;
    };
    // Empty until the steps have run, and an empty optional equals no Modality, so the check below
    // also fails if they never ran.
    std::optional<Modality> modality;
    const int result = RunDialog([&] {
        modality = ui->Window(dialog.Name())->modality;
        Click("TestViewer", "ViewerButton");
        Click("TestDialog", "ButtonCancel");
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_EQ(modality, Modality::OverItsOwner);
    EXPECT_EQ(viewerClicks, 1) << "another window stays usable";
    EXPECT_EQ(ui->Window(dialog.Name())->modality, Modality::None) << "an ordinary window again";
    // Activation can come after the run has returned, so it is waited for before the click.
    EXPECT_TRUE(ui->WaitUntilActive(mainWindow.Name())) << "the main window has the keyboard again";
    Click("TestMain", "ButtonAct");
    EXPECT_EQ(mainClicks, 1);
}

TEST_F(ModalTest, OnShowRunsEachTimeBeforeTheWindowIsVisible) {
    std::vector<bool> visibleAtShow;
    dialog.OnShow = [&] {
        // Noted before the text is made, so the count is already that of this showing: the first
        // gives "shown 1", the second "shown 2".
        visibleAtShow.push_back(dialog.Visible());
        dialog.Get<toolkit::Edit>("EditPath")
            .SetText("shown " + std::to_string(visibleAtShow.size()));
    };
    for (int i = 1; i <= 2; ++i) {
        RunDialog([&, i] {
            const std::string expected = "shown " + std::to_string(i);
            EXPECT_EQ(dialog.Get<toolkit::Edit>("EditPath").Text(), expected);
            EXPECT_EQ(ui->Control(dialog.Name(), "EditPath")->text, expected) << "as shown";
            dialog.Close();
        });
    }
    // The two modal runs have noted two showings. The first Show adds the third and the second
    // must add none, hence three entries, all false.
    dialog.Show();
    dialog.Show(); // already visible: not shown again
    EXPECT_EQ(visibleAtShow, (std::vector<bool>{false, false, false}));
}

TEST_F(ModalTest, AVisibleWindowCannotBeMadeModal) {
    dialog.Show();
    // Called directly rather than through RunDialog: the refusal has to come at once, with no
    // modal run in which steps could be performed.
    EXPECT_THROW((void)dialog.ShowModal(), std::logic_error);
    EXPECT_TRUE(dialog.Visible());
}

TEST_F(ModalTest, EscapeLeavesTheDialogOpenAndEnterInAnEditPressesNothing) {
    int okClicks = 0;
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        ++okClicks;
    };
    bool stillOpen = false;
    const int result = RunDialog([&] {
        ui->TypeInto(dialog.Name(), "EditPath", "typed");
        for (const Key key : {Key::Escape, Key::Return, Key::Enter})
            ui->Press(key);
        // Escape is tried on a button as well as in the edit. Return is not, because on a focused
        // button it does press it, as the table of closing ways shows.
        dialog.Find("ButtonOk").SetFocus();
        ui->Press(Key::Escape);
        // A close set off by one of the keys might take effect late, so the state is read only
        // after a pause.
        ui->Pause(100);
        stillOpen = dialog.Visible() && ui->AnyModalOpen();
        EXPECT_EQ(okClicks, 0);
        EXPECT_EQ(dialog.Get<toolkit::Edit>("EditPath").Text(), "typed");
        // The result 7 then shows that this button ended the run and not one of the keys before
        // it.
        Click("TestDialog", "ButtonSeven");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 7);
}

TEST_F(ModalTest, FocusComesBackWhereItWasWhenTheDialogClosed) {
    // The dialog is modal a moment before the window system activates it
    // and its focus is placed: ask only once it has the keyboard.
    const auto dialogActive = [&] {
        return Wait([&] { return ui->Window(dialog.Name())->active; });
    };
    // The click on ButtonCancel moves the focus there as it closes the dialog. The second run must
    // therefore start on ButtonCancel and not on EditPath again.
    RunDialog([&] {
        EXPECT_TRUE(dialogActive());
        EXPECT_EQ(FocusName(), "EditPath");
        Click("TestDialog", "ButtonCancel");
    });
    RunDialog([&] {
        EXPECT_TRUE(dialogActive());
        EXPECT_EQ(FocusName(), "ButtonCancel");
        dialog.Close();
    });
    EXPECT_TRUE(ui->WaitUntilActive(mainWindow.Name())) << "the main window has the keyboard again";
}

TEST_F(ModalTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    int calls = 0;
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        // Only the first press throws, so the second shows that the button still works. The angle
        // brackets and the ampersand must arrive unchanged, which they would not if the text were
        // taken for markup.
        if (++calls == 1)
            throw std::runtime_error("the first press <failed> & stopped");
    };
    std::optional<MessageSeen> seen;
    AwaitMessage(seen);
    Click("TestMain", "ButtonAct");
    ASSERT_TRUE(MessageAnswered(seen));
    EXPECT_EQ(seen->caption, "Toolkit Test");
    EXPECT_EQ(seen->text, "the first press <failed> & stopped");
    EXPECT_EQ(seen->icon, BoxIcon::Error);
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_EQ(seen->owner, "TestMain") << "owned by the active window";
    EXPECT_EQ(seen->modality, Modality::OverItsOwner);
    Click("TestMain", "ButtonAct");
    EXPECT_EQ(calls, 2) << "the button still works";
    // And in the application's own loop.
    calls = 0;
    AwaitMessage(seen);
    // Run does not return until the program ends, so both steps are queued before it. The close
    // comes later than the click, leaving time for the box to be shown and answered; an exception
    // that escaped the loop would come out of Run and fail the test.
    ui->Soon([&] { Click("TestMain", "ButtonAct"); });
    ui->Soon([&] { mainWindow.Close(); }, 500);
    app->Run();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "the first press <failed> & stopped");
}

TEST_F(ModalTest, EveryHandlerIsGuarded) {
    // One handler to be tested: arm installs a version that throws, fire makes the toolkit call
    // it, and message is the text the box must then show.
    struct Case {
        const char* handler;
        std::function<void()> arm;
        std::function<void()> fire;
        const char* message;
    };
    const Case cases[] = {
        {"OnClick",
         [&] {
             mainWindow.Get<toolkit::Button>("ButtonNext").OnClick = [] {
                 throw std::runtime_error("from OnClick");
             };
         },
         [&] { Click("TestMain", "ButtonNext"); }, "from OnClick"},
        {"OnEnter",
         [&] {
             // The focus is first put on another control of the memo's page, as setting it on a
             // box that has it already is no entering. The handler is installed last, so these
             // preparations cannot set it off.
             mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
                 mainWindow.Get<toolkit::TabSheet>("PageTwo"));
             mainWindow.Find("ButtonCopy").SetFocus();
             mainWindow.Get<toolkit::Memo>("Memo").OnEnter = [] {
                 throw std::length_error("from OnEnter");
             };
         },
         [&] { mainWindow.Find("Memo").SetFocus(); }, "from OnEnter"},
        {"OnShow",
         [&] {
             dialog.OnShow = [] {
                 throw std::invalid_argument("from OnShow");
             };
         },
         [&] { dialog.Show(); }, "from OnShow"},
        {"not a standard exception",
         [&] {
             mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [] {
                 // An int carries no message of its own, so the box has to fall back on a general
                 // text.
                 throw 42;
             };
         },
         [&] { Click("TestMain", "ButtonAct"); }, "An unexpected error occurred."},
    };
    for (const Case& c : cases) {
        c.arm();
        std::optional<MessageSeen> seen;
        AwaitMessage(seen);
        c.fire();
        ASSERT_TRUE(MessageAnswered(seen)) << c.handler;
        EXPECT_EQ(seen->caption, "Toolkit Test") << c.handler;
        EXPECT_EQ(seen->text, c.message) << c.handler;
    }
    // OnShow runs before the window is visible, so an exception there could have stopped the
    // showing halfway.
    EXPECT_TRUE(dialog.Visible()) << "a failing OnShow does not keep the window hidden";
}

TEST_F(ModalTest, ShowExceptionWithoutAWindowIsModalToTheApplication) {
    mainWindow.Close();
    // The box would be owned by the active window, so the test waits until the closed main window
    // no longer is that.
    ASSERT_TRUE(Wait([&] { return !ui->Window(mainWindow.Name())->active; }));
    std::optional<MessageSeen> seen;
    AwaitMessage(seen);
    app->ShowException(std::runtime_error("at start"));
    // Checked without waiting, because ShowException returns only once the box has been answered.
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->owner, "");
    EXPECT_EQ(seen->modality, Modality::OverTheApplication);
    EXPECT_EQ(seen->caption, "Toolkit Test");
    EXPECT_EQ(seen->text, "at start");
}

TEST_F(ModalTest, MessageBoxesHaveTheirOwnerCaptionTextAndIcon) {
    // Each pair is the icon asked for and the icon seen. The answer is arranged anew in each pass,
    // as it serves one message only.
    for (const auto& [icon, shown] : {std::pair{toolkit::MessageIcon::Warning, BoxIcon::Warning},
                                      std::pair{toolkit::MessageIcon::None, BoxIcon::None}}) {
        std::optional<MessageSeen> seen;
        AwaitMessage(seen);
        app->ShowMessage(mainWindow, "You must enter <this> & that.", "A Caption", icon);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->caption, "A Caption");
        EXPECT_EQ(seen->text, "You must enter <this> & that.");
        EXPECT_EQ(seen->icon, shown);
        EXPECT_EQ(seen->buttons, 1);
        EXPECT_EQ(seen->owner, "TestMain");
        EXPECT_EQ(seen->modality, Modality::OverItsOwner);
        EXPECT_FALSE(ui->AnyModalOpen());
    }
}

TEST_F(ModalTest, TerminatingEndsAModalRunAsACancel) {
    // Terminate is called inside the modal run, which has to end by itself: no button gives it a
    // result, and the caller still gets a defined one.
    const int result = RunDialog([&] { app->Terminate(); });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_FALSE(dialog.Visible());
}

} // namespace
} // namespace toolkittest
