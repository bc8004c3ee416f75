// The yardstick for the wizard's start: a bare Qt window of the same client
// size, asking for the same font, doing nothing else.
#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("EmptyWindow");
    window.resize(688, 452);
    // The wizard's request (toolkit/qt/QtForm.cpp). With no text to show, a
    // window never looks the font up: what the wizard pays for its texts is
    // the wizard's.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    window.setFont(font);
    window.show();
    return QApplication::exec();
}
