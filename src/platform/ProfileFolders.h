#pragma once

#include "platform/ProfileFiles.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Profile files kept by Pricory itself, where the system has no profile
// functions of its own: the Windows conventions (ProfileText) applied to the
// files in the folders of a ProfileLocations, read and replaced whole.
namespace platform {

// Whether name is a file's own name, with no folder in it: anything else
// would let a caller reach outside the settings folders.
[[nodiscard]] bool IsBareFileName(std::string_view name);

// The value from the user's file, else from the defaults file, else
// defaultValue; cut to capacity when given. A file that is not a regular
// file, or is too large, counts as missing.
[[nodiscard]] std::string ReadFromProfileFolders(const ProfileLocations& locations,
                                                 std::string_view section, std::string_view key,
                                                 std::string_view defaultValue,
                                                 std::optional<std::size_t> capacity,
                                                 std::string_view fileName);

// Sets key in the user's file, making the folders, the file and the section
// as needed and replacing the file as a whole. False when nothing was
// written.
[[nodiscard]] bool WriteToProfileFolder(const ProfileLocations& locations, std::string_view section,
                                        std::string_view key, std::string_view value,
                                        std::string_view fileName);

} // namespace platform
