#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The lines of a shopper code without their CR LF; a line end that is not
// CR LF makes the text fail to split (empty result).
[[nodiscard]] std::vector<std::string> CrLfLines(std::string_view text);

// A golden file as it stands, with the default endpoint and home page
// swapped for the ones this build was configured with.
[[nodiscard]] std::string GoldenShopCode(std::string_view name);

} // namespace testsupport
