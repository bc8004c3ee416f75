#pragma once

#include "platform/ProfileFiles.h"

#include <ostream>
#include <span>
#include <string_view>

namespace cli {

// pricory-code: the wizard's shopper code for the same entries, on out.
// args are UTF-8; one that is not is a wrong command line, refused before
// anything is done. The folders named are turned into the system's own
// encoding; one that cannot be is refused the same way.
// Returns the exit status: 0 done, 1 the code could not be made or written,
// 2 the command line was wrong, 3 the code was written but the ad folder
// could not be filled (each failed step told on err).
[[nodiscard]] int RunCodeCommand(std::span<const std::string_view> args, std::ostream& out,
                                 std::ostream& err, const platform::ProfileFiles& profiles);

} // namespace cli
