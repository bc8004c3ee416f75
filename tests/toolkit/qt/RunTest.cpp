#include "ToolkitFixture.h"

#include <QTimer>

namespace toolkittest {
namespace {

using testsupport::WaitFor;

TEST_F(ToolkitTest, RunShowsTheMainWindowAndEndsWhenItCloses) {
    const struct {
        const char* how;
        std::function<void(toolkit::Form&)> close;
    } cases[] = {{"Close()",
                  [](toolkit::Form& f) {
                      f.Close();
                  }},
                 {"the close box",
                  [](toolkit::Form& f) {
                      Of(f)->close();
                  }},
                 {"a button's handler", [](toolkit::Form& f) {
                      QTest::mouseClick(Of(f.Find("ButtonAct")), Qt::LeftButton);
                  }}};
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [this] {
        mainWindow.Close();
    };
    for (const auto& c : cases) {
        bool shownByRun = false;
        QTimer::singleShot(0, [&] {
            shownByRun = mainWindow.Visible();
            c.close(mainWindow);
        });
        app->Run(); // returns once the main window has closed
        EXPECT_TRUE(shownByRun) << c.how;
        EXPECT_FALSE(mainWindow.Visible()) << c.how;
    }
}

TEST_F(ToolkitTest, OtherWindowsNeitherEndNorKeepTheProgram) {
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    bool runningAfterViewerClosed = false;
    bool dialogOpen = false;
    QTimer::singleShot(0, [&] {
        viewer.Show();
        dialog.Show();
        Of(viewer)->close(); // its close box
        QTimer::singleShot(50, [&] {
            runningAfterViewerClosed = true;
            viewer.Show();
            dialogOpen = dialog.Visible();
            mainWindow.Close();
        });
    });
    app->Run();
    EXPECT_TRUE(runningAfterViewerClosed);
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(viewer.Visible()) << "Run ended with the viewer still open";
}

TEST_F(ToolkitTest, TerminateEndsRun) {
    QTimer::singleShot(0, [&] { app->Terminate(); });
    app->Run();
    EXPECT_TRUE(mainWindow.Visible()) << "Terminate closes no window";
    // Asked before the loop runs, the loop does not start.
    app->Terminate();
    app->Run();
    // And the next run is an ordinary one.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        mainWindow.Close();
    });
    app->Run();
    EXPECT_TRUE(ran);
}

TEST(ToolkitRunTest, WithoutWindowsRunReturns) {
    auto app = testsupport::MakeApplication();
    app->Run();
    SUCCEED() << "nothing to show, nothing to wait for";
}

TEST(ToolkitRunTest, TheFirstWindowMadeIsTheMainOne) {
    auto app = testsupport::MakeApplication();
    toolkit::Form& first = app->CreateForm(ViewerDescription());
    toolkit::Form& second = app->CreateForm(DialogDescription());
    QTimer::singleShot(0, [&] {
        second.Show();
        second.Close();
        QTimer::singleShot(20, [&] { first.Close(); });
    });
    app->Run();
    EXPECT_FALSE(first.Visible());
    EXPECT_EQ(app->Title(), "");
    app->SetTitle("Named");
    EXPECT_EQ(app->Title(), "Named");
    EXPECT_EQ(QCoreApplication::applicationName(), "Named");
}

} // namespace
} // namespace toolkittest
