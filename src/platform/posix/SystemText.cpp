#include "platform/SystemText.h"

namespace platform {

// Nothing changes line ends on a POSIX stream.
void WriteStandardOutputAsBytes() {}

// A Linux file name is a string of bytes with no encoding of its own; the
// desktop takes them as UTF-8, which is also what a file address means.
std::string SystemTextToUtf8(std::string_view text) {
    return std::string{text};
}

bool AsksForHelp(std::string_view) {
    return false;
}

} // namespace platform
