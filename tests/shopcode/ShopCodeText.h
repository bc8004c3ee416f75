#pragma once

#include "support/CrLfLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A golden file as it stands, with the default endpoint and home page
// swapped for the ones this build was configured with.
[[nodiscard]] std::string GoldenShopCode(std::string_view name);

} // namespace testsupport
