/*
 * Gives each Qt toolkit test a fresh application with two forms, and helpers to reach their
 * widgets, activate a window and send keys. The forms exist before SetUp prepares the application,
 * and a test calls ShowActive before it relies on keyboard focus.
 */
#pragma once

#include "support/GuiTest.h"
#include "toolkit/Fixtures.h"
#include "toolkit/Toolkit.h"
#include "toolkit/qt/QtAccess.h"
#include "toolkit/qt/QtApplication.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace toolkittest {

// An application of its own for each test, with the main window and the
// dialog made; help requests are noted.
class ToolkitTest : public ::testing::Test {
protected:
    // Must stay declared before the forms: members are initialised in this order, and both
    // references come from calls on it.
    std::unique_ptr<toolkit::Application> app = testsupport::MakeApplication();
    toolkit::Form& mainWindow = app->CreateForm(MainDescription());
    toolkit::Form& dialog = app->CreateForm(DialogDescription());
    HelpRequests helpAsked;

    void SetUp() override { PrepareApplication(*app, helpAsked); }

    static QWidget* Of(toolkit::Form& form) { return toolkit::qt::WidgetOf(form); }
    static QWidget* Of(toolkit::Control& control) { return toolkit::qt::WidgetOf(control); }
    template <typename T = QWidget> T* W(const char* name) { return testsupport::Widget<T>(name); }

    // Shows a window and waits until it has the keyboard.
    static void ShowActive(toolkit::Form& form) {
        form.Show();
        QWidget* w = Of(form);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        toolkit::qt::ActivateAtOnce(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static std::string FocusName() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "(none)";
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Without a focused widget the key goes to the active window itself, so a form where
        // nothing has the focus can still be tested.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
    }
};

} // namespace toolkittest
