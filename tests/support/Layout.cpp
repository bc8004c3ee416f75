/*
 * Checks windows read back through a Driver against their form descriptions, reporting each
 * difference as a GoogleTest expectation. LayoutScale derives one factor for a window, which
 * ExpectBoundsAt applies to designed bounds. ExpectTextsFit first collects the state of the form's
 * controls, then holds the visible ones against their containers and against each other. The
 * ASSERT lines leave only the function they stand in, so a caller goes on after them.
 */
#include "support/Layout.h"

#include "toolkit/FormFitting.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace testsupport {
namespace {

// Judged by the designed text, not the one on the screen: a control designed empty is not checked
// for cut text, even if the program fills it later.
bool HasText(const toolkit::ControlDescription& d) {
    switch (d.kind) {
    case toolkit::ControlKind::Label:
    case toolkit::ControlKind::CheckBox:
    case toolkit::ControlKind::RadioButton:
    case toolkit::ControlKind::Button:
    case toolkit::ControlKind::GroupBox:
    case toolkit::ControlKind::Edit:
        return !d.text.empty();
    default:
        return false;
    }
}

// The shared width or height is 0 where edges touch and negative where there is a gap, and both
// must exceed slack. Lefts 0 and 9 with widths of 10 share min(10, 19) - max(0, 9) = 1 pixel: an
// overlap at slack 0, none at slack 1.
bool Overlap(const toolkit::Bounds& a, const toolkit::Bounds& b, int slack) {
    const int wide = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const int high = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return wide > slack && high > slack;
}

} // namespace

// Unset, empty and "0" mean no; any other value means yes.
bool FittedLayoutAllowed() {
    const char* fitted = std::getenv("PRICORY_TEST_FITTED_LAYOUT");
    return fitted && *fitted && std::string_view{fitted} != "0";
}

// A client width of 1200 for a designed 800 gives 1.5. A form without a designed width counts as
// unscaled, which also avoids dividing by zero.
double LayoutScale(const WindowState& window, const toolkit::FormDescription& form) {
    return form.clientWidth > 0 ? static_cast<double>(window.clientWidth) / form.clientWidth : 1;
}

void ExpectBoundsAt(const toolkit::Bounds& actual, const toolkit::Bounds& designed, double scale,
                    const std::string& what, bool growsToItsText) {
    // Equal client widths divide to exactly 1, so comparing the double with == is dependable.
    // Where a fitted layout is allowed, even scale 1 takes the tolerant path below.
    if (scale == 1 && !FittedLayoutAllowed()) {
        if (!growsToItsText) {
            EXPECT_EQ(actual, designed) << what;
            return;
        }
        // The designed width stands in for the actual one, so left, top and height are still
        // compared exactly while the width gets only a lower bound.
        EXPECT_EQ((toolkit::Bounds{actual.left, actual.top, designed.width, actual.height}),
                  designed)
            << what;
        EXPECT_GE(actual.width, designed.width) << what;
        return;
    }
    // The scale is read from the window's width, itself rounded; the
    // screen's pixels are rounded once more back to designed ones.
    const toolkit::Bounds expected = toolkit::ScaledBounds(designed, scale);
    // Both ends count: an expected left of 30 accepts 28 to 32.
    const int slack = 2;
    EXPECT_NEAR(actual.left, expected.left, slack) << what;
    EXPECT_NEAR(actual.top, expected.top, slack) << what;
    if (growsToItsText)
        EXPECT_GE(actual.width, expected.width - slack) << what;
    else
        EXPECT_NEAR(actual.width, expected.width, slack) << what;
    EXPECT_NEAR(actual.height, expected.height, slack) << what;
}

void ExpectTextsFit(Driver& ui, const toolkit::FormDescription& form) {
    const auto window = ui.Window(form.name);
    // Fatal, because the window is dereferenced from here on.
    ASSERT_TRUE(window) << form.name;
    // Designed pixels read back from the screen's are rounded: a pixel
    // either way is no overlap where the layout is scaled.
    const int slack = window->screenScale == 1 && LayoutScale(*window, form) == 1 ? 0 : 1;
    // Hidden controls are kept here too, since containers are looked up by name below and at()
    // throws for a name that was not stored.
    std::map<std::string, ControlState> states;
    std::vector<const toolkit::ControlDescription*> shown;
    for (const toolkit::ControlDescription& d : form.controls) {
        const auto state = ui.Control(form.name, d.name);
        ASSERT_TRUE(state) << d.name;
        states.emplace(d.name, *state);
        // A page not shown is laid out when it is.
        if (!state->visible)
            continue;
        shown.push_back(&d);
        if (HasText(d)) {
            EXPECT_TRUE(state->wholeTextShown)
                << form.name << ": " << d.name << " cuts \"" << state->text << "\"";
        }
    }
    for (const toolkit::ControlDescription* shownControl : shown) {
        const toolkit::ControlDescription& d = *shownControl;
        // These bounds count from the container's own corner, so 0 is the lower limit and the
        // container's size the upper one.
        const toolkit::Bounds& at = states.at(d.name).bounds;
        // A container holds its controls, a group box within its frame.
        const int width =
            d.container.empty() ? window->clientWidth : states.at(d.container).bounds.width;
        const int height =
            d.container.empty() ? window->clientHeight : states.at(d.container).bounds.height;
        EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.left + at.width <= width + slack &&
                    at.top + at.height <= height + slack)
            << form.name << ": " << d.name << " at " << testing::PrintToString(at)
            << " leaves its container, " << width << "x" << height;
        for (const toolkit::ControlDescription* otherControl : shown) {
            const toolkit::ControlDescription& other = *otherControl;
            // Comparing addresses takes each pair once and leaves out a control paired with
            // itself. Bounds in different containers count from different corners and cannot be
            // compared.
            if (&other <= &d || other.container != d.container ||
                d.kind == toolkit::ControlKind::TabSheet)
                continue;
            // Controls that already overlap in the design, by even one pixel, are exempt.
            if (Overlap(d.bounds, other.bounds, 0))
                continue;
            EXPECT_FALSE(Overlap(at, states.at(other.name).bounds, slack))
                << form.name << ": " << d.name << " at " << testing::PrintToString(at)
                << " runs into " << other.name << " at "
                << testing::PrintToString(states.at(other.name).bounds);
        }
    }
}

void ExpectOnTheScreen(const WindowState& window, const std::string& what) {
    const toolkit::Bounds& area = window.workArea;
    ASSERT_GT(area.width, 0) << what << ": no work area";
    // Either way; where it does not fit, its reading starts at the top
    // left, and that part is shown.
    const auto within = [&](int start, int size, int areaStart, int areaSize, const char* axis) {
        // On an axis starting at 0 and 1080 long, a size of 600 may start from 0 to 480, while a
        // size of 1200 must start at 0. Each axis is judged alone, so a window too wide must still
        // fit in height if it can.
        if (size <= areaSize) {
            EXPECT_GE(start, areaStart) << what << ", " << axis;
            EXPECT_LE(start + size, areaStart + areaSize) << what << ", " << axis;
        } else {
            EXPECT_EQ(start, areaStart) << what << ", " << axis << ": larger than the work area";
        }
    };
    within(window.frameLeft, window.frameWidth, area.left, area.width, "across");
    within(window.frameTop, window.frameHeight, area.top, area.height, "down");
}

} // namespace testsupport
