#pragma once

#include <string>
#include <vector>

namespace platform {

// The folders where an earlier version of Pricory kept its settings files
// ("pricory.ini", "navrun.ini") by bare name, the one the program saw first
// first; none where there was no such place.
[[nodiscard]] std::vector<std::string> EarlierSettingsFolders();

} // namespace platform
