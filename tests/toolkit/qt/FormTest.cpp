/*
 * Checks that the Qt widgets made from a form description have the geometry, frames, colours,
 * accessible names and limits it asks for, and that they follow later changes of the window's
 * size, the desktop's palette and the toolkit objects. The ToolkitTest cases work on the toolkit's
 * objects and read the outcome from the widgets behind them. SmallScreenTest and
 * ToolkitAccessibleTest make an application of their own, as they need another scale or another
 * description. Frames and places are read only after the window is shown, because the window
 * system has a say in them.
 */
#include "ScreenReading.h"
#include "ToolkitFixture.h"
#include "support/TempDir.h"
#include "toolkit/ReadableColor.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace toolkittest {
namespace {

using testsupport::TextOf;

// The nearest named widget around w: its designed container.
std::string ContainerOf(QWidget* w) {
    // Parents without a name are passed over, so a helper widget between a control and its
    // container does not count. With no named parent the result is empty.
    QWidget* p = w->parentWidget();
    while (p && p->objectName().isEmpty())
        p = p->parentWidget();
    return p ? p->objectName().toStdString() : "";
}

// Walks the description rather than a list of its own, so a control added to MainDescription() is
// checked here without a change to the test.
TEST_F(ToolkitTest, EveryControlIsBuiltAsDescribed) {
    ShowActive(mainWindow);
    for (const ControlDescription& d : MainDescription().controls) {
        SCOPED_TRACE(d.name);
        QWidget* w = Of(mainWindow.Find(d.name));
        // The widget reached through the toolkit object and the one found by its object name must
        // be the same; the checks below would otherwise speak of the wrong widget.
        ASSERT_EQ(W(d.name.c_str()), w) << "found by its name";
        const QRect designed(d.bounds.left, d.bounds.top, d.bounds.width, d.bounds.height);
        if (d.kind == toolkit::ControlKind::Label && !d.wordWrap) {
            // A one-line label grows to show its text, from the same place.
            EXPECT_EQ(w->pos(), designed.topLeft());
            // Only the width may grow. A label designed 60 wide whose text needs 75 must be at
            // least 75 wide, while one whose text needs 40 must keep its 60.
            EXPECT_EQ(w->height(), designed.height());
            EXPECT_GE(w->width(), std::max(designed.width(), w->sizeHint().width()));
        } else {
            // geometry() is relative to the parent widget, so the designed bounds are compared as
            // a place within the container, not on the screen.
            EXPECT_EQ(w->geometry(), designed);
        }
        // An empty container in the description stands for the window itself, whose object name is
        // "TestMain".
        EXPECT_EQ(ContainerOf(w), d.container.empty() ? "TestMain" : d.container);
        // A kind without a case below leaves this empty. No class has an empty name, so inherits()
        // is then false and the test fails instead of passing over the new kind.
        const char* expectedClass = "";
        switch (d.kind) {
        case ControlKind::PageControl:
            expectedClass = "QStackedWidget";
            break;
        case ControlKind::TabSheet:
            expectedClass = "QWidget";
            break;
        case ControlKind::GroupBox:
            expectedClass = "QGroupBox";
            break;
        case ControlKind::Panel:
            expectedClass = "QFrame";
            break;
        case ControlKind::Label:
            expectedClass = "QLabel";
            break;
        case ControlKind::Edit:
            expectedClass = "QLineEdit";
            break;
        case ControlKind::Memo:
            expectedClass = "QPlainTextEdit";
            break;
        case ControlKind::CheckBox:
            expectedClass = "QCheckBox";
            break;
        case ControlKind::RadioButton:
            expectedClass = "QRadioButton";
            break;
        case ControlKind::Button:
            expectedClass = "QPushButton";
            break;
        }
        // inherits() accepts subclasses too, so the toolkit may use classes derived from these.
        // For a tab sheet this says little, as every widget is a QWidget.
        EXPECT_TRUE(w->inherits(expectedClass)) << w->metaObject()->className();
    }
}

TEST_F(ToolkitTest, TheWindowsHaveTheirFramesSizesAndPlaces) {
    ShowActive(mainWindow);
    QWidget* w = Of(mainWindow);
    EXPECT_EQ(w->objectName(), "TestMain");
    EXPECT_EQ(w->windowTitle(), "Test Main");
    // size() leaves out the title bar and borders, so these are the measures of the client area;
    // frameGeometry(), used for the places below, includes them.
    EXPECT_EQ(w->size(), QSize(420, 300));
    EXPECT_EQ(w->minimumSize(), QSize(420, 300)) << "never smaller than designed";
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The centre is that of the available geometry, which leaves out task bars, and the frame is
    // what gets centred, not the client area.
    EXPECT_EQ(w->frameGeometry().center(), screen.center()) << "centred on the screen";

    ShowActive(dialog);
    QWidget* d = Of(dialog);
    EXPECT_EQ(d->windowTitle(), "Test Dialog");
    EXPECT_EQ(d->size(), QSize(320, 130));
    EXPECT_EQ(d->minimumSize(), QSize(320, 130));
    EXPECT_EQ(d->maximumSize(), QSize(320, 130)) << "a dialog frame has a fixed size";
    // The title bar counts here: geometry() would give the client area's corner, which lies
    // further in wherever the frame has a border.
    EXPECT_EQ(d->frameGeometry().topLeft(), QPoint(123, 145)) << "the frame at its designed place";
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(d->windowType(), Qt::Dialog);

    // A place is given when first shown only: where the user moved the
    // window, it reopens.
    w->move(10, 20);
    // The same widget is read after the window was closed and shown again, so closing must not
    // delete it. For a top-level window both move() and pos() speak of the frame's corner.
    mainWindow.Close();
    mainWindow.Show();
    EXPECT_EQ(w->pos(), QPoint(10, 20));
}

// A screen smaller than the windows: that of a high scale factor, where one
// designed pixel takes two of the screen's.
class SmallScreenTest : public ::testing::Test {
protected:
    // Qt reads this variable when the application object is made, so it has to be declared before
    // app: members are made in the order of their declaration and destroyed in reverse.
    testsupport::ScopedEnv scale{"QT_SCALE_FACTOR", "2"};
    std::unique_ptr<toolkit::Application> app = testsupport::MakeApplication();

    // Where the window's frame is, and the screen's free area.
    static std::pair<QRect, QRect> Placed(toolkit::Form& form) {
        // The form stays open afterwards. The wait comes before the reading because the frame's
        // size is not known until the window system has shown the window. It is an EXPECT, as
        // ASSERT cannot be used in a function that returns a value.
        form.Show();
        QWidget* w = toolkit::qt::WidgetOf(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return {w->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry()};
    }
};

TEST_F(SmallScreenTest, AWindowLargerThanTheScreenStartsAtItsTopLeftCorner) {
    FormDescription large = MainDescription();
    large.clientWidth = 688;
    large.clientHeight = 452;
    const auto [window, screen] = Placed(app->CreateForm(large));
    // Without this the test would prove nothing on a large screen. Plain centring of a window 688
    // wide on a screen 512 wide, for instance, would put its left edge at (512 - 688) / 2 = -88,
    // out of the user's reach.
    ASSERT_LT(screen.width(), window.width()) << "the screen is smaller than the window";
    EXPECT_EQ(window.topLeft(), screen.topLeft());
}

TEST_F(SmallScreenTest, ASmallWindowIsStillCentred) {
    FormDescription small = ViewerDescription();
    // The description is a copy, so a placement changed here reaches no other test.
    small.placement = toolkit::Placement::ScreenCenter;
    const auto [window, screen] = Placed(app->CreateForm(small));
    EXPECT_EQ(window.center(), screen.center());
}

TEST_F(SmallScreenTest, ADesignedPlaceOffTheScreenMovesBackOntoIt) {
    FormDescription dialog = DialogDescription();
    dialog.left = 373;
    dialog.top = 306;
    const auto [window, screen] = Placed(app->CreateForm(dialog));
    // Makes sure that the designed place really needs correcting: the dialog's client area is 320
    // wide, so its right side would be at 373 + 320 = 693 or beyond.
    ASSERT_GT(373 + window.width(), screen.right()) << "the designed place is off the screen";
    EXPECT_TRUE(screen.contains(window)) << "the whole dialog is on the screen";
    // Touching the right edge rules out a dialog that was centred or sent to the top left corner,
    // which would also lie wholly on the screen.
    EXPECT_EQ(window.right(), screen.right()) << "moved only as far as needed";
    FormDescription fits = DialogDescription();
    // The first dialog is still open at this point, so the second gets a name of its own.
    fits.name = "Fits";
    fits.left = 40;
    fits.top = 50;
    const auto [there, unused] = Placed(app->CreateForm(fits));
    EXPECT_EQ(there.topLeft(), QPoint(40, 50)) << "a place on the screen stays as designed";
}

TEST_F(ToolkitTest, CaptionsAreShownAsGiven) {
    mainWindow.SetCaption("Report [*] – ünïcode");
    EXPECT_EQ(mainWindow.Caption(), "Report [*] – ünïcode");
    ShowActive(mainWindow);
    // Qt takes "[*]" in a title as the place of its mark for modified documents, and a doubled one
    // as the literal text. windowTitle() returns the string before that replacement, so the
    // doubling is seen here, while Caption() must give back the text without it.
    EXPECT_EQ(Of(mainWindow)->windowTitle(), QString::fromUtf8("Report [*][*] – ünïcode"))
        << "the title's placeholder is escaped, so it shows as written";
}

TEST_F(ToolkitTest, FontsAndColoursFollowTheDescription) {
    ShowActive(mainWindow);
    const QFont font = Of(mainWindow)->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    // pixelSize() is -1 for a font whose size was set in points, so this also shows that the size
    // was given in pixels and does not vary with the screen's resolution.
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.families(),
              (QStringList{"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans"}))
        << "then fonts of the same metrics";
    EXPECT_EQ(font.styleHint(), QFont::SansSerif) << "falls back to the system's sans-serif";
    EXPECT_EQ(W("EditName")->font().pixelSize(), 11) << "controls take the window's font";
    const QFont bold = W("LabelBold")->font();
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.pixelSize(), 11);
    EXPECT_EQ(bold.family(), "MS Sans Serif");
    EXPECT_FALSE(W("LabelCode")->font().bold());

    // Reads the Active group by name, so the answer does not depend on which window is active.
    // Labels draw with WindowText, text boxes with Text and buttons with ButtonText, hence the
    // role.
    const auto text = [&](const char* name, QPalette::ColorRole role = QPalette::WindowText) {
        return W(name)->palette().color(QPalette::Active, role);
    };
    const QColor windowText = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // The exact designed colours are expected on the desktop's ordinary palette; DarkDesktopTest
    // covers the case where they have to change.
    EXPECT_EQ(text("LabelName"), QColor(0x80, 0, 0));
    EXPECT_EQ(text("LabelBold"), QColor(0, 0, 0x80));
    EXPECT_EQ(text("EditTop", QPalette::Text), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(text("ButtonAct", QPalette::ButtonText),
              QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(text("Inner"), windowText);
    // A colour given to a container is its controls' colour too.
    EXPECT_EQ(text("CodeBox"), QColor(0, 0, 0));
    EXPECT_EQ(text("LabelCode"), QColor(0, 0, 0));
    // Text boxes and buttons keep the desktop's colours.
    EXPECT_EQ(text("Memo", QPalette::Text), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(text("ButtonCopy", QPalette::ButtonText),
              QApplication::palette().color(QPalette::ButtonText));
}

// The colours of a desktop whose windows are dark.
QPalette DarkPalette() {
    // The constructor takes window text, button, light, dark, mid, text, bright text, base and
    // window, in this order. Window text (0xf0) and the text of boxes (0xe6) differ, so a test can
    // tell which of the two a widget took.
    QPalette dark(QColor(0xf0, 0xf0, 0xf0), QColor(0x35, 0x35, 0x35), QColor(0x60, 0x60, 0x60),
                  QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30), QColor(0xe6, 0xe6, 0xe6),
                  Qt::white, QColor(0x2a, 0x2a, 0x2a), QColor(0x42, 0x42, 0x42));
    return dark;
}

// How well a control's text stands out from the window behind it.
double ContrastOnWindow(QWidget* w) {
    return testsupport::Contrast(w->palette().color(QPalette::Active, QPalette::WindowText),
                                 w->palette().color(QPalette::Active, QPalette::Window));
}

class DarkDesktopTest : public ToolkitTest {
protected:
    // Before the windows are made would be better, but the fixture makes
    // them first; a change before they are shown is what a desktop does
    // between start and show.
    void SetUp() override {
        QApplication::setPalette(DarkPalette());
        ToolkitTest::SetUp();
    }
    // The palette is shared by the whole application. One without any colours set takes back the
    // dark one, which would otherwise outlast the test.
    void TearDown() override { QApplication::setPalette(QPalette()); }
};

// Goes from dark to light and to dark again in one run, so it covers both the colours chosen at
// the start and those chosen when the palette changes under open windows.
TEST_F(DarkDesktopTest, FixedColoursGetLighterUntilReadableAndBackWhenTheWindowIsLight) {
    ShowActive(mainWindow);
    for (const char* name : {"LabelName", "LabelBold", "CodeBox", "LabelCode"})
        EXPECT_GE(ContrastOnWindow(W(name)), toolkit::MinimumTextContrast) << name;
    const QColor maroon = W("LabelName")->palette().color(QPalette::WindowText);
    EXPECT_GT(maroon.red(), 0x80) << "lighter";
    // The designed colour is 0x80, 0, 0. Equal green and blue below a larger red keep the hue at
    // 0, so the label is still a red, only a paler one.
    EXPECT_EQ(maroon.green(), maroon.blue()) << "of the same hue";
    const QColor black = W("LabelCode")->palette().color(QPalette::WindowText);
    EXPECT_EQ(black, W("CodeBox")->palette().color(QPalette::WindowText))
        << "the container's colour is its controls' too";
    EXPECT_TRUE(black.red() == black.green() && black.green() == black.blue()) << "a grey";
    EXPECT_EQ(W("Memo")->palette().color(QPalette::Text), QColor(0xe6, 0xe6, 0xe6))
        << "the desktop's own text in a text box";

    // The desktop turns light while the program runs: the designed colours
    // come back.
    QApplication::setPalette(QApplication::style()->standardPalette());
    // Lets the events that the change of palette leaves behind run before the widgets' colours are
    // read.
    QApplication::processEvents();
    EXPECT_EQ(W("LabelName")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(W("LabelBold")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(W("LabelCode")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // And dark again.
    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    // The very colour of the first time: going back and forth must not make it drift, as it could
    // if each change started from the last result instead of the designed colour.
    EXPECT_EQ(W("LabelName")->palette().color(QPalette::WindowText), maroon);
    // A disabled label keeps the desktop's dimmed look.
    W("LabelName")->setEnabled(false);
    EXPECT_EQ(W("LabelName")->palette().color(QPalette::Disabled, QPalette::WindowText),
              DarkPalette().color(QPalette::Disabled, QPalette::WindowText));
}

TEST(ToolkitAccessibleTest, BoxesAreNamedByTheControlTheDescriptionNames) {
    auto app = testsupport::MakeApplication();
    toolkit::Form& window = app->CreateForm(LabelledDescription());
    const auto widget = [&](const char* name) {
        return toolkit::qt::WidgetOf(window.Find(name));
    };
    EXPECT_EQ(testsupport::AccessibleName(widget("EditTitled")), "Title for it")
        << "without the blanks";
    EXPECT_EQ(testsupport::AccessibleName(widget("EditAmp")), "Fish & Chips")
        << "an \"&\" is no access key";
    EXPECT_EQ(testsupport::AccessibleName(widget("MemoGroup")), "The group");
    EXPECT_EQ(testsupport::AccessibleName(widget("Check")), "Own caption");
    EXPECT_NE(testsupport::AccessibleName(widget("EditNone")), "Title for it");
    // The plain label is also told as the box's label; the one with an "&"
    // is not made a buddy, which would turn its "&" into an access key.
    EXPECT_EQ(qobject_cast<QLabel*>(widget("LabelPlain"))->buddy(), widget("EditTitled"));
    // The box still got its accessible name above, so that name cannot depend on the label being
    // its buddy.
    EXPECT_EQ(qobject_cast<QLabel*>(widget("LabelAmp"))->buddy(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(widget("LabelAmp"))->text(), "Fish & Chips");
}

TEST_F(ToolkitTest, ControlsHaveTheLookAndLimitsAsked) {
    auto* name = W<QLabel>("LabelName");
    EXPECT_EQ(name->textFormat(), Qt::PlainText) << "markup in a label is text";
    EXPECT_EQ(name->text(), "Name & <b>address</b>");
    EXPECT_FALSE(name->wordWrap());
    EXPECT_TRUE(W<QLabel>("LabelWrap")->wordWrap());
    // QLineEdit stops at 32767 characters unless told otherwise, and would cut longer texts.
    EXPECT_EQ(W<QLineEdit>("EditTop")->maxLength(), std::numeric_limits<int>::max());
    auto* panel = W<QFrame>("Inner");
    EXPECT_EQ(panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(panel->lineWidth(), 1);
    EXPECT_EQ(W<QGroupBox>("CodeBox")->title(), "");
    auto* memo = W<QPlainTextEdit>("Memo");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Otherwise the Tab key would stay with the box, and a keyboard user could not get past it.
    EXPECT_TRUE(memo->tabChangesFocus());
    for (const char* button :
         {"ButtonAct", "ButtonOff", "ButtonAmp", "ButtonNext", "ButtonInner", "ButtonAfter",
          "ButtonCopy", "ButtonOk", "ButtonCancel", "ButtonSeven", "ButtonBrowse"}) {
        auto* b = W<QPushButton>(button);
        ASSERT_NE(b, nullptr) << button;
        // Qt makes a button in a dialog an auto-default one unless told otherwise, and would then
        // press it on Enter by its own rules.
        EXPECT_FALSE(b->isDefault()) << button;
        EXPECT_FALSE(b->autoDefault()) << button;
    }
    for (const char* quiet : {"Pages", "PageOne", "Group", "Inner", "LabelName", "Strip"})
        EXPECT_EQ(W(quiet)->focusPolicy(), Qt::NoFocus) << quiet;
}

// Qt disables what a disabled container holds; the control's own flag
// stays, and the widgets show the texts and the page set.
TEST_F(ToolkitTest, StateChangesReachTheWidgets) {
    auto& button = mainWindow.Get<toolkit::Button>("ButtonAct");
    mainWindow.Find("Strip").SetEnabled(false);
    // Enabled() gives the control's own flag, whereas QWidget::isEnabled() also takes its parents
    // into account; that is why the two differ while the strip is disabled.
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(W("ButtonAct")->isEnabled());
    mainWindow.Find("Strip").SetEnabled(true);
    EXPECT_TRUE(W("ButtonAct")->isEnabled());

    button.SetText("Re&do");
    EXPECT_EQ(W<QPushButton>("ButtonAct")->text(), "Re&do");
    mainWindow.Get<toolkit::GroupBox>("Group").SetText("Other");
    EXPECT_EQ(W<QGroupBox>("Group")->title(), "Other");
    mainWindow.Get<toolkit::Label>("LabelName").SetText("a && b");
    EXPECT_EQ(W<QLabel>("LabelName")->text(), "a && b");
    mainWindow.Get<toolkit::PageControl>("Pages").SetActivePage(
        mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    EXPECT_EQ(W<QStackedWidget>("Pages")->currentWidget(), W("PageTwo"));
}

TEST_F(ToolkitTest, TheClientAreaFollowsTheWindowsSize) {
    ShowActive(mainWindow);
    // Larger, back to the designed size, then much wider but hardly higher. At 640 x 480 the strip
    // keeps its height of 40 and moves to y = 440, and the pages get the 640 x 440 above it.
    for (const QSize size : {QSize(640, 480), QSize(420, 300), QSize(1000, 310)}) {
        Of(mainWindow)->resize(size);
        // Runs the events of the resize, so that the controls have their new places when they are
        // read.
        QTest::qWait(0);
        EXPECT_EQ(W("Pages")->geometry(), QRect(0, 0, size.width(), size.height() - 40))
            << size.width();
        EXPECT_EQ(W("Strip")->geometry(), QRect(0, size.height() - 40, size.width(), 40));
        EXPECT_EQ(W("PageOne")->size(), QSize(size.width(), size.height() - 40));
        // Everything else keeps its place from the top left.
        EXPECT_EQ(W("Group")->geometry(), QRect(10, 30, 400, 220));
        EXPECT_EQ(W("ButtonNext")->geometry(), QRect(330, 8, 75, 25));
    }
    Of(mainWindow)->resize(100, 100);
    EXPECT_EQ(Of(mainWindow)->size(), QSize(420, 300)) << "not below the designed size";
}

} // namespace
} // namespace toolkittest
