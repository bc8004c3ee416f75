#pragma once

#include "toolkit/FormDescription.h"

#include <string>
#include <vector>

namespace toolkit::win32 {

// The order in which a form's windows are made. The system's keyboard
// handling walks a window's children in the order they were made, and enters
// a container where it stands, so each container's controls are made in
// their tab order, depth first, those without a place after the others in
// the order described. A screen reader names a text box after the label made
// right before it, so each label that describes a box is made right before
// it (see DescribedBy).
[[nodiscard]] std::vector<const ControlDescription*>
CreationOrder(const std::vector<ControlDescription>& controls);

// The text box a label describes, empty for none: a box is described by the
// label of its container right above it (less than the label's height above,
// overlapping it sideways), the nearest one if there are several.
// TODO: the description's own field naming the label of a control, once the
// form descriptions have it.
[[nodiscard]] std::string DescribedBy(const ControlDescription& label,
                                      const std::vector<ControlDescription>& controls);

} // namespace toolkit::win32
