#pragma once

#include "platform/ProfileFiles.h"

#include <cstddef>
#include <string>

namespace settings {

// The install folder: a plain prefix for every data file name, ending with the
// system's separator; when the settings name none, what the system takes for
// it (on Windows the program's own folder, elsewhere empty). Set once while
// the main window is built and read-only afterwards.
extern std::string MainDir;

inline constexpr std::string_view SettingsFile = "pricory.ini";
inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view MainDirKey = "main dir";
// The user's browser, written when it is found or chosen, read at start.
inline constexpr std::string_view BrowserKey = "browser";
// The one cut that stays: "main dir" has always been read into 256 bytes.
inline constexpr std::size_t MainDirCapacity = 256;

// "main dir" cut to its capacity, then made a prefix by the system's rule for
// a folder named in a setting; where it is missing or empty, the system's
// install folder for that case.
[[nodiscard]] std::string ReadMainDir(const platform::ProfileFiles& profiles);

} // namespace settings
