#include "ToolkitFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <stdexcept>

namespace toolkittest {
namespace {

using testsupport::OpenMessageBox;
using testsupport::WaitFor;
using testsupport::WhenModal;
using testsupport::WhenModalWindow;

class ModalTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ShowActive(mainWindow);
    }
    // Runs steps inside the dialog's modal run and gives back its result.
    int RunDialog(std::function<void(QWidget*)> steps) {
        // Lives for this run only, and the safety net below with it.
        QObject run;
        WhenModal([&run, steps = std::move(steps)](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "TestDialog");
            steps(modal);
            // Steps that should have closed it and did not fail the test
            // rather than hang it.
            QTimer::singleShot(2000, &run, [modal] {
                if (modal->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    modal->close();
                }
            });
        });
        return dialog.ShowModal();
    }
    static void Click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // A click as the window system delivers it, which a modal window can block.
    static void SystemClick(QWidget* w) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(w->window(), w->rect().center()));
    }
};

TEST_F(ModalTest, TheModalRunEndsWithTheResultItWasGiven) {
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        dialog.SetModalResult(toolkit::ModalResultOk);
    };
    const struct {
        const char* how;
        std::function<void(QWidget*)> close;
        int result;
    } cases[] = {
        {"a handler sets it", [](QWidget*) { Click(testsupport::Widget("ButtonOk")); }, 1},
        {"a button holds it", [](QWidget*) { Click(testsupport::Widget("ButtonSeven")); }, 7},
        {"the Cancel button", [](QWidget*) { Click(testsupport::Widget("ButtonCancel")); }, 2},
        {"the close box", [](QWidget* d) { d->close(); }, toolkit::ModalResultCancel},
        {"Close()", [this](QWidget*) { dialog.Close(); }, toolkit::ModalResultCancel},
        {"Enter on a focused button",
         [](QWidget*) {
             testsupport::Widget("ButtonSeven")->setFocus();
             QTest::keyClick(testsupport::Widget("ButtonSeven"), Qt::Key_Return);
         },
         7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunDialog(c.close), c.result) << c.how;
        EXPECT_FALSE(dialog.Visible()) << c.how;
        EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(mainWindow.Visible()) << "closing a dialog leaves the program running";
    }
}

TEST_F(ModalTest, TheDialogIsModalToTheMainWindowOnly) {
    toolkit::Form& viewer = app->CreateForm(ViewerDescription());
    int viewerClicks = 0;
    int mainClicks = 0;
    viewer.Get<toolkit::Button>("ViewerButton").OnClick = [&] {
        ++viewerClicks;
    };
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [&] {
        ++mainClicks;
    };
    viewer.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Of(viewer)));
    const int result = RunDialog([&](QWidget* d) {
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->windowHandle()->transientParent(), Of(mainWindow)->windowHandle());
        SystemClick(testsupport::Widget("ButtonAct"));
        SystemClick(testsupport::Widget("ViewerButton"));
        QTest::qWait(50);
        Click(testsupport::Widget("ButtonCancel"));
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_EQ(mainClicks, 0) << "the main window takes no input";
    EXPECT_EQ(viewerClicks, 1) << "another window stays usable";
    // Afterwards the dialog is an ordinary window again.
    EXPECT_EQ(Of(dialog)->windowModality(), Qt::NonModal);
    SystemClick(testsupport::Widget("ButtonAct"));
    EXPECT_EQ(mainClicks, 1);
}

TEST_F(ModalTest, OnShowRunsEachTimeBeforeTheWindowIsVisible) {
    std::vector<bool> visibleAtShow;
    dialog.OnShow = [&] {
        visibleAtShow.push_back(dialog.Visible());
        dialog.Get<toolkit::Edit>("EditPath")
            .SetText("shown " + std::to_string(visibleAtShow.size()));
    };
    for (int i = 1; i <= 2; ++i) {
        RunDialog([&, i](QWidget*) {
            EXPECT_EQ(dialog.Get<toolkit::Edit>("EditPath").Text(), "shown " + std::to_string(i));
            dialog.Close();
        });
    }
    dialog.Show();
    dialog.Show(); // already visible: not shown again
    EXPECT_EQ(visibleAtShow, (std::vector<bool>{false, false, false}));
}

TEST_F(ModalTest, AVisibleWindowCannotBeMadeModal) {
    dialog.Show();
    EXPECT_THROW((void)dialog.ShowModal(), std::logic_error);
    EXPECT_TRUE(dialog.Visible());
}

TEST_F(ModalTest, EscapeLeavesTheDialogOpenAndEnterInAnEditPressesNothing) {
    int okClicks = 0;
    dialog.Get<toolkit::Button>("ButtonOk").OnClick = [&] {
        ++okClicks;
    };
    bool stillOpen = false;
    const int result = RunDialog([&](QWidget* d) {
        QWidget* edit = testsupport::Widget("EditPath");
        edit->setFocus();
        QTest::keyClicks(edit, "typed");
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(edit, key);
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::qWait(100);
        stillOpen = d->isVisible() && QApplication::activeModalWidget() == d;
        EXPECT_EQ(okClicks, 0);
        EXPECT_EQ(dialog.Get<toolkit::Edit>("EditPath").Text(), "typed");
        Click(testsupport::Widget("ButtonSeven"));
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 7);
}

TEST_F(ModalTest, FocusComesBackWhereItWasWhenTheDialogClosed) {
    // The dialog is modal a moment before the window system activates it
    // and its focus is placed: ask only once it has the keyboard.
    RunDialog([&](QWidget* d) {
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == d; }));
        EXPECT_EQ(FocusName(), "EditPath");
        Click(testsupport::Widget("ButtonCancel"));
    });
    RunDialog([&](QWidget* d) {
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == d; }));
        EXPECT_EQ(FocusName(), "ButtonCancel");
        dialog.Close();
    });
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == Of(mainWindow); }))
        << "the main window has the keyboard again";
}

TEST_F(ModalTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    int calls = 0;
    auto& act = mainWindow.Get<toolkit::Button>("ButtonAct");
    act.OnClick = [&] {
        if (++calls == 1)
            throw std::runtime_error("the first press <failed> & stopped");
    };
    bool shown = false;
    WhenModal([&](QWidget*) {
        QMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Toolkit Test");
        EXPECT_EQ(box->text().toStdString(), "the first press <failed> & stopped");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), Of(mainWindow)) << "owned by the active window";
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        shown = true;
        box->button(QMessageBox::Ok)->click();
    });
    Click(testsupport::Widget("ButtonAct"));
    ASSERT_TRUE(WaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
    Click(testsupport::Widget("ButtonAct"));
    EXPECT_EQ(calls, 2) << "the button still works";
}

TEST_F(ModalTest, EveryHandlerIsGuarded) {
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
         [] { QTest::mouseClick(testsupport::Widget("ButtonNext"), Qt::LeftButton); },
         "from OnClick"},
        {"OnEnter",
         [&] {
             mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
                 mainWindow.Get<toolkit::TabSheet>("PageTwo"));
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
         [] { QTest::mouseClick(testsupport::Widget("ButtonAct"), Qt::LeftButton); },
         "An unexpected error occurred."},
    };
    for (const Case& c : cases) {
        c.arm();
        std::string text;
        WhenModal([&](QWidget*) {
            QMessageBox* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            text = box->text().toStdString();
            box->accept();
        });
        c.fire();
        EXPECT_TRUE(WaitFor([&] { return !text.empty() && !QApplication::activeModalWidget(); }))
            << c.handler;
        EXPECT_EQ(text, c.message) << c.handler;
    }
    EXPECT_TRUE(dialog.Visible()) << "a failing OnShow does not keep the window hidden";
}

TEST_F(ModalTest, ShowExceptionWithoutAWindowIsModalToTheApplication) {
    mainWindow.Close();
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }));
    bool shown = false;
    WhenModal([&](QWidget*) {
        QMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->windowTitle(), "Toolkit Test");
        EXPECT_EQ(box->text(), "at start");
        shown = true;
        box->accept();
    });
    app->ShowException(std::runtime_error("at start"));
    EXPECT_TRUE(shown);
}

TEST_F(ModalTest, MessageBoxesHaveTheirOwnerCaptionAndIcon) {
    const struct {
        toolkit::MessageIcon icon;
        QMessageBox::Icon qtIcon;
    } cases[] = {{toolkit::MessageIcon::Warning, QMessageBox::Warning},
                 {toolkit::MessageIcon::None, QMessageBox::NoIcon}};
    for (const auto& c : cases) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "You must enter <this>.");
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->windowTitle(), "A Caption");
            EXPECT_EQ(box->icon(), c.qtIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box->parentWidget(), Of(mainWindow));
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            shown = true;
            box->button(QMessageBox::Ok)->click();
        });
        app->ShowMessage(mainWindow, "You must enter <this>.", "A Caption", c.icon);
        EXPECT_TRUE(shown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ModalTest, TheFileChooserAcceptsTypedNamesAndStartsWhereItWasTold) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "program", "");
    testsupport::WriteFile(dir / "other.txt", "");
    // With no file to start from, the chooser starts in the current folder.
    const QString formerFolder = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    // QFileDialog hides accept() and reject(); QDialog's are the ones a user
    // reaches.
    const auto answer = [](std::function<void(QFileDialog*)> steps) {
        WhenModalWindow([steps = std::move(steps)](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser)
                return false;
            steps(chooser);
            // A chooser that did not take its answer would hang the test.
            if (chooser->isVisible()) {
                ADD_FAILURE() << "the chooser did not close";
                static_cast<QDialog*>(chooser)->reject();
            }
            return true;
        });
    };

    // Accepted: a name typed for a file that does not exist is taken whole.
    std::vector<std::string> listed;
    answer([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Select Program");
        EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(chooser->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
        EXPECT_EQ(chooser->parentWidget(), Of(dialog));
        EXPECT_EQ(chooser->nameFilters(), QStringList{"*.exe (*)"});
        // Every file is listed, programs without an extension included.
        auto* list = chooser->findChild<QListView*>("listView");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(WaitFor([&] {
            listed.clear();
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                listed.push_back(list->model()
                                     ->index(row, 0, list->rootIndex())
                                     .data()
                                     .toString()
                                     .toStdString());
            return listed.size() == 2;
        }));
        // Typed, as a user would, with nothing picked in the list (a pick
        // there would win over the typed name).
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        list->clearSelection();
        name->setText("not-there-yet");
        static_cast<QDialog*>(chooser)->accept();
    });
    std::optional<std::string> chosen;
    RunDialog([&](QWidget*) {
        chosen = app->ChooseFileToOpen(dialog, "Select Program", "*.exe", "");
        dialog.Close();
    });
    EXPECT_EQ(chosen, std::optional<std::string>{dir / "not-there-yet"});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"other.txt", "program"}));

    // Started from a file, in its folder with it selected; cancelled.
    std::string startedIn;
    QString folder;
    answer([&](QFileDialog* chooser) {
        startedIn = chooser->selectedFiles().value(0).toStdString();
        folder = chooser->directory().absolutePath();
        static_cast<QDialog*>(chooser)->reject();
    });
    EXPECT_EQ(app->ChooseFileToOpen(mainWindow, "Select Program", "*.exe", dir / "program"),
              std::nullopt);
    EXPECT_EQ(startedIn, dir / "program");
    EXPECT_EQ(folder.toStdString(), dir.path());

    // Accepting the file it started with gives its full path.
    answer([](QFileDialog* chooser) { static_cast<QDialog*>(chooser)->accept(); });
    EXPECT_EQ(app->ChooseFileToOpen(mainWindow, "Select Program", "Programs|*.exe|All|*.*",
                                    dir / "program"),
              std::optional<std::string>{dir / "program"});
    QDir::setCurrent(formerFolder);
}

TEST_F(ModalTest, TerminatingEndsAModalRunAsACancel) {
    const int result = RunDialog([&](QWidget*) { app->Terminate(); });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_FALSE(dialog.Visible());
}

} // namespace
} // namespace toolkittest
