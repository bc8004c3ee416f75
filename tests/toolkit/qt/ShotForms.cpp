// Pictures of the program's own windows, built by the Qt backend from their
// real form descriptions and drawn off the screen, each as its client area:
//   toolkit_shot_forms FOLDER NAME_PREFIX HELP_FILE
// writes FOLDER/NAME_PREFIX-first-page.png, -code-page.png, -options.png and
// -help.png. Run with the fonts of the machine to show (scripts/
// linux-screenshots.sh leaves Liberation Sans out).
#include "../ProgramWindows.h"
#include "toolkit/qt/QtAccess.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Save(toolkit::Form& form, const std::string& file) {
    QWidget* widget = toolkit::qt::WidgetOf(form);
    form.Show();
    (void)QTest::qWaitForWindowExposed(widget);
    QTest::qWait(50);
    const bool saved = widget->grab().save(QString::fromStdString(file));
    if (saved)
        std::printf("%s\n", file.c_str());
    else
        std::fprintf(stderr, "%s could not be written\n", file.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER NAME_PREFIX HELP_FILE\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string stem = std::string{argv[1]} + "/" + argv[2];
    auto app = toolkit::CreateApplication(argc, argv);
    toolkittest::ProgramWindows windows(*app);
    toolkit::Form& main = windows.main;

    bool saved = Save(main, stem + "-first-page.png");
    toolkittest::ShowCodePage(main, '/');
    saved = Save(main, stem + "-code-page.png") && saved;
    saved = Save(windows.optionsDialog, stem + "-options.png") && saved;
    windows.helpViewer.Show(std::string{argv[3]} + ">proc1", settings::HelpFirstPage);
    if (toolkit::Form* help = windows.helpViewer.Window("proc1"))
        saved = Save(*help, stem + "-help.png") && saved;
    return saved ? 0 : 1;
}
