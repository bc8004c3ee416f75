#pragma once

#include <string>

// The folders Windows keeps for each user's own files, without a trailing
// backslash; empty when the system names none.
namespace platform::win32 {

// Settings that follow the user from machine to machine (%APPDATA%).
[[nodiscard]] std::string RoamingAppDataFolder();

// Files of this machine only (%LOCALAPPDATA%).
[[nodiscard]] std::string LocalAppDataFolder();

} // namespace platform::win32
