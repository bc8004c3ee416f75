// The yardstick for the wizard's start: a bare Qt window of the same client
// size, asking for the same font, doing nothing else.
//
// empty_window --text shows one line of text in that font as well, under the
// title TextWindow: what the toolkit takes to show any text at all, which the
// wizard cannot do without.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QWidget window;
    window.setWindowTitle(withText ? "TextWindow" : "EmptyWindow");
    window.resize(688, 452);
    // The wizard's request (toolkit/qt/QtForm.cpp). With no text to show, a
    // window never looks the font up.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    window.setFont(font);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Build Your Comparison Shopper"), &window);
        label->move(20, 20);
        label->adjustSize();
    }
    window.show();
    return QApplication::exec();
}
