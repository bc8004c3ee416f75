#pragma once

#include "platform/ProfileFiles.h"
#include "toolkit/Toolkit.h"

#include <string>

namespace browser {

// Shows a local file in the user's browser through the launcher, finding
// and recording the browser first while none is known for this run. With no
// browser at all the user is sent to the Options dialog, and the desktop's
// own opener is the last resort. optionsDialog is the window of the Options
// dialog, where the user chooses a browser. Something that is no regular file
// (a folder, a FIFO, a device) in the file's place is refused with a message.
void OpenInBrowser(const std::string& path, toolkit::Application& application, toolkit::Form& owner,
                   toolkit::Form& optionsDialog, const platform::ProfileFiles& profiles);

// Whether detection accepts the program the desktop associates with a page.
[[nodiscard]] bool IsAcceptedBrowser(const std::string& program);

// The launcher's command line for a file.
[[nodiscard]] std::string LauncherCommand(const std::string& path);

} // namespace browser
