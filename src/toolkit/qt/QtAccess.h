#pragma once

#include "toolkit/Toolkit.h"

#include <QWidget>

// The widgets behind the neutral objects, for tests that drive them as a user
// would. The forms never use this.
namespace toolkit::qt {

[[nodiscard]] QWidget* WidgetOf(Form& form);
[[nodiscard]] QWidget* WidgetOf(Control& control);

} // namespace toolkit::qt
