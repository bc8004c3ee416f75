#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

int argcStorage = 1;
char programName[] = "pricory-test";
char* argvStorage[] = {programName, nullptr};

} // namespace

int& GuiArgc() {
    return argcStorage;
}
char** GuiArgv() {
    return argvStorage;
}

std::unique_ptr<toolkit::Application> MakeApplication() {
    return toolkit::CreateApplication(GuiArgc(), GuiArgv());
}

void WhenModalWindow(std::function<bool(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, action = std::move(action), tries = 0]() mutable {
                         // Stopped while the action runs: an action that waits
                         // keeps the loop going, and must not be called again
                         // from inside itself.
                         timer->stop();
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && action(modal)) {
                             timer->deleteLater();
                             return;
                         }
                         if (++tries > 1000) {
                             timer->deleteLater();
                             ADD_FAILURE() << "the expected modal window did not open";
                             return;
                         }
                         timer->start();
                     });
    timer->start();
}

void WhenModal(std::function<void(QWidget*)> action) {
    WhenModalWindow([action = std::move(action)](QWidget* modal) {
        action(modal);
        return true;
    });
}

std::string TextOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText().toStdString();
    return "";
}

QMessageBox* OpenMessageBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    return QTest::qWaitFor(pred, timeoutMs);
}

} // namespace testsupport

int main(int argc, char** argv) {
    // As on a machine without the fonts the windows were designed with, at
    // this scale factor: fontconfig leaves Liberation Sans out, and DejaVu
    // Sans, wider, stands in. The windows may then be the designed ones
    // fitted larger (support/Layout.h).
    if (const char* factor = std::getenv("PRICORY_TEST_STAND_IN"); factor && *factor) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("FONTCONFIG_FILE", PRICORY_STAND_IN_FONTS, 1);
        ::setenv("QT_SCALE_FACTOR", factor, 1);
        ::setenv("PRICORY_TEST_FITTED_LAYOUT", "1", 1);
    }
    // Test discovery runs the binary without the test's environment.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
