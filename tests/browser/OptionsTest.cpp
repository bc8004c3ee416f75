/*
 * Drives the wizard's options dialog with simulated mouse and key events and checks what it shows,
 * what it returns and which settings files it writes. A test shows the main form, hands over its
 * steps and enters the modal call; the steps run while that call blocks, and have to close the
 * dialog themselves or the call does not return. The same dialog is opened more than once in
 * several tests, so its box, its focus and the chooser's last file are followed from one opening
 * to the next. The browser path is shared state: it fills the box at opening, and only Ok writes
 * the box back to it.
 */
#include "../toolkit/ScreenReading.h"
#include "../wizard/WizardFixture.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using testsupport::ReadFile;
using testsupport::WaitFor;
using testsupport::WhenModal;
using testsupport::WhenModalWindow;
using testsupport::Widget;

namespace {

// The static helpers are called only from steps running inside the open dialog.
class OptionsTest : public testsupport::WizardTest {
protected:
    // Opens the dialog as the Options button does, runs steps inside it, and
    // returns the modal result once it has closed.
    int RunDialog(std::function<void(QWidget*)> steps) {
        // Queued before ShowModal, since that call comes back only after the dialog has closed and
        // steps queued later would come too late.
        WhenModal([steps = std::move(steps)](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "FormOptions");
            steps(dialog);
        });
        return formOptions->ShowModal();
    }
    static void ClickIn(const char* name) { QTest::mouseClick(Dialog(name), Qt::LeftButton); }
    // Replaces the whole text: with "/usr/bin/firefox" in the box, typing "/opt/typed" leaves just
    // "/opt/typed", because the selection is overwritten by the first key.
    static void Type(const char* text) {
        auto* edit = Dialog<QLineEdit>("EditBrowser");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static std::string BoxText() { return Dialog<QLineEdit>("EditBrowser")->text().toStdString(); }
};

TEST_F(OptionsTest, DialogControlsStandWhereTheDesignerPutThem) {
    ShowMain();
    const int result = RunDialog([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Options");
        EXPECT_EQ(dialog->size(), QSize(389, 185));
        // The position is that of the window's frame, while the size above is that of the area
        // inside it.
        EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(373, 306));
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Geometry is relative to the direct parent widget, parent is the nearest ancestor with a
        // name. The lower buttons stand 25 apart: 57 + 75 + 25 = 157, and 157 + 75 + 25 = 257.
        const struct {
            const char* name;
            const char* parent;
            QRect geometry;
            const char* text;
        } controls[] = {
            {"GroupBox1", "FormOptions", {16, 16, 353, 89}, ""},
            {"Label1", "GroupBox1", {8, 24, 98, 13}, "Path to your Browser"},
            {"EditBrowser", "GroupBox1", {8, 40, 265, 21}, ""},
            {"Button1", "GroupBox1", {288, 40, 57, 25}, "Browse..."},
            {"Button2", "FormOptions", {57, 144, 75, 25}, "Ok"},
            {"Button3", "FormOptions", {157, 144, 75, 25}, "Cancel"},
            {"Button4", "FormOptions", {257, 144, 75, 25}, "Help"},
        };
        for (const auto& c : controls) {
            QWidget* w = Dialog(c.name);
            ASSERT_NE(w, nullptr) << c.name;
            // A label's width follows the font in use, so 98 is only its least width; place and
            // height stay exact.
            if (qobject_cast<QLabel*>(w)) { // grows to its text, from the same place
                EXPECT_EQ(w->pos(), c.geometry.topLeft()) << c.name;
                EXPECT_EQ(w->height(), c.geometry.height()) << c.name;
                EXPECT_GE(w->width(), c.geometry.width()) << c.name;
            } else {
                EXPECT_EQ(w->geometry(), c.geometry) << c.name;
            }
            QWidget* p = w->parentWidget();
            // Unnamed widgets in between are passed over. Running out of ancestors gives "", which
            // matches no row and fails the check.
            while (p && p->objectName().isEmpty())
                p = p->parentWidget();
            EXPECT_EQ(p ? p->objectName().toStdString() : "", c.parent) << c.name;
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                EXPECT_EQ(b->text().toStdString(), c.text);
                // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter
                // in the path box would then press one of them.
                EXPECT_FALSE(b->isDefault() || b->autoDefault()) << c.name;
            }
        }
        EXPECT_EQ(FocusName(), "EditBrowser") << "the path box has the focus at first";
        std::vector<std::string> walk;
        // Five Tabs for five stops: the four buttons in turn, then the box again, which shows that
        // the order closes into a ring. The key goes to whichever widget has the focus by then.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk.push_back(FocusName());
        }
        EXPECT_EQ(walk, (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4",
                                                  "EditBrowser"}));
        EXPECT_EQ(BoxText(), "");
        ClickIn("Button3");
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    // The same topic number that the help test below expects from the Help button and F1.
    EXPECT_EQ(formOptions->Window.HelpContext(), 1003);
}

TEST_F(OptionsTest, CancelAndTheCloseBoxDropTypedText) {
    ShowMain();
    browser::BrowserPath = "/usr/bin/firefox";
    EXPECT_EQ(RunDialog([&](QWidget*) {
                  EXPECT_EQ(BoxText(), "/usr/bin/firefox");
                  Type("/opt/typed");
                  ClickIn("Button3");
              }),
              toolkit::ModalResultCancel);
    EXPECT_EQ(browser::BrowserPath, "/usr/bin/firefox");
    EXPECT_EQ(RunDialog([&](QWidget* dialog) {
                  // The box is filled anew from BrowserPath at each opening; text left over from
                  // the cancelled round would show here.
                  EXPECT_EQ(BoxText(), "/usr/bin/firefox") << "typed text is gone";
                  Type("/opt/typed");
                  // Closing the window in this way has to give the same result as the Cancel
                  // button.
                  dialog->close();
              }),
              toolkit::ModalResultCancel);
    EXPECT_EQ(browser::BrowserPath, "/usr/bin/firefox");
    EXPECT_FALSE(testsupport::Exists(dir / "config/pricory/navrun.ini"));
}

TEST_F(OptionsTest, OkKeepsThePathAndRecordsItForTheLauncher) {
    ShowMain();
    EXPECT_EQ(RunDialog([&](QWidget*) {
                  // The blank in the path shows that both files take it as it is, without quotes.
                  Type("/opt/My Browser/browse");
                  ClickIn("Button2");
              }),
              toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "/opt/My Browser/browse");
    // Ok writes two files: the program's own settings, and below them the launcher's, under other
    // section and key names. Both have CR LF line ends here too.
    EXPECT_EQ(ReadFile(dir / "config/pricory/pricory.ini"),
              "[Settings]\r\nbrowser=/opt/My Browser/browse\r\n");
    EXPECT_EQ(ReadFile(dir / "config/pricory/navrun.ini"),
              "[WWW-BROWSER]\r\nPATH=/opt/My Browser/browse\r\nUSER SET=Y\r\n");
    // An empty box forgets the browser for the run and records nothing.
    EXPECT_EQ(RunDialog([&](QWidget*) {
                  Dialog<QLineEdit>("EditBrowser")->clear();
                  ClickIn("Button2");
              }),
              toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "");
    EXPECT_EQ(ReadFile(dir / "config/pricory/pricory.ini"),
              "[Settings]\r\nbrowser=/opt/My Browser/browse\r\n");
}

TEST_F(OptionsTest, AScreenReaderNamesThePathBoxByItsLabel) {
    ShowMain();
    std::string name;
    (void)RunDialog([&](QWidget* dialog) {
        // Read while the dialog is open, compared after it has closed. The expected name is the
        // text of Label1, not the box's object name.
        name = testsupport::AccessibleName(Dialog("EditBrowser"));
        dialog->close();
    });
    EXPECT_EQ(name, "Path to your Browser");
}

TEST_F(OptionsTest, EscapeDoesNothingAndEnterPressesOnlyAFocusedButton) {
    ShowMain();
    bool stillOpen = false;
    const int result = RunDialog([&](QWidget* dialog) {
        Type("/typed");
        // A plain QDialog closes on Escape, so this needs the dialog's own handling. Return and
        // Enter are separate key codes, the main key and the keypad's, and both are tried.
        QTest::keyClick(Dialog("EditBrowser"), Qt::Key_Escape);
        QTest::keyClick(Dialog("EditBrowser"), Qt::Key_Return);
        QTest::keyClick(Dialog("EditBrowser"), Qt::Key_Enter);
        // Leaves time for a close that was only posted to the event loop to take effect before the
        // dialog is looked at.
        QTest::qWait(200);
        stillOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        EXPECT_EQ(BoxText(), "/typed");
        // With the focus on Ok the same key does press it, which also ends the dialog.
        Dialog("Button2")->setFocus();
        QTest::keyClick(Dialog("Button2"), Qt::Key_Return);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "/typed");
}

TEST_F(OptionsTest, BrowseFillsTheBoxAndRemembersTheFileForTheNextBrowse) {
    ShowMain();
    testsupport::WriteFile(dir / "first-browser", "");
    testsupport::WriteFile(dir / "second-browser", "");
    // The file the latest chooser had selected when it opened, or "" for none.
    std::string startedIn;
    // To be called before the click on Browse, which blocks while the chooser is open. The name is
    // captured by value, since the callback runs after this call has returned; an empty one stands
    // for cancelling.
    const auto answerChooser = [&](const std::string& pick) {
        WhenModalWindow([&, pick](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            // False tells the waiting helper that this modal window was not the one meant, as the
            // options dialog itself would not be.
            if (!chooser)
                return false;
            EXPECT_EQ(chooser->windowTitle().toStdString(), "Select Browser");
            // Read before answering, since the answer changes the selection.
            const QStringList selected = chooser->selectedFiles();
            startedIn = selected.isEmpty() ? "" : selected.front().toStdString();
            if (pick.empty()) {
                static_cast<QDialog*>(chooser)->reject();
            } else {
                // As a user would: the name typed into the chooser's box, with
                // nothing picked in its list, which would win over the box.
                auto* list = chooser->findChild<QListView*>("listView");
                // Object names inside Qt's own widget chooser; a native file dialog would have
                // neither.
                auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
                EXPECT_TRUE(list && name);
                if (list && name) {
                    list->clearSelection();
                    name->setText(QString::fromStdString(pick));
                }
                // accept() is protected in QFileDialog but public in QDialog. It is virtual, so
                // the chooser's own version still runs.
                static_cast<QDialog*>(chooser)->accept();
            }
            // A chooser that did not take its answer would hang the test.
            if (chooser->isVisible()) {
                ADD_FAILURE() << "the chooser did not close";
                static_cast<QDialog*>(chooser)->reject();
            }
            return true;
        });
    };
    RunDialog([&](QWidget*) {
        Type("typed before");
        answerChooser("");
        ClickIn("Button1");
        EXPECT_EQ(BoxText(), "typed before") << "a cancelled chooser changes nothing";
        answerChooser(dir / "first-browser");
        ClickIn("Button1");
        EXPECT_EQ(BoxText(), dir / "first-browser");
        EXPECT_EQ(browser::BrowserPath, "") << "only Ok changes the browser";
        // With other text in the box, the next chooser can only know the first file from having
        // remembered it, not from the box.
        Type("something else");
        answerChooser(dir / "second-browser");
        ClickIn("Button1");
        EXPECT_EQ(startedIn, dir / "first-browser") << "starts from the last accepted file";
        EXPECT_EQ(BoxText(), dir / "second-browser");
        // Cancel drops the second pick as well, so the browser path stays empty to the end.
        ClickIn("Button3");
    });
    EXPECT_EQ(browser::BrowserPath, "");
}

TEST_F(OptionsTest, HelpAndF1ShowTheDialogsTopicAndKeepItOpen) {
    ShowMain();
    RunDialog([&](QWidget* dialog) {
        Type("kept");
        ClickIn("Button4");
        // The focus is moved off the Help button, so that F1 is shown to work from another
        // control.
        Dialog("Button1")->setFocus();
        QTest::keyClick(Dialog("Button1"), Qt::Key_F1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(BoxText(), "kept");
        ClickIn("Button3");
    });
    // Stops here when a request is lacking, since the lines below index both.
    ASSERT_EQ(helpShown.size(), 2u);
    EXPECT_EQ(helpShown[0].second, 1003);
    EXPECT_EQ(helpShown[1].second, 1003);
}

TEST_F(OptionsTest, FocusReturnsToWhereItWasWhenTheDialogLastClosed) {
    ShowMain();
    RunDialog([&](QWidget*) {
        Dialog("Button4")->setFocus();
        // The click itself moves the focus from Help to Cancel, so Button3 and not Button4 is
        // where the next opening starts.
        ClickIn("Button3");
    });
    RunDialog([&](QWidget*) {
        EXPECT_EQ(FocusName(), "Button3");
        ClickIn("Button3");
    });
}

} // namespace
