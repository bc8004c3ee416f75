// Both windows as a reader meets them: every text stands out from what is
// behind it whatever the desktop's colours, and a screen reader names each
// box by the label that describes it.
#include "../toolkit/ScreenReading.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <ostream>

using testsupport::AccessibleLabel;
using testsupport::AccessibleName;
using testsupport::Contrast;
using testsupport::PaletteOf;
using testsupport::Scheme;
using testsupport::TextsShown;
using testsupport::WaitFor;
using testsupport::WhenModal;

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
    static QColor TextColour(const char* name) {
        return Main(name)->palette().color(QPalette::Active, QPalette::WindowText);
    }
};

TEST_P(ReadableTest, EveryTextOfBothWindowsStandsOutFromItsBackground) {
    const PaletteCase& c = GetParam();
    ShowMain();
    if (c.whileRunning) {
        QApplication::setPalette(PaletteOf(*c.scheme));
        QApplication::processEvents();
    }
    ExpectAllReadable(MainWindow(), "the first page");

    if (c.light) {
        // The designer's colours, as designed.
        EXPECT_EQ(TextColour("Label2"), QColor(0x80, 0, 0));
        EXPECT_EQ(TextColour("Label7"), QColor(0, 0, 0x80));
        EXPECT_EQ(TextColour("Label8"), QColor(0, 0, 0x80));
        EXPECT_EQ(TextColour("GroupBox6"), QColor(0, 0, 0));
    } else {
        // Still told apart from the plain texts by their hue.
        const QColor maroon = TextColour("Label2");
        EXPECT_GT(maroon.red(), maroon.green());
        EXPECT_EQ(maroon.green(), maroon.blue());
        const QColor navy = TextColour("Label7");
        EXPECT_GT(navy.blue(), navy.red());
        EXPECT_EQ(navy.red(), navy.green());
    }

    Click("ButtonNext");
    ASSERT_EQ(ActivePage(), "T5");
    ASSERT_FALSE(form1->MemoShopCode.Text().empty());
    ExpectAllReadable(MainWindow(), "the code page");
    // The code is shown in the desktop's own colours for text boxes.
    const QPalette memo = Main("MemoShopCode")->palette();
    EXPECT_EQ(memo.color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(memo.color(QPalette::Base), QApplication::palette().color(QPalette::Base));

    bool seen = false;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "FormOptions");
        ExpectAllReadable(dialog, "the Options dialog");
        seen = true;
        dialog->close();
    });
    Click("Button9");
    ASSERT_TRUE(WaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTest, ::testing::ValuesIn(Palettes),
                         [](const auto& info) { return std::string{info.param.name}; });

using ScreenReaderTest = testsupport::WizardTest;

TEST_F(ScreenReaderTest, EachBoxIsNamedByTheLabelThatDescribesIt) {
    ShowMain();
    const struct {
        const char* control;
        const char* name;
        const char* label; // told as its label too
    } cases[] = {
        {"EditShopTitle", "Title for your Comparison Shopper", "Label19"},
        {"EditShopURL", "Your Home Page URL", "Label20"},
        {"EditLogo", "URL for your custom logo (Optional)", "Label6"},
        {"MemoShopCode", "Code to Place on Your Website", nullptr},
        {"CheckWantCustom", "I want to create a custom comparison shopper", nullptr},
    };
    for (const auto& c : cases) {
        QWidget* control = Main(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(AccessibleName(control), c.name) << c.control;
        if (c.label) {
            EXPECT_EQ(AccessibleLabel(control), Main(c.label)) << c.control;
        }
    }
}

} // namespace
