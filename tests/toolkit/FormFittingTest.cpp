#include "toolkit/FormFitting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <ostream>
#include <string>

namespace toolkit {
// Readable failures: left, top, width x height.
void PrintTo(const Bounds& b, std::ostream* os) {
    *os << b.left << "," << b.top << " " << b.width << "x" << b.height;
}
} // namespace toolkit

namespace {

using toolkit::Bounds;
using toolkit::ControlKind;
using toolkit::FitForm;
using toolkit::FormDescription;
using toolkit::ScaledBounds;
using toolkit::TextNeed;

// Texts measured from a table: one-line needs by control name; a wrapping
// label's text is so many pixels long on one line and breaks anywhere.
class TableMeasurer final : public toolkit::TextMeasurer {
public:
    std::map<std::string, TextNeed> oneLine;
    std::map<std::string, int> wrappedLength;
    int lineHeight = 13;
    int wrappedCalls = 0;

    bool HasText(const toolkit::ControlDescription& d) override {
        return oneLine.count(d.name) || wrappedLength.count(d.name);
    }
    TextNeed OneLine(const toolkit::ControlDescription& d) override { return oneLine.at(d.name); }
    int WrappedHeight(const toolkit::ControlDescription& d, int width) override {
        ++wrappedCalls;
        const int length = wrappedLength.at(d.name);
        const int lines = (length + width - 1) / width;
        return lines * lineHeight;
    }
};

// A small dialog: a group box with a label and a radio button on one row, a
// button and a wrapping label below, and a check box on the window.
FormDescription Dialog() {
    return {
        .name = "Dialog",
        .clientWidth = 300,
        .clientHeight = 200,
        .controls =
            {
                {.kind = ControlKind::GroupBox, .name = "Group", .bounds = {10, 10, 280, 150}},
                {.kind = ControlKind::Label,
                 .name = "Label",
                 .container = "Group",
                 .bounds = {8, 20, 100, 13}},
                {.kind = ControlKind::RadioButton,
                 .name = "Radio",
                 .container = "Group",
                 .bounds = {140, 18, 60, 17}},
                {.kind = ControlKind::Button,
                 .name = "Button",
                 .container = "Group",
                 .bounds = {8, 50, 75, 25}},
                {.kind = ControlKind::Label,
                 .name = "Wrapped",
                 .container = "Group",
                 .bounds = {8, 90, 200, 26},
                 .wordWrap = true},
                {.kind = ControlKind::CheckBox, .name = "Check", .bounds = {10, 170, 120, 17}},
            },
    };
}

// Every text fits its designed control.
TableMeasurer Fitting() {
    TableMeasurer m;
    m.oneLine = {{"Group", {150, 13}},
                 {"Label", {90, 13}},
                 {"Radio", {50, 13}},
                 {"Button", {60, 13}},
                 {"Check", {110, 13}}};
    m.wrappedLength = {{"Wrapped", 390}};
    return m;
}

std::size_t IndexOf(const FormDescription& form, const std::string& name) {
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        if (form.controls[i].name == name)
            return i;
    ADD_FAILURE() << "no control " << name;
    return 0;
}

TEST(FormFittingTest, TextsThatFitKeepTheDesignedLayoutAtEveryDensity) {
    const FormDescription form = Dialog();
    for (const double density : {1.0, 1.25, 1.5, 2.0}) {
        TableMeasurer m = Fitting();
        // The texts of the denser screen's font are as much larger.
        for (auto& [name, need] : m.oneLine)
            need = {static_cast<int>(need.width * density), static_cast<int>(13 * density)};
        m.wrappedLength["Wrapped"] = static_cast<int>(390 * density);
        m.lineHeight = static_cast<int>(13 * density);
        const toolkit::FittedForm fitted = FitForm(form, density, m);
        EXPECT_DOUBLE_EQ(fitted.scale, density);
        EXPECT_EQ(fitted.clientWidth, static_cast<int>(std::lround(300 * density)));
        EXPECT_EQ(fitted.clientHeight, static_cast<int>(std::lround(200 * density)));
        ASSERT_EQ(fitted.bounds.size(), form.controls.size());
        for (std::size_t i = 0; i < form.controls.size(); ++i)
            EXPECT_EQ(fitted.bounds[i], ScaledBounds(form.controls[i].bounds, density))
                << form.controls[i].name << " at " << density;
    }
}

TEST(FormFittingTest, ScaledEdgesKeepTouchingControlsTouching) {
    // Side by side as designed: scaling each size alone would open a gap
    // or make them overlap by a pixel.
    const Bounds a{3, 0, 5, 1};
    const Bounds b{8, 0, 5, 1};
    for (const double scale : {1.25, 1.5, 1.75, 1.1})
        EXPECT_EQ(ScaledBounds(a, scale).left + ScaledBounds(a, scale).width,
                  ScaledBounds(b, scale).left)
            << scale;
    EXPECT_EQ(ScaledBounds({57, 144, 75, 25}, 1.5), (Bounds{86, 216, 112, 38}));
}

// A text wider than its control: whether the control grows, or the whole form
// scales, and by how much.
TEST(FormFittingTest, AWiderTextGrowsItsControlOrScalesTheForm) {
    const struct {
        const char* what;
        const char* control;
        TextNeed need;
        double scale; // of the whole form
        int width;    // of the control, fitted
    } cases[] = {
        // 140 - 8 leaves the label 132 before it meets the radio button.
        {"a label with room to its right grows", "Label", {130, 13}, 1.0, 130},
        {"a label that would run into the radio button scales the form",
         "Label",
         {150, 13},
         1.5,
         150},
        // The group box's inside ends at 278: 140 + 138.
        {"a radio button that would leave its group box scales the form",
         "Radio",
         {150, 13},
         2.5,
         150},
        {"a radio button with room in its group box grows", "Radio", {130, 13}, 1.0, 130},
        {"a check box on the window grows", "Check", {250, 13}, 1.0, 250},
        {"a check box that would leave the window scales the form", "Check", {300, 13}, 2.5, 300},
        {"a button does not grow: the form scales", "Button", {90, 13}, 1.2, 90},
        {"a text taller than its control scales the form", "Label", {90, 26}, 2.0, 200},
    };
    for (const auto& c : cases) {
        const FormDescription form = Dialog();
        TableMeasurer m = Fitting();
        m.oneLine[c.control] = c.need;
        const toolkit::FittedForm fitted = FitForm(form, 1.0, m);
        EXPECT_NEAR(fitted.scale, c.scale, 0.01) << c.what;
        const std::size_t i = IndexOf(form, c.control);
        EXPECT_EQ(fitted.bounds[i].width, c.width) << c.what;
        EXPECT_GE(fitted.bounds[i].height, c.need.height) << c.what;
        // The others are the designed layout at the form's scale.
        for (std::size_t j = 0; j < form.controls.size(); ++j) {
            if (j != i && form.controls[j].name != "Wrapped") {
                EXPECT_EQ(fitted.bounds[j], ScaledBounds(form.controls[j].bounds, fitted.scale))
                    << c.what << ": " << form.controls[j].name;
            }
        }
        EXPECT_EQ(fitted.clientWidth, static_cast<int>(std::lround(300 * fitted.scale))) << c.what;
    }
}

TEST(FormFittingTest, TheLargestRatioNeededScalesTheForm) {
    const FormDescription form = Dialog();
    TableMeasurer m = Fitting();
    m.oneLine["Button"] = {90, 13}; // 1.2
    m.oneLine["Label"] = {150, 13}; // 1.5
    m.oneLine["Radio"] = {70, 13};  // grows at 1: 140 + 70 < 278
    const toolkit::FittedForm fitted = FitForm(form, 1.0, m);
    EXPECT_NEAR(fitted.scale, 1.5, 0.01);
    EXPECT_EQ(fitted.bounds[IndexOf(form, "Button")], ScaledBounds({8, 50, 75, 25}, fitted.scale));
    EXPECT_EQ(fitted.bounds[IndexOf(form, "Radio")].width, 90); // 60 at 1.5
}

TEST(FormFittingTest, AWrappedLabelThatNeedsMoreLinesScalesTheFormUntilItsLinesFit) {
    const FormDescription form = Dialog();
    TableMeasurer m = Fitting();
    m.wrappedLength["Wrapped"] = 500; // three lines at 200, two need 250
    const toolkit::FittedForm fitted = FitForm(form, 1.0, m);
    const Bounds& wrapped = fitted.bounds[IndexOf(form, "Wrapped")];
    EXPECT_GE(wrapped.width, 250);
    EXPECT_LE(wrapped.width, 252) << "no more than it needs";
    EXPECT_GE(wrapped.height, 26);
    EXPECT_LE(m.WrappedHeight(form.controls[IndexOf(form, "Wrapped")], wrapped.width),
              wrapped.height);
    EXPECT_NEAR(fitted.scale, 1.25, 0.01);
    EXPECT_LT(m.wrappedCalls, 40) << "a search, not a walk over every width";
}

TEST(FormFittingTest, ControlsDesignedToOverlapMayGrowOverEachOther) {
    FormDescription form = Dialog();
    // The radio button stands over the label's end as designed.
    form.controls[IndexOf(form, "Radio")].bounds = {100, 18, 60, 17};
    TableMeasurer m = Fitting();
    m.oneLine["Label"] = {150, 13};
    const toolkit::FittedForm fitted = FitForm(form, 1.0, m);
    EXPECT_DOUBLE_EQ(fitted.scale, 1.0);
    EXPECT_EQ(fitted.bounds[IndexOf(form, "Label")].width, 150);
}

TEST(FormFittingTest, AnUnfittableTextStopsAtTheLargestScale) {
    // A long text, and a measure gone wrong whose scaled edges no int holds.
    for (const int width : {100000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(width);
        const FormDescription form = Dialog();
        TableMeasurer m = Fitting();
        m.oneLine["Button"] = {width, 13};
        m.oneLine["Check"] = {110, width};
        const toolkit::FittedForm fitted = FitForm(form, 1.5, m);
        EXPECT_DOUBLE_EQ(fitted.scale, 6.0);
        EXPECT_EQ(fitted.clientWidth, 1800);
    }
}

} // namespace
