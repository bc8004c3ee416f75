#include "Win32Fixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace win32test {
namespace {

class Win32ModalTest : public Win32ToolkitTest {
protected:
    void SetUp() override {
        Win32ToolkitTest::SetUp();
        ShowActive(mainWindow);
    }
    // Runs steps inside the dialog's modal run and gives back its result.
    int RunDialog(std::function<void()> steps) {
        const auto running = std::make_shared<bool>(true);
        Later([this, steps = std::move(steps), running] {
            EXPECT_TRUE(dialog.Visible());
            steps();
            // Steps that should have closed it and did not fail the test
            // rather than hang it; a later run of the dialog is not this one.
            Later(
                [this, running] {
                    if (*running && dialog.Visible()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        dialog.SetModalResult(-1);
                    }
                },
                3000);
        });
        const int result = dialog.ShowModal();
        *running = false;
        return result;
    }
    void Click(const char* name) { PostMessageA(W(name), BM_CLICK, 0, 0); }
    // The error box that is open: its text, then closes it.
    static std::string AnswerErrorBox(HWND box) {
        const auto texts = StaticTexts(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return texts.empty() ? "" : texts.front();
    }
};

TEST_F(Win32ModalTest, TheModalRunEndsWithTheResultItWasGiven) {
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        dialog.SetModalResult(toolkit::ModalResultOk);
    };
    const struct {
        const char* how;
        std::function<void()> close;
        int result;
    } cases[] = {
        {"a handler sets it", [&] { Click("ButtonOk"); }, 1},
        {"a button holds it", [&] { Click("ButtonSeven"); }, 7},
        {"the Cancel button", [&] { Click("ButtonCancel"); }, 2},
        {"the close box", [&] { PostMessageA(Of(dialog), WM_SYSCOMMAND, SC_CLOSE, 0); },
         toolkit::ModalResultCancel},
        {"WM_CLOSE", [&] { PostMessageA(Of(dialog), WM_CLOSE, 0, 0); }, toolkit::ModalResultCancel},
        {"Close()", [&] { dialog.Close(); }, toolkit::ModalResultCancel},
        {"Enter on a focused button",
         [&] {
             dialog.Find("ButtonSeven").SetFocus();
             Key(*app, VK_RETURN);
         },
         7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunDialog(c.close), c.result) << c.how;
        EXPECT_FALSE(dialog.Visible()) << c.how;
        EXPECT_TRUE(mainWindow.Visible()) << "closing a dialog leaves the program running";
        EXPECT_TRUE(IsWindowEnabled(Of(mainWindow))) << c.how;
    }
}

TEST_F(Win32ModalTest, TheDialogIsModalToTheMainWindowOnly) {
    toolkit::Form& viewer = Made(ViewerDescription());
    viewer.Show();
    int viewerClicks = 0;
    viewer.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++viewerClicks;
    };
    int mainClicks = 0;
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        ++mainClicks;
    };
    bool mainEnabled = true;
    bool viewerEnabled = true;
    HWND owner = nullptr;
    const int result = RunDialog([&] {
        mainEnabled = IsWindowEnabled(Of(mainWindow));
        viewerEnabled = IsWindowEnabled(Of(viewer));
        owner = GetWindow(Of(dialog), GW_OWNER);
        SendMessageA(W("ViewerButton"), BM_CLICK, 0, 0);
        Click("ButtonCancel");
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_FALSE(mainEnabled) << "the main window takes no input";
    EXPECT_TRUE(viewerEnabled) << "another window stays usable";
    EXPECT_EQ(viewerClicks, 1);
    EXPECT_EQ(owner, Of(mainWindow)) << "in front of the main window while it runs";
    EXPECT_TRUE(IsWindowEnabled(Of(mainWindow)));
    EXPECT_TRUE(IsWindowEnabled(Of(viewer)));
    EXPECT_EQ(GetWindow(Of(dialog), GW_OWNER), nullptr) << "an ordinary window again";
    EXPECT_TRUE(Wait([&] { return GetActiveWindow() == Of(mainWindow); }))
        << "the main window has the keyboard again";
    SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0);
    EXPECT_EQ(mainClicks, 1);
}

TEST_F(Win32ModalTest, OnShowRunsEachTimeBeforeTheWindowIsVisible) {
    std::vector<bool> visibleAtShow;
    dialog.OnShow = [&] {
        visibleAtShow.push_back(dialog.Visible());
        dialog.Get<toolkit::Edit>("EditPath")
            .SetText("shown " + std::to_string(visibleAtShow.size()));
    };
    for (int i = 1; i <= 2; ++i) {
        RunDialog([&, i] {
            EXPECT_EQ(TextOf(W("EditPath")), "shown " + std::to_string(i));
            dialog.Close();
        });
    }
    dialog.Show();
    dialog.Show(); // already visible: not shown again
    EXPECT_EQ(visibleAtShow, (std::vector<bool>{false, false, false}));
}

TEST_F(Win32ModalTest, AVisibleWindowCannotBeMadeModal) {
    dialog.Show();
    EXPECT_THROW((void)dialog.ShowModal(), std::logic_error);
    EXPECT_TRUE(dialog.Visible());
}

TEST_F(Win32ModalTest, EscapeLeavesTheDialogOpenAndEnterInAnEditPressesNothing) {
    int okClicks = 0;
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        ++okClicks;
    };
    bool stillOpen = false;
    const int result = RunDialog([&] {
        dialog.Find("EditPath").SetFocus();
        SendMessageA(W("EditPath"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
        for (const WORD key : {VK_ESCAPE, VK_RETURN})
            Key(*app, key);
        dialog.Find("ButtonOk").SetFocus();
        Key(*app, VK_ESCAPE);
        stillOpen = dialog.Visible();
        EXPECT_EQ(okClicks, 0);
        EXPECT_EQ(dialog.Get<toolkit::Edit>("EditPath").Text(), "typed");
        Click("ButtonSeven");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 7);
}

TEST_F(Win32ModalTest, FocusComesBackWhereItWasWhenTheDialogClosed) {
    RunDialog([&] {
        EXPECT_EQ(FocusName(), "EditPath");
        Click("ButtonCancel");
    });
    RunDialog([&] {
        EXPECT_EQ(FocusName(), "ButtonCancel");
        dialog.Close();
    });
}

TEST_F(Win32ModalTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    int calls = 0;
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        if (++calls == 1)
            throw std::runtime_error("the first press <failed> & stopped");
    };
    bool shown = false;
    WhenBox("Toolkit Test", [&](HWND box) {
        EXPECT_EQ(StaticTexts(box), std::vector<std::string>{"the first press <failed> & stopped"});
        EXPECT_EQ(IconOf(box), LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR)));
        EXPECT_EQ(ButtonsOf(box), 1);
        EXPECT_EQ(GetWindow(box, GW_OWNER), Of(mainWindow)) << "owned by the active window";
        EXPECT_FALSE(IsWindowEnabled(Of(mainWindow)));
        shown = true;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0);
    EXPECT_TRUE(shown);
    SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0);
    EXPECT_EQ(calls, 2) << "the button still works";
    // And in the application's own loop.
    calls = 0;
    std::string text;
    WhenBox("Toolkit Test", [&](HWND box) { text = AnswerErrorBox(box); });
    Later([&] { SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0); });
    Later([&] { mainWindow.Close(); }, 500);
    app->Run();
    EXPECT_EQ(text, "the first press <failed> & stopped");
}

TEST_F(Win32ModalTest, EveryHandlerIsGuarded) {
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
         [&] { SendMessageA(W("ButtonNext"), BM_CLICK, 0, 0); }, "from OnClick"},
        {"OnEnter",
         [&] {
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
                 throw 42;
             };
         },
         [&] { SendMessageA(W("ButtonAct"), BM_CLICK, 0, 0); }, "An unexpected error occurred."},
    };
    for (const Case& c : cases) {
        c.arm();
        std::string text;
        WhenBox("Toolkit Test", [&](HWND box) { text = AnswerErrorBox(box); });
        c.fire();
        EXPECT_EQ(text, c.message) << c.handler;
    }
    EXPECT_TRUE(dialog.Visible()) << "a failing OnShow does not keep the window hidden";
}

TEST_F(Win32ModalTest, ShowExceptionWithoutAWindowHasNoOwner) {
    mainWindow.Close();
    Process(*app);
    HWND owner = Of(mainWindow);
    WhenBox("Toolkit Test", [&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        EXPECT_EQ(StaticTexts(box), std::vector<std::string>{"at start"});
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    app->ShowException(std::runtime_error("at start"));
    EXPECT_EQ(owner, nullptr);
}

TEST_F(Win32ModalTest, MessageBoxesHaveTheirOwnerCaptionTextAndIcon) {
    const struct {
        toolkit::MessageIcon icon;
        HICON shown;
    } cases[] = {
        {toolkit::MessageIcon::Warning, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING))},
        {toolkit::MessageIcon::None, nullptr}};
    for (const auto& c : cases) {
        bool shown = false;
        WhenBox("A Caption", [&](HWND box) {
            EXPECT_EQ(StaticTexts(box), std::vector<std::string>{"You must enter <this> & \xE9."});
            EXPECT_EQ(IconOf(box), c.shown);
            EXPECT_EQ(ButtonsOf(box), 1);
            EXPECT_EQ(GetWindow(box, GW_OWNER), Of(mainWindow));
            EXPECT_FALSE(IsWindowEnabled(Of(mainWindow))) << "modal to its owner";
            shown = true;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        app->ShowMessage(mainWindow, "You must enter <this> & \xE9.", "A Caption", c.icon);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(IsWindowEnabled(Of(mainWindow)));
    }
}

TEST_F(Win32ModalTest, TheFileChooserAcceptsTypedNamesAndStartsWhereItWasTold) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "program.exe", "");
    // The chooser's file name box, whichever kind the system's chooser has.
    const auto nameBox = [](HWND chooser) {
        HWND box = GetDlgItem(chooser, 0x47c); // a combo box with an edit
        return box ? box : GetDlgItem(chooser, 0x480);
    };
    // As the user types it, with the system's own separators.
    std::string folder = dir.path();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string missing = folder + "\\not-there-yet.exe";
    std::vector<std::string> types;
    std::string startedWith;
    HWND owner = nullptr;
    WhenBox("Select Program", [&](HWND chooser) {
        owner = GetWindow(chooser, GW_OWNER);
        HWND list = GetDlgItem(chooser, 0x470);
        for (LRESULT i = 0, n = SendMessageA(list, CB_GETCOUNT, 0, 0); i < n; ++i) {
            std::string item(static_cast<std::size_t>(SendMessageA(list, CB_GETLBTEXTLEN, i, 0)),
                             '\0');
            std::vector<char> text(item.size() + 1);
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            types.emplace_back(text.data());
        }
        startedWith = TextOf(nameBox(chooser));
        SetWindowTextA(nameBox(chooser), missing.c_str());
        PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    });
    std::optional<std::string> chosen;
    RunDialog([&] {
        chosen = app->ChooseFileToOpen(dialog, "Select Program", "*.exe", "");
        dialog.Close();
    });
    EXPECT_EQ(owner, Of(dialog));
    EXPECT_EQ(types, (std::vector<std::string>{"*.exe", "All files (*.*)"}))
        << "the programs, then all files";
    EXPECT_EQ(startedWith, "");
    EXPECT_EQ(chosen, std::optional<std::string>{missing}) << "a missing file is accepted";

    // Started from a file, with its name; cancelled.
    const std::string program = folder + "\\program.exe";
    WhenBox("Select Program", [&](HWND chooser) {
        startedWith = TextOf(nameBox(chooser));
        PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(app->ChooseFileToOpen(mainWindow, "Select Program", "*.exe", program), std::nullopt);
    EXPECT_NE(startedWith.find("program.exe"), std::string::npos) << startedWith;
}

TEST_F(Win32ModalTest, TerminatingEndsAModalRunAsACancel) {
    const int result = RunDialog([&] { app->Terminate(); });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_FALSE(dialog.Visible());
}

} // namespace
} // namespace win32test
