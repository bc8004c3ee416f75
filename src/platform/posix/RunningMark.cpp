#include "platform/RunningMark.h"

namespace platform {

// Debian's package manager unpacks new files beside the old ones and renames
// them into place; a running program keeps the files it opened. Nothing to
// wait for, so nothing to hold.
struct RunningMark::Held {};

RunningMark::RunningMark(std::string_view) {}

RunningMark::~RunningMark() = default;

} // namespace platform
