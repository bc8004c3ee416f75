#pragma once

#include <string_view>

// The launcher's settings file, which Pricory writes and the launcher reads:
// both sides must spell it alike.
namespace platform {

inline constexpr std::string_view LauncherSettingsFile = "navrun.ini";
inline constexpr std::string_view LauncherSection = "WWW-BROWSER";
// The browser's path, its short form where the system has one.
inline constexpr std::string_view LauncherBrowserKey = "PATH";
// "Y" once the browser was chosen for the user (by detection or by Options).
inline constexpr std::string_view LauncherUserSetKey = "USER SET";

} // namespace platform
