#pragma once

#include "toolkit/FormDescription.h"

#include <vector>

namespace toolkit::win32 {

// The order in which a form's windows are made. The system's keyboard
// handling walks a window's children in the order they were made, and enters
// a container where it stands, so each container's controls are made in
// their tab order, depth first, those without a place after the others in
// the order described. A screen reader names a text box after the label made
// right before it, so a label that a control is labelled by (labelledBy) is
// made right before the first control it names in its own container.
[[nodiscard]] std::vector<const ControlDescription*>
CreationOrder(const std::vector<ControlDescription>& controls);

} // namespace toolkit::win32
