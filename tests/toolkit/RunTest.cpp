/*
 * Drives the application's main loop from inside and checks what ends it. Because Run blocks, a
 * test that needs something to happen during the loop queues it with Soon beforehand, and the
 * callback acts on the windows and notes what it saw in locals. The expectations after Run read
 * those locals, so a callback that was not reached shows up as an unchanged flag.
 */
#include "ContractFixture.h"

namespace toolkittest {
namespace {

TEST_F(ContractTest, RunShowsTheMainWindowAndEndsWhenItCloses) {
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
             ui->CloseBox(mainWindow.Name());
         }},
        {"a button's handler",
         [&] {
             ui->Click(mainWindow.Name(), "ButtonAct");
         }},
    };
    // The third case only clicks, so this handler has to be in place before the cases start.
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [this] {
        mainWindow.Close();
    };
    for (const auto& c : cases) {
        // Set back for each case, since the same window goes through Run three times and an old
        // true would hide a window that was not shown again.
        bool shownByRun = false;
        ui->Soon([&] {
            shownByRun = mainWindow.Visible();
            c.close();
        });
        app->Run(); // returns once the main window has closed
        EXPECT_TRUE(shownByRun) << c.how;
        EXPECT_FALSE(mainWindow.Visible()) << c.how;
    }
}

TEST_F(ContractTest, OtherWindowsNeitherEndNorKeepTheProgram) {
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    bool runningAfterViewerClosed = false;
    bool dialogOpen = false;
    ui->Soon([&] {
        viewer.Show();
        dialog.Show();
        ui->CloseBox(viewer.Name());
        ui->Soon(
            [&] {
                // Reached only if the loop outlived the viewer's closing, which is why this waits
                // in a second callback instead of following CloseBox directly.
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

TEST_F(ContractTest, TerminateEndsRun) {
    ui->Soon([&] { app->Terminate(); });
    app->Run();
    EXPECT_TRUE(mainWindow.Visible()) << "Terminate closes no window";
    // Asked before the loop runs, the loop does not start.
    app->Terminate();
    app->Run();
    // And the next run is an ordinary one.
    bool ran = false;
    ui->Soon([&] {
        ran = true;
        mainWindow.Close();
    });
    app->Run();
    EXPECT_TRUE(ran);
}

TEST(ContractRunTest, WithoutWindowsRunReturns) {
    auto app = testsupport::MakeApplication();
    app->Run();
    SUCCEED() << "nothing to show, nothing to wait for";
}

TEST(ContractRunTest, TheFirstWindowMadeIsTheMainOne) {
    auto app = testsupport::MakeApplication();
    auto ui = testsupport::MakeDriver();
    toolkit::Form& first = app->CreateForm(ViewerDescription());
    toolkit::Form& second = app->CreateForm(DialogDescription());
    // Cleared only by the later callback, so a run ended by the second window's Close leaves it
    // true and fails the expectation.
    bool endedBySecond = true;
    ui->Soon([&] {
        second.Show();
        second.Close();
        ui->Soon(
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
} // namespace toolkittest
