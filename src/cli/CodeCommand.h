#pragma once

#include "platform/ProfileFiles.h"

#include <ostream>
#include <span>
#include <string_view>

namespace cli {

// pricory-code: the wizard's shopper code for the same entries, on out.
// Returns the exit status: 0 done, 1 the code could not be made or written,
// 2 the command line was wrong, 3 the code was written but the ad folder
// could not be filled (each failed step told on err).
[[nodiscard]] int RunCodeCommand(std::span<const std::string_view> args, std::ostream& out,
                                 std::ostream& err, const platform::ProfileFiles& profiles);

} // namespace cli
