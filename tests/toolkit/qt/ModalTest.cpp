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

class QtModalTest : public ToolkitTest {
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

// Modal to its owner as Qt has it: window-modal, in front of it, and the
// window system's clicks on the owner blocked while it runs.
TEST_F(QtModalTest, TheDialogIsWindowModalOverTheMainWindow) {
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

// The boxes show their texts as plain text, never as markup, with one OK
// button, over the window they belong to.
TEST_F(QtModalTest, MessageBoxesArePlainTextWithAnOkButton) {
    mainWindow.Get<toolkit::Button>("ButtonAct").OnClick = [] {
        throw std::runtime_error("the first press <failed> & stopped");
    };
    const std::function<void()> opens[] = {
        [] { Click(testsupport::Widget("ButtonAct")); },
        [&] {
            app->ShowMessage(mainWindow, "You must enter <this>.", "A Caption",
                             toolkit::MessageIcon::Warning);
        },
    };
    for (const auto& open : opens) {
        bool shown = false;
        WhenModal([&](QWidget*) {
            QMessageBox* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box->parentWidget(), Of(mainWindow));
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            shown = true;
            box->button(QMessageBox::Ok)->click();
        });
        open();
        EXPECT_TRUE(WaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
    }
}

TEST_F(QtModalTest, TheFileChooserAcceptsTypedNamesAndStartsWhereItWasTold) {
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

} // namespace
} // namespace toolkittest
