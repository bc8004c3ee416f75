#pragma once

#include "platform/ProfileFiles.h"
#include "toolkit/Toolkit.h"

namespace startup {

// The whole run of the wizard: builds both windows, runs the message loop
// until the main window closes. Always returns 0; an error while starting is
// shown in the error box first.
[[nodiscard]] int RunPricory(toolkit::Application& application,
                             const platform::ProfileFiles& profiles);

} // namespace startup
