// Pictures of the program's own windows, built by the Qt backend from their
// real form descriptions and drawn off the screen, each as its client area:
//   toolkit_shot_forms FOLDER NAME_PREFIX HELP_FILE
// writes FOLDER/NAME_PREFIX-first-page.png, -code-page.png, -options.png and
// -help.png. Run with the fonts of the machine to show (scripts/
// linux-screenshots.sh leaves Liberation Sans out).
#include "app/HelpViewer.h"
#include "app/Program.h"
#include "browser/Unit2.h"
#include "shopcode/ComposeShopCode.h"
#include "toolkit/Toolkit.h"
#include "toolkit/qt/QtAccess.h"
#include "wizard/Unit1Form.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

// A standard shopper makes no ad folder.
class NoAdFolder final : public shopcode::AdFolderFiles {
public:
    shopcode::FileFailure MakeFolder(std::string_view) override { return "no ad folder here"; }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view) override {
        return "no ad folder here";
    }
    [[nodiscard]] char Separator() const override { return '/'; }
};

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
    app::HelpViewer helpViewer(*app);
    app->SetTitle(app::ProgramTitle);
    toolkit::Form& main = app->CreateForm(wizard::Form1Description());
    toolkit::Form& options = app->CreateForm(browser::FormOptionsDescription());

    bool saved = Save(main, stem + "-first-page.png");
    // The standard shopper, as Next makes it from the first page's initial
    // entries.
    const shopcode::ShopEntries entries{.wantCustom = false,
                                        .compact = false,
                                        .title = "MYSITE Comparison Shopper",
                                        .homeUrl = "http://",
                                        .logoUrl = "http://"};
    NoAdFolder files;
    const auto code = shopcode::ComposeShopCode(entries, "", {}, files);
    main.Get<toolkit::Memo>("MemoShopCode").SetText(std::get<shopcode::ShopCode>(code).text);
    main.Get<toolkit::PageControl>("PageControl1").SetActivePage(main.Get<toolkit::TabSheet>("T5"));
    main.Find("ButtonNext").SetEnabled(false);
    main.Find("ButtonBack").SetEnabled(true);
    saved = Save(main, stem + "-code-page.png") && saved;
    saved = Save(options, stem + "-options.png") && saved;
    helpViewer.Show(std::string{argv[3]} + ">proc1", app::HelpFirstPage);
    if (toolkit::Form* help = helpViewer.Window("proc1"))
        saved = Save(*help, stem + "-help.png") && saved;
    return saved ? 0 : 1;
}
