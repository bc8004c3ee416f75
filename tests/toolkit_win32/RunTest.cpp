/*
 * Runs the real message loop of the Win32 toolkit and checks what ends it. Run blocks, so each
 * test first hands its actions to Later, starts Run, and the actions then happen inside the loop;
 * results come back through local flags checked after Run returns. The first window created is the
 * main one, and closing it ends the run, as does Terminate.
 */
#include "Win32Fixture.h"

namespace win32test {
namespace {

TEST_F(Win32ToolkitTest, RunShowsTheMainWindowAndEndsWhenItCloses) {
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"Close()",
         [&] {
             mainWindow.Close();
         }},
        {"the close box",
         [&] {
             PostMessageA(Of(mainWindow), WM_SYSCOMMAND, SC_CLOSE, 0);
         }},
        {"a button's handler",
         [&] {
             PostMessageA(W("ButtonAct"), BM_CLICK, 0, 0);
         }},
    };
    // Set once for all three cases, but only the posted click of the third reaches it: there the
    // window is closed from inside a handler it is still dispatching.
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [this] {
        mainWindow.Close();
    };
    // The same application and window go through Run three times, so each run must show again a
    // window that the previous case closed.
    for (const auto& c : cases) {
        bool shownByRun = false;
        Later([&] {
            shownByRun = mainWindow.Visible();
            c.close();
        });
        app->Run(); // returns once the main window has closed
        EXPECT_TRUE(shownByRun) << c.how;
        EXPECT_FALSE(mainWindow.Visible()) << c.how;
    }
}

TEST_F(Win32ToolkitTest, OtherWindowsNeitherEndNorKeepTheProgram) {
    toolkit::Form& viewer = Made(ViewerDescription());
    // Both flags start false, so a Run that ended with the viewer would leave them unset and fail.
    bool runningAfterViewerClosed = false;
    bool dialogOpen = false;
    Later([&] {
        viewer.Show();
        dialog.Show();
        PostMessageA(Of(viewer), WM_SYSCOMMAND, SC_CLOSE, 0);
        // The close box message is only posted, so the check waits 50 ms for the loop to handle it
        // first.
        Later(
            [&] {
                runningAfterViewerClosed = true;
                EXPECT_FALSE(viewer.Visible()) << "closed by its close box";
                viewer.Show();
                dialogOpen = dialog.Visible();
                mainWindow.Close();
            },
            50);
    });
    app->Run();
    EXPECT_TRUE(runningAfterViewerClosed);
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(viewer.Visible()) << "Run ended with the viewer still open";
}

TEST_F(Win32ToolkitTest, TerminateEndsRun) {
    Later([&] { app->Terminate(); });
    app->Run();
    EXPECT_TRUE(mainWindow.Visible()) << "Terminate closes no window";
    // Asked before the loop runs, the loop does not start.
    app->Terminate();
    app->Run();
    // And the next run is an ordinary one.
    bool ran = false;
    Later([&] {
        ran = true;
        mainWindow.Close();
    });
    app->Run();
    EXPECT_TRUE(ran);
}

TEST(Win32RunTest, WithoutWindowsRunReturns) {
    auto app = MakeApplication();
    app->Run();
    SUCCEED() << "nothing to show, nothing to wait for";
}

TEST(Win32RunTest, TheFirstWindowMadeIsTheMainOne) {
    auto app = MakeApplication();
    toolkit::Form& first = app->CreateForm(ViewerDescription());
    toolkit::Form& second = app->CreateForm(DialogDescription());
    // Starts true and is cleared only by the later step, which runs only if the loop outlives the
    // second window.
    bool endedBySecond = true;
    Later([&] {
        second.Show();
        second.Close();
        Later(
            [&] {
                endedBySecond = false;
                first.Close();
            },
            20);
    });
    app->Run();
    EXPECT_FALSE(endedBySecond) << "closing another window did not end the run";
    EXPECT_FALSE(first.Visible());
    EXPECT_EQ(app->Title(), "");
    app->SetTitle("Named");
    EXPECT_EQ(app->Title(), "Named");
}

} // namespace
} // namespace win32test
