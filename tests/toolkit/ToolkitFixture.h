/*
 * Gives Qt widget tests a ready application with two windows, and helpers that reach beneath the
 * toolkit to the real widgets. For each test googletest builds a new ToolkitTest: its member
 * initializers make the application and both forms, and SetUp then initializes the application and
 * connects the help handler. Of and W lead from a form, a control or a name to the widget to
 * examine. Key and FocusName work on whatever has the focus, so ShowActive has to come before
 * them.
 */
#pragma once

#include "support/GuiTest.h"
#include "toolkit/Toolkit.h"
#include "toolkit/qt/QtAccess.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace toolkittest {

using toolkit::Align;
using toolkit::Color;
using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

// A main window with one of everything: two pages above a strip of buttons,
// containers inside containers, and the controls listed out of their tab
// order, so that the order comes from the numbers and not from the list.
inline FormDescription MainDescription() {
    // Bounds are relative to the container: Strip starts at y 260 and ButtonAct at 8 within it,
    // which is y 268 in the window. The texts cover the ways an ampersand can be read: bare in
    // LabelName, which also has tags, as an access key in &Act, and doubled in Fish && &Chips,
    // which Qt shows on a button as one ampersand with C as the key. A source file can include
    // this header or TestForms.h but not both, since each defines this function in the same
    // namespace.
    return {
        .name = "TestMain",
        .caption = "Test Main",
        .clientWidth = 420,
        .clientHeight = 300,
        .helpContext = 500,
        .controls =
            {
                {.kind = ControlKind::PageControl,
                 .name = "Pages",
                 .container = "",
                 .bounds = {0, 0, 420, 260},
                 .tabOrder = 0,
                 .align = Align::Client},
                {.kind = ControlKind::TabSheet,
                 .name = "PageOne",
                 .container = "Pages",
                 .bounds = {0, 0, 420, 260},
                 .helpContext = 501},
                {.kind = ControlKind::TabSheet,
                 .name = "PageTwo",
                 .container = "Pages",
                 .bounds = {0, 0, 420, 260}},

                {.kind = ControlKind::GroupBox,
                 .name = "Group",
                 .container = "PageOne",
                 .bounds = {10, 30, 400, 220},
                 .tabOrder = 1,
                 .text = "Entries"},
                {.kind = ControlKind::Edit,
                 .name = "EditTop",
                 .container = "PageOne",
                 .bounds = {10, 4, 200, 21},
                 .tabOrder = 0,
                 .text = "top"},
                {.kind = ControlKind::Label,
                 .name = "LabelName",
                 .container = "Group",
                 .bounds = {8, 20, 100, 13},
                 .text = "Name & <b>address</b>",
                 .color = Color::Maroon},
                {.kind = ControlKind::Edit,
                 .name = "EditName",
                 .container = "Group",
                 .bounds = {8, 36, 150, 21},
                 .tabOrder = 1,
                 .text = "initial"},
                {.kind = ControlKind::Edit,
                 .name = "EditOther",
                 .container = "Group",
                 .bounds = {170, 36, 150, 21},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::CheckBox,
                 .name = "CheckOne",
                 .container = "Group",
                 .bounds = {8, 64, 120, 17},
                 .tabOrder = 2,
                 .text = "Check"},
                {.kind = ControlKind::RadioButton,
                 .name = "RadioA",
                 .container = "Group",
                 .bounds = {8, 84, 80, 17},
                 .tabOrder = 3,
                 .text = "A"},
                {.kind = ControlKind::RadioButton,
                 .name = "RadioB",
                 .container = "Group",
                 .bounds = {100, 84, 80, 17},
                 .tabOrder = 4,
                 .text = "B",
                 .checked = true},
                {.kind = ControlKind::Button,
                 .name = "ButtonAfter",
                 .container = "Group",
                 .bounds = {300, 180, 75, 25},
                 .tabOrder = 6,
                 .text = "A&fter"},
                {.kind = ControlKind::Panel,
                 .name = "Inner",
                 .container = "Group",
                 .bounds = {8, 110, 300, 60},
                 .tabOrder = 5},
                {.kind = ControlKind::Button,
                 .name = "ButtonInner",
                 .container = "Inner",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "&Inner"},
                {.kind = ControlKind::Label,
                 .name = "LabelBold",
                 .container = "Inner",
                 .bounds = {100, 8, 150, 13},
                 .text = "Bold",
                 .color = Color::Navy,
                 .bold = true},
                {.kind = ControlKind::Label,
                 .name = "LabelWrap",
                 .container = "Inner",
                 .bounds = {100, 24, 150, 26},
                 .text = "A label long enough to wrap onto its second line",
                 .wordWrap = true},

                {.kind = ControlKind::GroupBox,
                 .name = "CodeBox",
                 .container = "PageTwo",
                 .bounds = {8, 8, 400, 240},
                 .tabOrder = 0,
                 .text = "",
                 .color = Color::Black},
                {.kind = ControlKind::Label,
                 .name = "LabelCode",
                 .container = "CodeBox",
                 .bounds = {8, 16, 200, 13},
                 .text = "Code"},
                {.kind = ControlKind::Memo,
                 .name = "Memo",
                 .container = "CodeBox",
                 .bounds = {8, 32, 380, 160},
                 .tabOrder = 0,
                 .text = "",
                 .readOnly = true,
                 .scrollBars = true},
                {.kind = ControlKind::Button,
                 .name = "ButtonCopy",
                 .container = "CodeBox",
                 .bounds = {8, 200, 75, 25},
                 .tabOrder = 1,
                 .text = "Copy"},

                {.kind = ControlKind::Panel,
                 .name = "Strip",
                 .container = "",
                 .bounds = {0, 260, 420, 40},
                 .tabOrder = 1,
                 .align = Align::Bottom},
                {.kind = ControlKind::Button,
                 .name = "ButtonAct",
                 .container = "Strip",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "&Act"},
                {.kind = ControlKind::Button,
                 .name = "ButtonOff",
                 .container = "Strip",
                 .bounds = {88, 8, 75, 25},
                 .tabOrder = 3,
                 .text = "&Disabled",
                 .enabled = false},
                {.kind = ControlKind::Button,
                 .name = "ButtonAmp",
                 .container = "Strip",
                 .bounds = {168, 8, 90, 25},
                 .tabOrder = 4,
                 .text = "Fish && &Chips"},
                {.kind = ControlKind::Button,
                 .name = "ButtonNext",
                 .container = "Strip",
                 .bounds = {330, 8, 75, 25},
                 .tabOrder = 1,
                 .text = "&Next"},
            },
    };
}

// A dialog as an options box would have it: fixed frame, designed place, a
// group box with an edit and a button, three buttons at the foot.
inline FormDescription DialogDescription() {
    // Tab order runs through a container before going on to the next control beside it: EditPath
    // and ButtonBrowse inside Box, then ButtonOk, ButtonCancel and ButtonSeven. Box spans 8 to 312
    // of the 320 width, and the foot buttons end at 121 of the 130 height, so a change of client
    // size has to keep both inside.
    return {
        .name = "TestDialog",
        .caption = "Test Dialog",
        .clientWidth = 320,
        .clientHeight = 130,
        .border = toolkit::BorderStyle::Dialog,
        .placement = toolkit::Placement::Designed,
        .left = 123,
        .top = 145,
        .helpContext = 600,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = "Box",
                 .container = "",
                 .bounds = {8, 8, 304, 70},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Edit,
                 .name = "EditPath",
                 .container = "Box",
                 .bounds = {8, 30, 200, 21},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Button,
                 .name = "ButtonBrowse",
                 .container = "Box",
                 .bounds = {216, 28, 75, 25},
                 .tabOrder = 1,
                 .text = "Browse..."},
                {.kind = ControlKind::Button,
                 .name = "ButtonOk",
                 .container = "",
                 .bounds = {20, 96, 75, 25},
                 .tabOrder = 1,
                 .text = "Ok"},
                {.kind = ControlKind::Button,
                 .name = "ButtonCancel",
                 .container = "",
                 .bounds = {120, 96, 75, 25},
                 .tabOrder = 2,
                 .text = "Cancel",
                 .modalResult = toolkit::ModalResultCancel},
                {.kind = ControlKind::Button,
                 .name = "ButtonSeven",
                 .container = "",
                 .bounds = {220, 96, 75, 25},
                 .tabOrder = 3,
                 .text = "Seven",
                 .modalResult = 7},
            },
    };
}

// A plain second window, as the help viewer is.
inline FormDescription ViewerDescription() {
    // ToolkitTest does not make this window itself; a test that wants a third one passes the
    // description to CreateForm. Its one button gives the window something that can take the
    // focus.
    return {
        .name = "TestViewer",
        .caption = "Viewer",
        .clientWidth = 200,
        .clientHeight = 100,
        .placement = toolkit::Placement::Designed,
        .left = 500,
        .top = 40,
        .controls =
            {
                {.kind = ControlKind::Button,
                 .name = "ViewerButton",
                 .container = "",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "Go"},
            },
    };
}

// An application of its own for each test, with the main window and the
// dialog made; help requests are noted.
class ToolkitTest : public ::testing::Test {
protected:
    // Has to stay the first member: members are initialized in the order of declaration, and the
    // two references below call CreateForm on it. Being first, it is also destroyed last.
    std::unique_ptr<toolkit::Application> app = testsupport::MakeApplication();
    // Made before the dialog because the first form an application creates is its main window, the
    // one whose closing ends Run. Swapping these two members would make the dialog the main
    // window.
    toolkit::Form& mainWindow = app->CreateForm(MainDescription());
    toolkit::Form& dialog = app->CreateForm(DialogDescription());
    // File and context of each help request, in the order they came. It starts empty for each
    // test, since the fixture object is new.
    std::vector<std::pair<std::string, int>> helpAsked;

    // Runs after the constructor, so both forms already exist when Initialize is called.
    void SetUp() override {
        app->Initialize();
        app->SetTitle("Toolkit Test");
        app->SetHelpFile("test.hlp>win");
        // Takes the place of a help viewer, so a test can compare what was asked for without a
        // help window. The lambda holds this and therefore may be called only while the fixture
        // lives.
        app->SetHelpHandler([this](const std::string& file, int context) {
            helpAsked.emplace_back(file, context);
        });
    }

    // Two overloads let a test write Of for a form and for a control alike. Both give a plain
    // QWidget, so a test that needs a member of a derived class has to cast.
    static QWidget* Of(toolkit::Form& form) { return toolkit::qt::WidgetOf(form); }
    static QWidget* Of(toolkit::Control& control) { return toolkit::qt::WidgetOf(control); }
    // Finds a widget by name, not through a toolkit reference. Naming the type, as in
    // W<QPushButton>("ButtonAct"), gives a pointer of that class without a cast; without it the
    // result is a QWidget.
    template <typename T = QWidget> T* W(const char* name) { return testsupport::Widget<T>(name); }

    // Shows a window and waits until it has the keyboard.
    static void ShowActive(toolkit::Form& form) {
        // A failed ASSERT returns from this helper only, not from the test that called it. A test
        // that cannot go on without an active window has to check HasFatalFailure or wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        form.Show();
        QWidget* w = Of(form);
        // Showing a window is asynchronous on many platforms, so activation is requested only once
        // the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        // The request may also take effect later. Returning before it does would let the next key
        // click find no focus widget, or one in another window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static std::string FocusName() {
        // Null when no widget of the application has the focus. The placeholder then makes a
        // comparison fail with a readable text where following the pointer would crash.
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "(none)";
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus widget comes first, as with a real key press. When a window is active but
        // nothing in it has the focus, the key goes to the window itself, so a test can still
        // press Tab or Escape there.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        // Stops before keyClick is given a null target. As in ShowActive, the failure is recorded
        // but the calling test runs on.
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        // Sends both the press and the release, so what a control does on either has been
        // triggered when this returns. Modifiers are passed along, for example Qt::ShiftModifier
        // with a Tab key to go backwards.
        QTest::keyClick(target, key, modifiers);
    }
};

} // namespace toolkittest
