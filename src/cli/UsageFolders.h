#pragma once

#include <string_view>

// The parts of pricory-code's help that name the system's own folders.
namespace cli {

// The lines of --main-dir and --ad-folder, each ending in a line end.
[[nodiscard]] std::string_view FolderOptionsUsage();

// Where the settings are read from, a paragraph ending in a line end.
[[nodiscard]] std::string_view SettingsFilesUsage();

} // namespace cli
