// The yardstick for the wizard's start: a bare Qt window of the same client
// size, doing nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("EmptyWindow");
    window.resize(688, 452);
    window.show();
    return QApplication::exec();
}
