#pragma once

#include "toolkit/FormDescription.h"

namespace wizard {

// The wizard window's layout, control by control, as the designer laid it out.
[[nodiscard]] toolkit::FormDescription WizardWindowDescription();

} // namespace wizard
