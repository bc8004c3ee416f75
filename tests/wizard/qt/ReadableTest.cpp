// Both windows as a reader meets them: every text stands out from what is
// behind it whatever the desktop's colours. The colours are the toolkit's
// own, and so is what it drew, which is measured from a picture of the
// window: this test is Qt's.
#include "../../toolkit/qt/ScreenReading.h"
#include "../WizardFixture.h"
#include "options/OptionsNames.h"
#include "toolkit/qt/QtAccess.h"
#include "wizard/WizardNames.h"

#include <QApplication>
#include <ostream>

using testsupport::Contrast;
using testsupport::PaletteOf;
using testsupport::Scheme;
using testsupport::TextsShown;

namespace {

struct PaletteCase {
    const char* name;
    // Nothing: the platform's own colours.
    std::optional<Scheme> scheme;
    bool light;
    // Given to the running program once its windows are shown, rather than
    // before they are made.
    bool whileRunning = false;
};

void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << c.name;
}

// As the "darker" colour schemes of desktop theme tools give it.
const Scheme DarkScheme{{0x42, 0x42, 0x42}, {0xf0, 0xf0, 0xf0}, {0x35, 0x35, 0x35},
                        {0xf0, 0xf0, 0xf0}, {0x2a, 0x2a, 0x2a}, {0xe6, 0xe6, 0xe6}};

const PaletteCase Palettes[] = {
    {"PlatformDefault", std::nullopt, true},
    {"WarmLight",
     Scheme{{0xfd, 0xf6, 0xe3},
            {0x2e, 0x2e, 0x2e},
            {0xee, 0xe8, 0xd5},
            {0x2e, 0x2e, 0x2e},
            {0xff, 0xff, 0xff},
            {0x00, 0x00, 0x00}},
     true},
    {"Dark", DarkScheme, false},
    {"Black",
     Scheme{{0x00, 0x00, 0x00},
            {0xff, 0xff, 0xff},
            {0x10, 0x10, 0x10},
            {0xff, 0xff, 0xff},
            {0x00, 0x00, 0x00},
            {0xff, 0xff, 0xff}},
     false},
    // A blue-grey night scheme, on which navy text is all but invisible.
    {"NightBlue",
     Scheme{{0x1b, 0x28, 0x38},
            {0xdc, 0xe4, 0xee},
            {0x2a, 0x3f, 0x5a},
            {0xdc, 0xe4, 0xee},
            {0x10, 0x18, 0x22},
            {0xdc, 0xe4, 0xee}},
     false},
    {"DarkWhileRunning", DarkScheme, false, true},
};

class ReadableTest : public testsupport::WizardTest,
                     public ::testing::WithParamInterface<PaletteCase> {
protected:
    void SetUp() override {
        const PaletteCase& c = GetParam();
        if (c.scheme && !c.whileRunning)
            QApplication::setPalette(PaletteOf(*c.scheme));
        WizardTest::SetUp();
    }
    void TearDown() override {
        WizardTest::TearDown();
        // The next test's application starts from the platform's colours.
        QApplication::setPalette(QPalette());
    }

    // Every text of the window shown now stands out enough from what is
    // behind it.
    static void ExpectAllReadable(QWidget* window, const std::string& where) {
        const auto texts = TextsShown(window);
        EXPECT_GE(texts.size(), 3u) << where << ": the texts were found";
        for (const auto& t : texts)
            EXPECT_GE(Contrast(t.text, t.behind), toolkit::MinimumTextContrast)
                << where << ": " << t.name << " is " << t.text.name().toStdString() << " on "
                << t.behind.name().toStdString();
    }
    QWidget* WidgetNamed(const char* name) {
        return toolkit::qt::WidgetOf(mainWindow->Window.Find(name));
    }
    QColor TextColour(const char* name) {
        return WidgetNamed(name)->palette().color(QPalette::Active, QPalette::WindowText);
    }
};

TEST_P(ReadableTest, EveryTextOfBothWindowsStandsOutFromItsBackground) {
    const PaletteCase& c = GetParam();
    ShowMain();
    if (c.whileRunning) {
        QApplication::setPalette(PaletteOf(*c.scheme));
        QApplication::processEvents();
    }
    QWidget* mainWidget = toolkit::qt::WidgetOf(mainWindow->Window);
    ExpectAllReadable(mainWidget, "the first page");

    if (c.light) {
        // The designer's colours, as designed.
        EXPECT_EQ(TextColour(wizard::names::LabelValue), QColor(0x80, 0, 0));
        EXPECT_EQ(TextColour(wizard::names::LabelPartners), QColor(0, 0, 0x80));
        EXPECT_EQ(TextColour(wizard::names::LabelPartnersContact), QColor(0, 0, 0x80));
        EXPECT_EQ(TextColour(wizard::names::GroupCode), QColor(0, 0, 0));
    } else {
        // Still told apart from the plain texts by their hue.
        const QColor maroon = TextColour(wizard::names::LabelValue);
        EXPECT_GT(maroon.red(), maroon.green());
        EXPECT_EQ(maroon.green(), maroon.blue());
        const QColor navy = TextColour(wizard::names::LabelPartners);
        EXPECT_GT(navy.blue(), navy.red());
        EXPECT_EQ(navy.red(), navy.green());
    }

    Click(wizard::names::ButtonNext);
    ASSERT_EQ(ActivePage(), wizard::names::PageCode);
    ASSERT_FALSE(mainWindow->MemoShopCode.Text().empty());
    ExpectAllReadable(mainWidget, "the code page");
    // The code is shown in the desktop's own colours for text boxes.
    const QPalette memo = WidgetNamed(wizard::names::MemoShopCode)->palette();
    EXPECT_EQ(memo.color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(memo.color(QPalette::Base), QApplication::palette().color(QPalette::Base));

    bool seen = false;
    ui->AnswerNextWindow([&](const std::string& dialog) {
        EXPECT_EQ(dialog, options::names::Window);
        ExpectAllReadable(toolkit::qt::WidgetOf(optionsDialog->Window), "the Options dialog");
        seen = true;
        ui->CloseBox(dialog);
    });
    Click(wizard::names::ButtonOptions);
    ASSERT_TRUE(ui->WaitFor([&] { return seen && !ui->AnyModalOpen(); }));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTest, ::testing::ValuesIn(Palettes),
                         [](const auto& info) { return std::string{info.param.name}; });

} // namespace
