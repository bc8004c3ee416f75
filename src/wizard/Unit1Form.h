#pragma once

#include "toolkit/FormDescription.h"

namespace wizard {

// Form1's layout, control by control, as the designer laid it out.
[[nodiscard]] toolkit::FormDescription Form1Description();

} // namespace wizard
