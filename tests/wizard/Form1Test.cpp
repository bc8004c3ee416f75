/*
 * Drives the whole wizard through its Qt widgets with clicks and keys, then checks both the
 * widgets and the form object behind them. The path under test runs from the entries on page T4
 * through Next, which either warns or writes the code into the memo on page T5, and back again.
 * The fixture records help requests and ad folder calls, so tests read those lists instead of
 * causing real effects. Modal boxes block the click that opens them, so their handler must be
 * installed with WhenModal before that click.
 */
#include "WizardFixture.h"
#include "platform/AdFolder.h"
#include "shopcode/ServiceSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <stdexcept>

using testsupport::OpenMessageBox;
using testsupport::WaitFor;
using testsupport::WhenModal;
using testsupport::Widget;

namespace {} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in the namespace of
// QRect. These macros open that namespace when Qt is built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failures: left, top, width x height.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace {

using testsupport::TextOf;

// One row of the expected layout. The geometry is relative to the Qt parent widget, as
// QWidget::geometry reports it, not to the window.
struct Expected {
    const char* name;
    // Compared with inherits, so a subclass of the named Qt class passes too.
    const char* qtClass;
    // The nearest ancestor that has an object name, which need not be the direct parent widget.
    const char* parent;
    QRect geometry;
    std::string text;
    // Rows leave this out unless the control starts disabled, as ButtonBack does on the first
    // page.
    bool enabled = true;
};

// Built around the contact constant, so a change of the address in the settings needs no change
// here.
const std::string Label8Text = "If your website gets at least 250,000 page views per month, please "
                               "contact us at " +
                               std::string{shopcode::PartnerContact} +
                               " to find out how you can earn cash by placing our comparison "
                               "shopper on your site.";

using testsupport::WizardTest;

TEST_F(WizardTest, EveryControlStandsWhereTheDesignerPutIt) {
    const Expected controls[] = {
        {"PageControl1", "QStackedWidget", "Form1", {0, 0, 688, 411}, ""},
        {"GroupBox4", "QGroupBox", "T4", {20, 6, 649, 385}, "Build Your Comparison Shopper"},
        {"Label3",
         "QLabel",
         "GroupBox4",
         {10, 20, 603, 26},
         "Our comparison shopper makes it easy for visitors to your website to find the best "
         "values on a wide variety of products, including books, music, electronics, computer "
         "hardware and software, and much more. "},
        {"Label4",
         "QLabel",
         "GroupBox4",
         {10, 56, 608, 26},
         "You can customize the comparison shopper so it appears to be an integral part of your "
         "website--with your site's name, links to your home page, and even your logo."},
        {"Label2",
         "QLabel",
         "GroupBox4",
         {10, 88, 601, 13},
         "A Comparison shopping service adds interest and value to your website -- giving your "
         "visitors a reason to return again and again!"},
        {"Label21",
         "QLabel",
         "GroupBox4",
         {12, 120, 352, 13},
         "Style of Comparsion Shopper (Click the Show in Browser button for details):"},
        {"RadioShopCompact", "QRadioButton", "GroupBox4", {388, 120, 73, 17}, "Compact"},
        {"RadioShopFull", "QRadioButton", "GroupBox4", {468, 120, 49, 17}, "Full"},
        {"ButtonShowShop", "QPushButton", "GroupBox4", {72, 150, 153, 25}, "Show in Browser"},
        {"CheckWantCustom",
         "QCheckBox",
         "GroupBox4",
         {20, 184, 249, 17},
         "I want to create a custom comparison shopper"},
        {"Label19",
         "QLabel",
         "GroupBox4",
         {76, 206, 162, 13},
         "Title for your Comparison Shopper "},
        {"Label20", "QLabel", "GroupBox4", {318, 206, 106, 13}, "Your Home Page URL"},
        {"EditShopTitle",
         "QLineEdit",
         "GroupBox4",
         {76, 228, 225, 21},
         "MYSITE Comparison Shopper"},
        {"EditShopURL", "QLineEdit", "GroupBox4", {316, 228, 209, 21}, "http://"},
        {"Label9", "QLabel", "GroupBox4", {366, 260, 156, 13}, "(Suggested Size: 180x180 pixels)"},
        {"Label6",
         "QLabel",
         "GroupBox4",
         {76, 262, 168, 13},
         "URL for your custom logo (Optional)"},
        {"EditLogo", "QLineEdit", "GroupBox4", {78, 276, 451, 21}, "http://"},
        {"Panel2", "QFrame", "GroupBox4", {18, 310, 607, 69}, ""},
        {"Label7",
         "QLabel",
         "Panel2",
         {10, 8, 332, 13},
         "Have a high traffic site? Want to earn additional revenue?"},
        {"Label8", "QLabel", "Panel2", {12, 29, 566, 26}, Label8Text},
        {"GroupBox6", "QGroupBox", "T5", {16, 8, 649, 361}, "Code to Place on Your Website"},
        {"Label29",
         "QLabel",
         "GroupBox6",
         {16, 24, 605, 13},
         "The code for your comparison shopper is shown below. Simply copy this code to your "
         "home page teh Copy button below makes ."},
        {"Label1", "QLabel", "GroupBox6", {16, 40, 44, 13}, "this easy."},
        {"MemoShopCode", "QPlainTextEdit", "GroupBox6", {16, 72, 617, 241}, ""},
        {"Button1", "QPushButton", "GroupBox6", {16, 326, 57, 25}, "Copy"},
        {"Panel1", "QFrame", "Form1", {0, 411, 688, 41}, ""},
        {"Label32", "QLabel", "Panel1", {26, 8, 164, 13}, std::string{shopcode::PublisherNotice}},
        {"Label42", "QLabel", "Panel1", {36, 22, 140, 13}, std::string{shopcode::ServiceHomeUrl}},
        {"Button7", "QPushButton", "Panel1", {240, 8, 75, 25}, "&Help"},
        {"Button9", "QPushButton", "Panel1", {320, 8, 73, 25}, "&Options"},
        {"Button14", "QPushButton", "Panel1", {408, 8, 75, 25}, "&Close"},
        {"ButtonBack", "QPushButton", "Panel1", {504, 8, 75, 25}, "&< Back", false},
        {"ButtonNext", "QPushButton", "Panel1", {592, 8, 75, 25}, "Next &>"},
    };
    // The window is shown first, so the sizes and enabled states checked are those a user meets.
    ShowMain();
    for (const Expected& e : controls) {
        QWidget* w = Main(e.name);
        // A missing control stops the test here, before the pointer is used.
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_TRUE(w->inherits(e.qtClass)) << e.name << " is a " << w->metaObject()->className();
        const auto* label = qobject_cast<QLabel*>(w);
        // The cast gives null for anything but a label, so other widgets, like wrapped labels,
        // must match their rectangle exactly. A one-line label such as Label1 may be wider than
        // its 44 pixels but keeps its place and its height of 13.
        if (label && !label->wordWrap()) {
            // One-line labels grow to their text where the font is wider
            // than the designer's, from the same place.
            EXPECT_EQ(w->pos(), e.geometry.topLeft()) << e.name;
            EXPECT_EQ(w->height(), e.geometry.height()) << e.name;
            EXPECT_GE(w->width(), e.geometry.width()) << e.name;
            // The minimum width alone would not notice a wide font, so the label must also be as
            // wide as its own size hint.
            EXPECT_GE(w->width(), label->sizeHint().width()) << e.name << " cuts its text";
        } else {
            EXPECT_EQ(w->geometry(), e.geometry) << e.name;
        }
        EXPECT_EQ(TextOf(w), e.text) << e.name;
        EXPECT_EQ(w->isEnabled(), e.enabled) << e.name;
        // The parent chain may hold the toolkit's own inner widgets; the
        // designed container must be the nearest named one.
        QWidget* p = w->parentWidget();
        // Climbs past unnamed inner widgets, so EditLogo may sit in a helper widget inside
        // GroupBox4 and still count as its child.
        while (p && p->objectName().isEmpty())
            p = p->parentWidget();
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->objectName().toStdString(), e.parent) << e.name;
    }
    QWidget* window = MainWindow();
    EXPECT_EQ(window->windowTitle().toStdString(), "Pricory");
    // The height is the sum of the two parts: 411 for the page area and 41 for the strip below it.
    EXPECT_EQ(window->size(), QSize(688, 452));
    // The window carries the topic of the page being shown, so it starts with the 1001 of T4 and
    // must change with the page.
    EXPECT_EQ(form1->Window.HelpContext(), 1001);
    EXPECT_EQ(form1->T4.HelpContext(), 1001);
    EXPECT_EQ(form1->T5.HelpContext(), 1002);
    EXPECT_EQ(ActivePage(), "T4");
    EXPECT_FALSE(form1->CheckWantCustom.Checked());
    EXPECT_TRUE(form1->RadioShopFull.Checked());
    EXPECT_FALSE(form1->RadioShopCompact.Checked());
    EXPECT_TRUE(Main<QPlainTextEdit>("MemoShopCode")->isReadOnly());
    EXPECT_EQ(Main<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(Main<QLabel>("Label7")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_TRUE(Main<QLabel>("Label7")->font().bold());
    EXPECT_TRUE(Main<QLabel>("Label3")->wordWrap());
    for (const char* button : {"Button7", "Button9", "Button14", "ButtonBack", "ButtonNext",
                               "Button1", "ButtonShowShop"}) {
        // In a dialog, Qt lets Enter press a default or auto-default button even when the focus is
        // in an edit box. Both are ruled out for each button.
        EXPECT_FALSE(Widget<QPushButton>(button)->isDefault()) << button;
        EXPECT_FALSE(Widget<QPushButton>(button)->autoDefault()) << button;
    }
}

TEST_F(WizardTest, TabWalksTheFirstPageThenTheBottomStrip) {
    ShowMain();
    // The walk starts from a known control, so the expected list does not depend on where the
    // focus lands when the window opens.
    form1->CheckWantCustom.SetFocus();
    std::vector<std::string> walk{FocusName()};
    // The start plus nine tabs gives ten stops. RadioShopCompact is missing because it is not the
    // selected one, ButtonBack because it is disabled, and the controls of T5 because that page is
    // hidden.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.push_back(FocusName());
    }
    // Qt visits only the selected radio button of a group, as Windows does.
    const std::vector<std::string> expected{
        "CheckWantCustom", "EditShopTitle", "EditShopURL", "RadioShopFull", "ButtonShowShop",
        "EditLogo",        "ButtonNext",    "Button7",     "Button9",       "Button14"};
    EXPECT_EQ(walk, expected);
}

TEST_F(WizardTest, NextWithTheInitialHomeAddressWarnsAndKeepsTheFirstPage) {
    ShowMain();
    // Placed there so that the check at the end can tell code left alone from code that was
    // cleared or rewritten.
    form1->MemoShopCode.SetText("earlier code");
    Click("CheckWantCustom");
    ASSERT_TRUE(form1->CheckWantCustom.Checked());
    bool warned = false;
    WhenModal([&](QWidget*) {
        QMessageBox* box = OpenMessageBox();
        // A failed assertion leaves only this lambda. The flag then stays false, and the wait
        // after the click fails the test.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "You must enter your home page URL.");
        EXPECT_EQ(box->windowTitle().toStdString(), "Pricory");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 1);
        warned = true;
        // Ends the box's own loop; without it the click on Next would not return.
        box->accept();
    });
    Click("ButtonNext");
    ASSERT_TRUE(WaitFor([&] { return warned; }));
    // Focus is meaningful only once the main window is active again after the box has gone.
    WaitUntilMainIsActive();
    // The focus goes to the field that needs correcting.
    EXPECT_EQ(FocusName(), "EditShopURL");
    EXPECT_EQ(ActivePage(), "T4");
    EXPECT_TRUE(form1->ButtonNext.Enabled());
    EXPECT_FALSE(form1->ButtonBack.Enabled());
    EXPECT_EQ(form1->Window.HelpContext(), 1001);
    EXPECT_EQ(form1->MemoShopCode.Text(), "earlier code");
    // The address is checked before the ad folder is touched, so a refused Next leaves nothing on
    // disk.
    EXPECT_TRUE(adFolder.calls.empty());
}

TEST_F(WizardTest, NextWithoutTheCheckBoxAlwaysGivesTheStandardCode) {
    ShowMain();
    // These entries would show up if they were used: an empty address, a title with quotes and a
    // format specifier, and a logo that is no address. With the box unticked no warning may appear
    // and none of them may reach the code.
    form1->EditShopURL.SetText("");
    form1->EditShopTitle.SetText("\"%s\"");
    form1->EditLogo.SetText("x");
    Click("ButtonNext");
    EXPECT_EQ(ActivePage(), "T5");
    EXPECT_FALSE(form1->ButtonNext.Enabled());
    EXPECT_TRUE(form1->ButtonBack.Enabled());
    EXPECT_EQ(form1->Window.HelpContext(), 1002);
    const std::string code = form1->MemoShopCode.Text();
    // The title is the standard one, not the entry, and the line ends in CR LF.
    EXPECT_NE(code.find("name=\"title\" value=\"Gleanix\">\r\n"), std::string::npos);
    EXPECT_NE(code.find("size=\"16\""), std::string::npos);
    // The standard code needs no ad folder, so Next makes no call for it.
    EXPECT_TRUE(adFolder.calls.empty());
}

TEST_F(WizardTest, NextBackNextShowsOnlyTheNewestCode) {
    ShowMain();
    Click("CheckWantCustom");
    Click("RadioShopCompact");
    // An address beyond the bare prefix lets Next through without the warning, which would block
    // the click here.
    form1->EditShopURL.SetText("http://www.example.com/");
    form1->EditShopTitle.SetText("First title");
    Click("ButtonNext");
    ASSERT_EQ(ActivePage(), "T5");
    // Kept so that the text after Back can be compared with it, and to prove that the first title
    // really was in the code.
    const std::string first = form1->MemoShopCode.Text();
    EXPECT_NE(first.find("First title"), std::string::npos);
    Click("ButtonBack");
    EXPECT_EQ(ActivePage(), "T4");
    EXPECT_TRUE(form1->ButtonNext.Enabled());
    EXPECT_FALSE(form1->ButtonBack.Enabled());
    EXPECT_EQ(form1->Window.HelpContext(), 1001);
    // Back keeps every entry and the code.
    EXPECT_TRUE(form1->CheckWantCustom.Checked());
    EXPECT_TRUE(form1->RadioShopCompact.Checked());
    EXPECT_EQ(form1->EditShopURL.Text(), "http://www.example.com/");
    EXPECT_EQ(form1->MemoShopCode.Text(), first);
    form1->EditShopTitle.SetText("Second title");
    Click("ButtonNext");
    const std::string second = form1->MemoShopCode.Text();
    EXPECT_EQ(second.find("First title"), std::string::npos);
    EXPECT_NE(second.find("Second title"), std::string::npos);
    // One code has 35 line ends. Appending the second to the first would give 70.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 35) << "one code, not two";
    // The closing quote matters: without it the pattern would also match the size="16" that the
    // default choice gives.
    EXPECT_NE(second.find("size=\"1\""), std::string::npos);
    // Each Next makes the ad folder's levels and copies the two files.
    EXPECT_EQ(adFolder.calls.size(), 2 * (platform::AdFolderLevels(app::MainDir).size() + 2))
        << "the ad folder is filled on each Next";
}

TEST_F(WizardTest, CopyPutsTheWholeCodeOnTheClipboardWhateverIsSelected) {
    ShowMain();
    Click("ButtonNext");
    const std::string code = form1->MemoShopCode.Text();
    auto* memo = Main<QPlainTextEdit>("MemoShopCode");
    // textCursor returns a copy, so moving it changes nothing in the memo until setTextCursor
    // hands it back.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(5);
    // The anchor stays at 5 while the position moves to 20, which selects 15 characters. A Copy
    // that took only the selection would be caught.
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    // Emptied first, so text left by an earlier test cannot pass for the copied code.
    QApplication::clipboard()->clear();
    Click("Button1");
    // The comparison covers line ends too: the clipboard must hold the CR LF pairs of the code,
    // not the bare LF that a Qt text document uses.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), code);
    // Copy also leaves the whole code selected and the focus in the memo, replacing the user's
    // selection.
    EXPECT_EQ(form1->MemoShopCode.SelectedText(), code);
    EXPECT_EQ(FocusName(), "MemoShopCode");
    EXPECT_TRUE(code.ends_with("<!-- Comparison Shopper End -->\r\n"));
}

TEST_F(WizardTest, TabIntoTheCodeBoxSelectsAllAndTypingChangesNothing) {
    ShowMain();
    Click("ButtonNext");
    const std::string code = form1->MemoShopCode.Text();
    // ButtonBack is enabled on this page and so can take the focus, which gives the walk a fixed
    // start outside the code box.
    form1->ButtonBack.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // From the bottom strip, backwards, the page comes next.
    for (int i = 0; i < 6 && FocusName() != "MemoShopCode"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "MemoShopCode");
    EXPECT_EQ(form1->MemoShopCode.SelectedText(), code);
    // Everything is selected at this point, so in an editable box the first key would replace the
    // whole code and Delete would remove text.
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(form1->MemoShopCode.Text(), code);
}

TEST_F(WizardTest, HelpShowsThePageTopicFromButtonAndF1) {
    ShowMain();
    // Three requests are made on each page: one by the button, one by F1 inside the page and one
    // by F1 on the bottom strip. A strip button belongs to neither page, so its topic must come
    // from the window.
    Click("Button7");
    form1->EditShopTitle.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    form1->Button9.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Click("ButtonNext");
    Click("Button7");
    form1->Button14.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Main("MemoShopCode")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    const std::string file = app::MainDir + "pricory.hlp>proc1";
    const std::vector<std::pair<std::string, int>> expected{
        {file, 1001}, {file, 1001}, {file, 1001}, {file, 1002}, {file, 1002}, {file, 1002}};
    // Comparing the whole list also catches a key press that asks for help twice or not at all.
    EXPECT_EQ(helpShown, expected);
}

TEST_F(WizardTest, F1RightAfterTheAccessKeyOfNextShowsTheCodePagesTopic) {
    ShowMain();
    // The three starting points differ in what happens to them: two are hidden with their page,
    // and ButtonNext becomes disabled while it has the focus.
    for (const char* focused : {"CheckWantCustom", "EditShopTitle", "ButtonNext"}) {
        Main(focused)->setFocus();
        QTest::keyClick(MainWindow(), Qt::Key_Greater, Qt::AltModifier);
        // No wait stands between the two keys, so F1 must already be answered for T5 even if the
        // access key's press takes effect with a delay. The key goes to whatever has the focus by
        // then.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_FALSE(helpShown.empty()) << focused;
        EXPECT_EQ(helpShown.back().second, 1002) << "with the focus on " << focused;
        EXPECT_EQ(ActivePage(), "T5");
        // Returns to the first page, so the next starting control is visible and can take the
        // focus.
        Click("ButtonBack");
        ASSERT_EQ(ActivePage(), "T4");
    }
}

TEST_F(WizardTest, AccessKeysPressTheBottomButtons) {
    ShowMain();
    QWidget* window = MainWindow();
    // The > in the caption "Next &>" is the access key, hence Alt with Key_Greater; Back uses < in
    // the same way.
    QTest::keyClick(window, Qt::Key_Greater, Qt::AltModifier);
    // The press may take effect only after the key event has returned, so each step waits for its
    // result before the next key is sent.
    ASSERT_TRUE(WaitFor([&] { return ActivePage() == "T5"; }));
    QTest::keyClick(window, Qt::Key_Less, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return ActivePage() == "T4"; }));
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return helpShown.size() == 1; }));
    // Back is disabled on the first page, so its key does nothing.
    QTest::keyClick(window, Qt::Key_Less, Qt::AltModifier);
    // An absent effect gives nothing to wait for, so a fixed pause leaves time for a wrong press
    // to show.
    QTest::qWait(300);
    EXPECT_EQ(ActivePage(), "T4");
    bool opened = false;
    // Must be in place before Alt+O, since the dialog stays open until this handler closes it.
    WhenModal([&](QWidget* modal) {
        opened = modal->objectName() == "FormOptions";
        modal->close();
    });
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return opened; }));
    // The last key is meant for the main window, which has to be active again after the dialog.
    WaitUntilMainIsActive();
    // Close comes last because it hides the window that the other keys need.
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }));
}

TEST_F(WizardTest, TheOptionsDialogLeavesTheWindowAsItWas) {
    ShowMain();
    Click("CheckWantCustom");
    form1->EditShopURL.SetText("http://www.example.com/");
    // The dialog is opened from the second page, where Next is disabled and Back enabled, so a
    // reset to the starting state would be noticed.
    Click("ButtonNext");
    const std::string code = form1->MemoShopCode.Text();
    // Three ways out of the dialog: its two buttons and closing the window itself. Each must leave
    // the wizard unchanged.
    const auto closers = std::vector<std::function<void(QWidget*)>>{
        [](QWidget*) { QTest::mouseClick(Dialog("Button2"), Qt::LeftButton); },
        [](QWidget*) { QTest::mouseClick(Dialog("Button3"), Qt::LeftButton); },
        [](QWidget* dialog) { dialog->close(); },
    };
    for (const auto& close : closers) {
        bool closed = false;
        // Installed anew on each pass, because each click on Button9 opens another dialog.
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "FormOptions");
            close(dialog);
            closed = true;
        });
        Click("Button9");
        // The flag is set while the dialog may still be closing, so the wait also asks that no
        // modal widget is left before the state is compared.
        ASSERT_TRUE(WaitFor([&] { return closed && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(ActivePage(), "T5");
        EXPECT_FALSE(form1->ButtonNext.Enabled());
        EXPECT_TRUE(form1->ButtonBack.Enabled());
        EXPECT_EQ(form1->Window.HelpContext(), 1002);
        EXPECT_EQ(form1->MemoShopCode.Text(), code);
        EXPECT_TRUE(form1->CheckWantCustom.Checked());
        EXPECT_EQ(form1->EditShopURL.Text(), "http://www.example.com/");
    }
}

TEST_F(WizardTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    ShowMain();
    // Replaces the handler the application had, so the exception starts below the button's click
    // handler and has to be caught on its way out.
    application->SetHelpHandler([](const std::string&, int) {
        throw std::runtime_error("the help cannot be shown");
    }); // Help now fails inside its handler
    bool shown = false;
    WhenModal([&](QWidget*) {
        QMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Pricory");
        // The box shows the text of the exception itself, under the program's title.
        EXPECT_EQ(box->text().toStdString(), "the help cannot be shown");
        shown = true;
        box->accept();
    });
    Click("Button7");
    ASSERT_TRUE(WaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
    // An ordinary click after the error shows that the window still reacts and that its state was
    // not damaged.
    Click("ButtonNext");
    EXPECT_EQ(ActivePage(), "T5");
}

TEST_F(WizardTest, CloseEndsTheMessageLoop) {
    // The first pass uses the Close button and the second the window's close box. The second also
    // shows that the window can be opened, and the loop run, again after a close.
    for (const bool closeBox : {false, true}) {
        ShowMain();
        // Queued before Run, which blocks; the timer fires inside the loop. Capturing closeBox by
        // reference works because Run returns before this pass ends.
        QTimer::singleShot(50, [&] {
            if (closeBox)
                MainWindow()->close();
            else
                QTest::mouseClick(Main("Button14"), Qt::LeftButton);
        });
        application->Run(); // returns only when the main window has closed
        EXPECT_FALSE(MainWindow()->isVisible());
    }
}

} // namespace
