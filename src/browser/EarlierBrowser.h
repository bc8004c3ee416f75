#pragma once

#include "platform/ProfileFiles.h"

#include <string>
#include <vector>

namespace browser {

// The browser the user chose with an earlier version, kept in "pricory.ini"
// in one of earlierFolders (the first that names one), made the user's own
// setting as Ok in Options records it, when the user's own settings name no
// browser and that browser is there. The old entries stay, for the
// uninstaller. Returns the browser taken over, else empty.
std::string TakeOverEarlierBrowser(const platform::ProfileFiles& profiles,
                                   const std::vector<std::string>& earlierFolders);

} // namespace browser
