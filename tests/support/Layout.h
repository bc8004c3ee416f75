#pragma once

#include "support/Driver.h"
#include "toolkit/FormDescription.h"
#include "toolkit/FormFitting.h"

#include <string>

// Checks of a window's layout as drawn, the same for every backend: the
// designed places, every text whole, no control over another, every window
// on the screen.
namespace testsupport {

// Whether this run may draw the windows larger than designed: a wider font
// standing in for the designer's, or a density whose font is not the
// designed one scaled. Set by the test registration of those runs
// (PRICORY_TEST_FITTED_LAYOUT); otherwise every window is the designed one
// exactly.
[[nodiscard]] bool FittedLayoutAllowed();

// The scale the window's layout was fitted at: its client width over the
// designed one, in designed pixels.
[[nodiscard]] double LayoutScale(const WindowState& window, const toolkit::FormDescription& form);

// The designed bounds at the layout's scale: exactly at 1, within the
// pixels of rounding otherwise. A control that grows to its text is only
// as wide at least.
void ExpectBoundsAt(const toolkit::Bounds& actual, const toolkit::Bounds& designed, double scale,
                    const std::string& what, bool growsToItsText = false);

// Every text of the window's controls shown whole in its control; no two
// controls of a container over each other unless designed so; every
// control inside its container.
void ExpectTextsFit(Driver& ui, const toolkit::FormDescription& form);

// The window wholly inside the work area of its screen where it fits
// there, at the work area's top left corner where it does not.
void ExpectOnTheScreen(const WindowState& window, const std::string& what);

} // namespace testsupport
