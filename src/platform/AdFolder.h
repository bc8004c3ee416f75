#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a custom shopper's ad goes for the install folder mainDir (a plain
// prefix ending with the separator, or empty): the folders to make when
// missing, outermost first, the last one receiving the ad's two files.
// The install folder belongs to the system and is not the user's to write,
// so the ad folder is the user's own: "pricory/shopad" in the data home on
// Linux, "Pricory\shopad" in the local application data on Windows.
[[nodiscard]] std::vector<std::string> AdFolderLevels(std::string_view mainDir);

// Why the last failed file operation of this thread (MakeFolder,
// CopyFileReplacing, a profile write) failed, in the system's words.
[[nodiscard]] std::string LastFileErrorText();

} // namespace platform
